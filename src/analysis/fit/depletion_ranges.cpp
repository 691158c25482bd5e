/*
 * Turns the two voltage ranges for a full depletion fit, from option text or from numbers, into a
 * checked DepletionRanges, and writes one back as text. Both entry points run the same two stages:
 * checkedRange tests each range by itself, then checkedRanges tests the pair. The first failure
 * ends the work, with nullopt returned and problem set to one line. On success problem is left as
 * the caller passed it, so the returned optional is what tells the outcome.
 */
#include "analysis/fit/depletion_ranges.h"

#include <cmath>

#include "analysis/reading/number_field.h"
#include "analysis/trimmed_text.h"
#include "platform/numbers/round_trip_text.h"

namespace junction::analysis {

namespace {

// Opens the messages about text that does not have the expected shape; messages about ranges that
// parse but make no sense carry the option's name alone.
constexpr std::string_view kForm =
    "--depletion-ranges takes RISE,PLATEAU, each VMIN:VMAX in volts, as in 5:40,60:200 or "
    "-40:-5,-200:-60";

std::optional<BiasRange> rangeOf(std::string_view text, std::string_view role,
                                 std::string& problem) {
    const std::size_t colon = text.find(':');
    // Exactly one colon is accepted: "5:40:60" is refused here and not read as 5 to 40.
    if (colon == std::string_view::npos || text.find(':', colon + 1) != std::string_view::npos) {
        problem = std::string(kForm) + "; the " + std::string(role) + " range \"" +
                  std::string(text) + "\" is not VMIN:VMAX";
        return std::nullopt;
    }
    return checkedRange(parseNumberField(trimmed(text.substr(0, colon)), false),
                        parseNumberField(trimmed(text.substr(colon + 1)), false), text, role,
                        problem);
}

std::optional<DepletionRanges> checkedRanges(BiasRange rise, BiasRange plateau,
                                             std::string& problem);

}  // namespace

std::optional<BiasRange> checkedRange(std::optional<double> minimum, std::optional<double> maximum,
                                      std::string_view text, std::string_view role,
                                      std::string& problem) {
    // Infinities must go here, since the order test below would let a range such as -inf to 5
    // pass.
    if (!minimum || !maximum || !std::isfinite(*minimum) || !std::isfinite(*maximum)) {
        problem = std::string(kForm) + "; the " + std::string(role) + " range \"" +
                  std::string(text) + "\" needs two finite numbers";
        return std::nullopt;
    }
    // Equal ends are refused too: 40:40 has no width to fit a line over.
    if (!(*minimum < *maximum)) {
        problem = "--depletion-ranges: the " + std::string(role) + " range \"" + std::string(text) +
                  "\" needs VMIN below VMAX";
        return std::nullopt;
    }
    return BiasRange{*minimum, *maximum};
}

std::optional<DepletionRanges> parseDepletionRanges(std::string_view text, std::string& problem) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos) {
        problem = std::string(kForm);
        return std::nullopt;
    }
    // The rise is read first, so with two bad ranges the message is about the rise.
    const auto rise = rangeOf(trimmed(text.substr(0, comma)), "rise", problem);
    if (!rise)
        return std::nullopt;
    const auto plateau = rangeOf(trimmed(text.substr(comma + 1)), "plateau", problem);
    if (!plateau)
        return std::nullopt;
    return checkedRanges(*rise, *plateau, problem);
}

std::optional<DepletionRanges> depletionRangesOf(BiasRange rise, BiasRange plateau,
                                                 std::string& problem) {
    // Numbers have no text of their own to quote, so they are written as VMIN:VMAX for the
    // messages.
    const auto written = [](const BiasRange& range) {
        return roundTripText(range.minimum_V) + ":" + roundTripText(range.maximum_V);
    };
    const auto checkedRise =
        checkedRange(rise.minimum_V, rise.maximum_V, written(rise), "rise", problem);
    if (!checkedRise)
        return std::nullopt;
    const auto checkedPlateau =
        checkedRange(plateau.minimum_V, plateau.maximum_V, written(plateau), "plateau", problem);
    if (!checkedPlateau)
        return std::nullopt;
    return checkedRanges(*checkedRise, *checkedPlateau, problem);
}

namespace {

// The order of the tests matters: the last comparison, by distance from 0 V, means something only
// once the ranges are known to be apart and on one side.
std::optional<DepletionRanges> checkedRanges(BiasRange riseRange, BiasRange plateauRange,
                                             std::string& problem) {
    const BiasRange* rise = &riseRange;
    const BiasRange* plateau = &plateauRange;
    // Ranges that merely touch count as overlapping: 5:40 and 40:200 give 40 >= 40 and 200 >= 5,
    // and a point at 40 V would belong to both.
    if (rise->maximum_V >= plateau->minimum_V && plateau->maximum_V >= rise->minimum_V) {
        problem = "--depletion-ranges: the rise and the plateau overlap; they must be apart";
        return std::nullopt;
    }
    // A range may end at 0 V, as 0:40 or -40:0 does; it may not have 0 V inside.
    if ((rise->minimum_V < 0 && rise->maximum_V > 0) ||
        (plateau->minimum_V < 0 && plateau->maximum_V > 0)) {
        problem =
            "--depletion-ranges: a range crosses 0 V; both lie on the side of the reverse bias";
        return std::nullopt;
    }
    // As neither range crosses 0 V, the sign of its maximum tells its side; -40:0 counts as
    // negative.
    if ((rise->maximum_V > 0) != (plateau->maximum_V > 0)) {
        problem =
            "--depletion-ranges: the rise and the plateau lie on opposite sides of 0 V; both lie "
            "on the side of the reverse bias";
        return std::nullopt;
    }
    // Both on one side of 0 V and apart: the rise is the nearer one.
    if (std::fabs(rise->minimum_V + rise->maximum_V) >
        std::fabs(plateau->minimum_V + plateau->maximum_V)) {
        // The sums compared are twice the midpoints: 60:200,5:40 gives 260 > 45 and ends here,
        // while 5:40,60:200 passes.
        problem = "--depletion-ranges: the rise comes first and lies nearer 0 V than the plateau";
        return std::nullopt;
    }
    return DepletionRanges{*rise, *plateau};
}

}  // namespace

std::string depletionRangesText(const DepletionRanges& ranges) {
    return roundTripText(ranges.rise.minimum_V) + ":" + roundTripText(ranges.rise.maximum_V) + "," +
           roundTripText(ranges.plateau.minimum_V) + ":" + roundTripText(ranges.plateau.maximum_V);
}

}  // namespace junction::analysis
