/*
 * Words and formats the results for a person: small helpers for numbers, counts, line ranges and
 * labels, then readText and settingsText for the input, and analysisLines for the results of one
 * group. The values arrive computed; what is decided here is the wording, the number of digits and
 * which lines appear. Functions of one result line return its text, and analysisLines pairs each
 * with a label and sets the order. The functions keep no state between calls, so they can be used
 * singly, as the preview and the inspection do.
 */
#include "analysis/report/report_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "analysis/fit/fit_range.h"
#include "analysis/report/printable_text.h"
#include "platform/numbers/round_trip_text.h"

namespace junction::analysis {

std::string rounded(double value, int digits) {
    if (std::isnan(value))
        return "nan";
    if (value == 0)
        value = 0;  // no "-0" for a person
    // Ample for the precisions used here, at most 8 digits: a sign, the digits, a point, leading
    // zeros and an exponent stay far below 64 characters.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    return std::string(buffer, result.ptr);
}

void appendLabelled(std::string& text, std::string_view label, const std::string& value) {
    constexpr std::size_t kLabelWidth = 20;
    text += label;
    // The comparison comes first because the sizes are unsigned and the difference would wrap.
    // "fit range" has 9 characters and gets 11 spaces; a label of 20 or more gets one, so that it
    // never touches its value.
    text.append(kLabelWidth > label.size() ? kLabelWidth - label.size() : 1, ' ');
    text += value;
    text += '\n';
}

// Only a count of 1 takes the singular: "1 row", but "0 rows".
std::string plural(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string linesText(const LineRange& range) {
    std::string text = std::to_string(range.first);
    // A range of one line is written as a single number: "7", not "7-7".
    if (range.last != range.first)
        text += "-" + std::to_string(range.last);
    return text;
}

std::string linesText(const std::vector<LineRange>& ranges) {
    std::string text;
    for (const LineRange& range : ranges)
        text += (text.empty() ? "" : ", ") + linesText(range);
    return text;
}

std::string_view separatorName(FieldSeparator separator) {
    // Without a default case a compiler can warn when a new separator is not handled. Blanks
    // leaves the switch and shares the final return, which gives every path a value.
    switch (separator) {
        case FieldSeparator::Tab:
            return "tab";
        case FieldSeparator::Semicolon:
            return "semicolon";
        case FieldSeparator::Comma:
            return "comma";
        case FieldSeparator::Blanks:
            break;
    }
    return "blanks";
}

std::string columnsText(const ColumnChoice& columns) {
    // Escapes the joined text as a whole and cuts nothing, as a shortened column choice could no
    // longer be told from another one.
    return withoutControlBytes(voltageColumnText(columns) + "," + capacitanceColumnsText(columns));
}

namespace {

LineRange blockLines(const TableBlock& block) {
    return {block.firstLine, block.lastLine};
}

// Indices count from 0 and are shown from 1: {0, 2} gives "1, 3".
std::string blockNumbers(const std::vector<std::size_t>& indices) {
    std::string text;
    for (const std::size_t index : indices)
        text += (text.empty() ? "" : ", ") + std::to_string(index + 1);
    return text;
}

}  // namespace

// Tells which part of the table was used and why the rest was not: the used blocks, then the
// repeated ones, those not chosen with --block, the rows dropped by --where, and the metadata
// lines. A part with nothing to say is left out, except for the metadata count. Long lists stop
// after `kListed` entries.
std::string readText(const MeasuredTable& table) {
    constexpr std::size_t kListed = 5;
    std::vector<std::size_t> used;
    std::vector<std::size_t> notChosen;
    std::size_t rows = 0;
    for (std::size_t b = 0; b < table.blocks.size(); ++b) {
        const TableBlock& block = table.blocks[b];
        rows += block.usedRows;
        // An unused block that repeats another goes into neither list: the loop over repeats below
        // names it, and --block is not given as the reason.
        if (block.used)
            used.push_back(b);
        else if (!block.repeats)
            notChosen.push_back(b);
    }
    std::string text = plural(rows, "row", "rows");
    // A single block is named by its number and lines; several are given by their count and line
    // ranges only.
    if (used.size() == 1) {
        text += " in block " + std::to_string(used.front() + 1) + " (lines " +
                linesText(blockLines(table.blocks[used.front()])) + ")";
    } else {
        text += " in " + std::to_string(used.size()) + " blocks (lines ";
        for (std::size_t i = 0; i < used.size() && i < kListed; ++i)
            text += (i ? ", " : "") + linesText(blockLines(table.blocks[used[i]]));
        text += used.size() > kListed ? ", ...)" : ")";
    }
    std::size_t repeats = 0;
    for (std::size_t b = 0; b < table.blocks.size(); ++b) {
        const TableBlock& block = table.blocks[b];
        if (!block.repeats)
            continue;
        // The counter goes up for every repeat, also when nothing is written, so that the rest can
        // be summed up afterwards: 7 repeats give 5 clauses and "; 2 more repeated blocks".
        if (repeats++ < kListed) {
            text += "; block " + std::to_string(b + 1) + " (lines " + linesText(blockLines(block)) +
                    ") repeats block " + std::to_string(*block.repeats + 1);
        }
    }
    if (repeats > kListed)
        text += "; " + std::to_string(repeats - kListed) + " more repeated blocks";
    if (!notChosen.empty()) {
        text += notChosen.size() == 1 ? "; block " : "; blocks ";
        text += blockNumbers(notChosen) + " left out by --block";
    }
    if (table.rowsLeftOutByWhere > 0)
        text += "; " + plural(table.rowsLeftOutByWhere, "row", "rows") + " left out by --where";
    text += "; " + plural(table.metadataLines, "metadata line", "metadata lines");
    return text;
}

namespace {

// The text output stays ASCII: "µF" is written "uF", as the option also takes it.
std::string asciiUnit(std::string unit) {
    if (unit.starts_with("\u00B5"))
        unit.replace(0, std::string_view("\u00B5").size(), "u");
    return unit;
}

}  // namespace

// The first part is there in every report, defaults included; the clauses after it appear only for
// settings that were made, so the line stays short in the plain case.
std::string settingsText(const AnalysisReport& report) {
    const AnalysisSettings& settings = report.settings;
    const TableReadOptions& reading = report.reading;
    std::string text = "permittivity " + rounded(settings.sample.relativePermittivity, 6) +
                       ", area " + rounded(settings.sample.area_m2, 6) + " m^2, temperature " +
                       rounded(settings.temperature_K, 6) + " K, device " +
                       std::string(deviceName(settings.device)) + ", columns " +
                       columnsText(reading.columns) + ", capacitance unit " +
                       asciiUnit(reading.capacitanceUnit) + ", straightness " +
                       rounded(settings.straightnessPercent, 6) + " %";
    // One clause for each condition. Column and value may hold any characters, so the control
    // bytes among them are escaped.
    for (const RowCondition& condition : reading.where)
        text += ", where " + withoutControlBytes(condition.column.text() + "=" + condition.value);
    if (reading.groupBy)
        text += ", group by " + withoutControlBytes(reading.groupBy->text());
    if (reading.block)
        text += ", block " + std::to_string(*reading.block);
    if (settings.model) {
        text += ", model " + std::string(capacitanceModelName(*settings.model)) + " (from " +
                report.modelSource + ")";
    }
    if (settings.frequency_Hz)
        text += ", frequency " + rounded(*settings.frequency_Hz, 6) + " Hz";
    // A measured open curve takes precedence and is named by its source; the fixed capacitance is
    // mentioned only without one, and only when it is not 0, which corrects nothing.
    if (settings.openMeasurement)
        text += ", open " + printableText(settings.openMeasurement->name);
    else if (settings.openCapacitance_F != 0)
        text += ", open " + rounded(settings.openCapacitance_F, 6) + " F";
    return text;
}

std::string_view fitRangeName(FitRangeChoice choice) {
    switch (choice) {
        case FitRangeChoice::Given:
            return "given";
        case FitRangeChoice::AllPoints:
            return "all points";
        case FitRangeChoice::WidestStraightRun:
            return "widest straight run";
        case FitRangeChoice::NoStraightRun:
            return "no straight run";
    }
    return "";
}

// Quotes a field only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: a"b,c becomes "a""b,c". Other text, empty text too, is returned unchanged.
std::string csvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string groupValueText(const GroupKey& key) {
    // The round-trip form keeps two groups apart even when their numbers differ only in the last
    // digits, where `rounded` could give both the same text.
    return key.numeric ? roundTripText(key.number) : key.text;
}

std::string groupLabel(const MeasuredTable& table, const GroupKey& key) {
    // Name and value are shortened separately, so a long column name cannot push the value out of
    // the label.
    return printableText(table.groupColumnName) + "=" + printableText(groupValueText(key));
}

namespace {

// Gives the range, how many of the usable points it takes, and how it was chosen. "usable" is said
// only when some points were unphysical, since otherwise it would raise the question of which were
// not.
std::string fitRangeText(const Analysis& analysis) {
    const MottSchottkyFit& fit = analysis.fit;
    const MeasuredCurve& curve = analysis.curve;
    std::string text =
        rounded(fit.voltageMin_V, 6) + " V to " + rounded(fit.voltageMax_V, 6) + " V, " +
        std::to_string(fit.line.points) + " of " +
        plural(curve.usableCount(), curve.unphysical.empty() ? "point" : "usable point",
               curve.unphysical.empty() ? "points" : "usable points");
    const std::string& note = fit.range.note;
    switch (fit.range.choice) {
        // A given range needs no reason, so its note is not shown; the automatic ones give theirs.
        case FitRangeChoice::Given:
            return text + " (given)";
        case FitRangeChoice::AllPoints:
        case FitRangeChoice::WidestStraightRun:
            return text + " (automatic: " + note + ")";
        case FitRangeChoice::NoStraightRun:
            return text + " (automatic: no straight run" + (note.empty() ? "" : ": " + note) +
                   "; the usable points on the reverse side of the intercept: choose " +
                   "--fit-range)";
    }
    return text;
}

// Takes a fraction and shows three significant digits: 0.01234 gives "1.23 %".
std::string percent(double fraction) {
    return rounded(fraction * 100, 3) + " %";
}

std::string signedPercent(double fraction) {
    const std::string text = percent(fraction);
    // A negative value brings its own minus. Zero gets no sign, and neither does NaN, as the
    // comparison is then false.
    return fraction > 0 ? "+" + text : text;
}

// Explains the verdict with the numbers behind it. The verdict itself is read from
// `fit.straightness`; the comparisons here only choose the sentence that fits it, so they must
// agree with the test that set it.
std::string straightnessText(const MottSchottkyFit& fit) {
    if (fit.straightness == Straightness::NotTested) {
        return "not tested: the range has " + plural(fit.voltages, "voltage", "voltages") +
               ", the test needs " + std::to_string(kVoltagesForStraightness);
    }
    // Without a finite slope change the sentence says so, instead of printing "nan %" with an
    // uncertainty.
    std::string text = std::isfinite(fit.slopeChange)
                           ? "the slope of 1/C^2 changes by " + signedPercent(fit.slopeChange) +
                                 " +/- " + percent(fit.slopeChangeSigma) + " from end to end; "
                           : std::string("the slope of 1/C^2 has no change to measure; ");
    const std::string limit = percent(fit.tolerance);
    switch (fit.straightness) {
        case Straightness::Straight:
            return text + "within " + limit + " with two sigma to spare: straight";
        case Straightness::Bent: {
            // Two grounds lead to this verdict, and the slope is tried first. With a limit of 5 %
            // and a sigma of 1 %, a change of -8 % leaves 8 - 2 = 6, beyond the limit; a change of
            // 6 % leaves 4, so the segments must give the reason. The sign plays no part, hence
            // fabs.
            if (std::fabs(fit.slopeChange) - 2 * fit.slopeChangeSigma > fit.tolerance)
                return text + "beyond " + limit + " by more than two sigma: bent";
            // Names the first segment that is off, counted from 1; later ones are not mentioned.
            for (std::size_t s = 0; s < fit.segments.size(); ++s) {
                const DensitySegment& segment = fit.segments[s];
                if (segment.within)
                    continue;
                return text + "but segment " + std::to_string(s + 1) + " (" +
                       rounded(segment.voltageMin_V, 6) + " V to " +
                       rounded(segment.voltageMax_V, 6) +
                       " V) is off the range's density by more than " + limit +
                       " and three sigma: bent";
            }
            // Reached when neither ground can be shown, so that the verdict is still stated.
            return text + "bent";
        }
        case Straightness::TooNoisy:
            return text + "two sigma reach past " + limit + ": too noisy to tell";
        case Straightness::PointStandsOut: {
            // Relies on `standingOut` holding at least one point whenever the fit has this
            // verdict; front() on an empty vector is undefined.
            const StandingOutPoint& point = fit.standingOut.front();
            return text + "line " + std::to_string(point.line) +
                   " stands out from the others: " + "not straight";
        }
        // Already answered at the top; listed so that the switch names every verdict.
        case Straightness::NotTested:
            break;
    }
    return text;
}

// The spread is a ratio, written as "x1.25 over 4 segments". Without segments the text says how
// many voltages they need; a ratio that is not finite reads "none".
std::string spreadText(const MottSchottkyFit& fit) {
    if (fit.segments.empty()) {
        return "not measured: the range has " + plural(fit.voltages, "voltage", "voltages") +
               ", the segments need " + std::to_string(kVoltagesForStraightness);
    }
    std::string text = std::isfinite(fit.densitySpread) ? "x" + rounded(fit.densitySpread, 3)
                                                        : std::string("none");
    return text + " over " + std::to_string(fit.segments.size()) +
           " segments (largest over smallest segment density)";
}

// Shows the potential together with the formula it follows, so that a reader can check it against
// the intercept line. V_i enters with a plus when 1/C^2 falls with the voltage and with a minus
// when it rises; the thermal term is 2kT/q for a p-n junction and kT/q otherwise.
std::string builtInText(const MottSchottkyFit& fit) {
    const bool pn = fit.device == Device::PN;
    return rounded(fit.builtInPotential_V, 6) + " V = " + (fit.inverseSquareFalls ? "" : "-") +
           "V_i + " + (pn ? "2kT/q" : "kT/q") + " (" +
           (pn ? "one-sided p-n junction" : "Schottky barrier") + "; 1/C^2 " +
           (fit.inverseSquareFalls ? "falls" : "rises") +
           " with V); kT/q = " + rounded(fit.thermalVoltage_V, 6) + " V at " +
           rounded(fit.temperature_K, 6) + " K";
}

std::string profileText(const Analysis& analysis) {
    const DopingProfile& profile = analysis.profile;
    // The derivatives at the ends take fewer voltages, or as many from one side only.
    const std::string ends =
        profile.windowAtEnds < profile.window
            ? "truncated to " + std::to_string(profile.windowAtEnds) + " at the ends"
            : "one-sided at the ends";
    return plural(analysis.curve.usableCount(), "point", "points") + ", " +
           std::to_string(profile.withoutDensity) + " without a density (window " +
           std::to_string(profile.window) + ", " + ends + ")";
}

std::string biasRangeText(const BiasRange& range, std::size_t points) {
    return rounded(range.minimum_V, 6) + " V to " + rounded(range.maximum_V, 6) + " V, " +
           plural(points, "point", "points");
}

// One sentence on a bend in the curve, with the ranges on its two sides. `near` and `far` are the
// names the caller gives to those sides.
std::string kinkText(const DepletionKink& kink, std::string_view lines, std::string_view near,
                     std::string_view far) {
    // When no kink was found the reason is the whole answer, and the voltage and ranges are not
    // used.
    if (!kink.found)
        return "none: " + kink.reason;
    return rounded(kink.voltage_V, 6) + " +/- " + rounded(kink.sigma_V, 2) + " V (" +
           std::string(lines) + (kink.rangesGiven ? ", ranges given" : "") + "; " +
           std::string(near) + " " + biasRangeText(kink.nearRange, kink.nearPoints) + "; " +
           std::string(far) + " " + biasRangeText(kink.farRange, kink.farPoints) + ")";
}

// Both kink lines are added even when nothing was found, as they then carry the reason.
void appendDepletionLines(const SensorDepletion& depletion, std::vector<ReportLine>& lines) {
    lines.push_back(
        {"gain layer V_gl", kinkText(depletion.gainLayer, "inverse-square", "gain layer", "drop")});
    lines.push_back({"full depletion V_fd",
                     kinkText(depletion.fullDepletion, depletionMethodName(depletion.method),
                              "rise", "plateau")});
    // Thickness, doping and resistivity are reported only with a full depletion voltage; without
    // one the line is left out.
    if (!depletion.fullDepletion.found)
        return;
    lines.push_back(
        {"sensor bulk", "d = " + rounded(depletion.thickness_um, 6) + " +/- " +
                            rounded(depletion.thicknessSigma_um, 2) +
                            " um, N_eff = " + rounded(depletion.effectiveDoping_cm3, 6) + " +/- " +
                            rounded(depletion.effectiveDopingSigma_cm3, 2) + " cm^-3" +
                            (depletion.gainLayer.found ? " (from V_fd - V_gl)" : "") +
                            ", rho = " + rounded(depletion.resistivity_kOhm_cm, 6) + " +/- " +
                            rounded(depletion.resistivitySigma_kOhm_cm, 2) + " kOhm cm (" +
                            std::string(carrierName(depletion.carrier)) + ", " +
                            rounded(depletion.mobility_cm2_per_Vs, 6) + " cm^2/(V s))"});
}

}  // namespace

// Collects the result lines of one group in the order in which they are shown. Frequency,
// depletion and unphysical points have lines only when the analysis has them; the others are there
// for every group.
std::vector<ReportLine> analysisLines(const Analysis& analysis) {
    const MottSchottkyFit& fit = analysis.fit;
    std::vector<ReportLine> lines;
    if (analysis.frequency_Hz) {
        lines.push_back({"frequency", rounded(*analysis.frequency_Hz, 6) + " Hz (" +
                                          analysis.frequencySource + ")"});
    }
    lines.push_back({"fit range", fitRangeText(analysis)});
    lines.push_back({"straightness", straightnessText(fit)});
    lines.push_back({"density spread", spreadText(fit)});
    // The value gets six digits and its uncertainty two, here and in the intercept line below.
    lines.push_back({"donor density N", rounded(fit.donorDensity_cm3, 6) + " +/- " +
                                            rounded(fit.donorDensitySigma_cm3, 2) + " cm^-3"});
    lines.push_back({"intercept V_i", rounded(fit.line.xIntercept, 6) + " +/- " +
                                          rounded(fit.line.xInterceptSigma, 2) + " V"});
    lines.push_back({"built-in V_bi", builtInText(fit)});
    // Eight digits because good fits lie close to 1: 0.9999996 would read "1" with six.
    lines.push_back({"R^2", rounded(fit.line.rSquared, 8)});
    lines.push_back({"depth range", rounded(fit.depthMin_um, 4) + " um to " +
                                        rounded(fit.depthMax_um, 4) + " um over the fit range"});
    if (analysis.depletion)
        appendDepletionLines(*analysis.depletion, lines);
    lines.push_back({"profile", profileText(analysis)});
    const std::vector<UnphysicalPoint>& unphysical = analysis.curve.unphysical;
    if (!unphysical.empty()) {
        // Searches for the smallest line number, so the points need not be in file order. The
        // check for an empty vector must come before it, as min_element would then return end().
        const UnphysicalPoint& first = *std::min_element(
            unphysical.begin(), unphysical.end(),
            [](const UnphysicalPoint& a, const UnphysicalPoint& b) { return a.line < b.line; });
        lines.push_back({"unphysical", plural(unphysical.size(), "point", "points") +
                                           " without 1/C^2 left out, the first at line " +
                                           std::to_string(first.line) + ": " + first.problem});
    }
    return lines;
}

}  // namespace junction::analysis
