// A whole sweep from six fuzzed field texts, checked against what the outside operations may see.
// The input is lines: the first byte of the first line chooses the sweep (bit 0: inverse-square)
// and the separator (bit 1: ","), the next six lines are Edit1 ... Edit6 (the last one takes the
// rest of the input; missing lines are empty texts).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "fuzz_check.h"
#include "junction/junction_parameters.h"
#include "junction/sweep_bound.h"
#include "junction/sweep_output.h"
#include "junction/sweeps.h"
#include "platform/exceptions.h"
#include "platform/numbers/floating_point.h"
#include "platform/numbers/number_parsing.h"
#include "results/result_line.h"
#include "support/sweep_recorder.h"

namespace {

using junction::SweepKind;

// Sweeps of more voltages than this are not run, for speed; refused ones still are.
constexpr std::size_t kFuzzedVoltages = 1000;

using Event = junction::testing::SweepEvent;

// How a sweep ended. Returned means nothing was thrown, Refused stands for a plain Exception, and
// the other four stand for the exception classes classify looks for.
enum class Ending { Returned, ConvertError, InvalidOp, ZeroDivide, Overflow, Refused };

// What one sweep left behind. The recorder keeps the events that came before an error, so a sweep
// that threw can be checked as closely as one that returned.
struct Run {
    junction::testing::SweepRecorder out;
    Ending ending = Ending::Returned;
    std::string message;
};

// The casts are on pointers, so a type that does not match gives null and the next one is tried.
Ending classify(const junction::Exception& e) {
    if (dynamic_cast<const junction::EConvertError*>(&e))
        return Ending::ConvertError;
    if (dynamic_cast<const junction::EInvalidOp*>(&e))
        return Ending::InvalidOp;
    if (dynamic_cast<const junction::EZeroDivide*>(&e))
        return Ending::ZeroDivide;
    if (dynamic_cast<const junction::EOverflow*>(&e))
        return Ending::Overflow;
    // typeid compares the exact type, so a further class derived from Exception fails here instead
    // of passing for a refusal.
    FUZZ_CHECK(typeid(e) == typeid(junction::Exception), "no other kind of error ends a sweep");
    return Ending::Refused;
}

// Anything but Exception and its kin escapes to libFuzzer as a crash.
Run runSweep(SweepKind kind, const junction::FieldTexts& texts, std::string_view separator) {
    Run run;
    try {
        // The recorder is passed by reference and lives outside the try, so the events up to a
        // throw stay in run.
        junction::runSweep(kind, texts, separator, run.out);
    } catch (const junction::Exception& e) {
        run.ending = classify(e);
        run.message = e.message();
    }
    return run;
}

// Splits off five lines and gives the sixth text all the rest: "1\n2\n3\n4\n5\n6\n7" ends with the
// text "6\n7", while "1\n2" leaves the last four texts empty.
junction::FieldTexts fieldTexts(std::string_view fields) {
    junction::FieldTexts texts;
    for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
        const std::size_t end = fields.find('\n');
        // Without a further break, end is npos and substr takes all that is left; the next step
        // then empties fields, so the later texts come out empty.
        texts[i] = std::string(fields.substr(0, end));
        fields = end == std::string_view::npos ? std::string_view() : fields.substr(end + 1);
    }
    texts.back() = std::string(fields);
    return texts;
}

// True only for a finite value that becomes infinite as a double, such as 1e400 where long double
// has the wider range. A value that is already infinite does not count.
bool beyondDouble(long double value) {
    return std::isfinite(value) && std::isinf(static_cast<double>(value));
}

// What reading the six fields must end with, if it must end there.
struct ReadingFailure {
    Ending ending;
    std::string message;
    // Set only when the sixth field overflows; the log must then hold the one Clear and nothing
    // else.
    bool chartCleared;
};

// Goes through the fields in their order and stops at the first failure, so of two bad fields the
// earlier one decides the expected error and message.
std::optional<ReadingFailure> readingFailure(const junction::FieldTexts& texts,
                                             std::string_view separator) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::optional<long double> value = junction::tryParseNumber(texts[i], separator);
        if (!value) {
            return ReadingFailure{Ending::ConvertError, junction::notANumberMessage(texts[i]),
                                  false};
        }
        // The end voltage is narrowed only after the chart has been cleared.
        if (beyondDouble(*value)) {
            return ReadingFailure{Ending::Overflow, junction::kOverflowMessage,
                                  i + 1 == texts.size()};
        }
    }
    return std::nullopt;
}

// Only the three arithmetic endings have a text here. checkSweep has ruled out the other endings
// before it asks.
const char* messageOf(Ending ending) {
    switch (ending) {
        case Ending::InvalidOp:
            return junction::kInvalidOpMessage;
        case Ending::ZeroDivide:
            return junction::kZeroDivideMessage;
        case Ending::Overflow:
            return junction::kOverflowMessage;
        default:
            return "";
    }
}

// Compares the stored bytes, so 0 differs from -0, and a NaN equals only a NaN of the same bits.
bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Checks the outside operations of a sweep that read its fields and passed the bound.
void checkSweep(SweepKind kind, const Run& run, const std::vector<double>& voltages,
                std::string_view separator) {
    const std::vector<Event>& events = run.out.events;
    // With the Clear at index 0, the loop below can start at 1 and look back at events[i - 1].
    FUZZ_CHECK(!events.empty() && events[0].kind == Event::Clear,
               "a sweep that read its fields clears its chart first");

    std::size_t nextVoltage = 0;  // points come at voltages of the sweep, in ascending order
    std::size_t points = 0;
    // Each pass starts at a box or at a point, and a point takes its line with it. For Clear,
    // MathError, Point, Line, the pass at 1 checks the box and the pass at 2 checks the point and
    // skips 3.
    for (std::size_t i = 1; i < events.size(); ++i) {
        const Event& e = events[i];
        FUZZ_CHECK(e.kind != Event::Clear, "the chart is cleared once");
        FUZZ_CHECK(e.kind != Event::Line, "a line comes right after its point");
        if (e.kind == Event::MathError) {
            FUZZ_CHECK(e.text == "sqrt: DOMAIN error", "the math-error box is the square root's");
            if (kind == SweepKind::Capacitance) {
                FUZZ_CHECK(i + 1 == events.size() && run.ending == Ending::InvalidOp,
                           "a capacitance sweep ends with EInvalidOp after the box");
            } else {
                FUZZ_CHECK(i + 1 < events.size() && events[i + 1].kind == Event::Point &&
                               std::isnan(events[i + 1].y),
                           "an inverse-square sweep goes on after the box with a NaN point");
            }
            // The NaN point after the box is left to the next pass, which finds the box just
            // before it.
            continue;
        }
        // A point, and its line right after it.
        FUZZ_CHECK(i + 1 < events.size() && events[i + 1].kind == Event::Line,
                   "every point is followed by its result line");
        const Event& line = events[i + 1];
        FUZZ_CHECK(sameBits(line.x, e.x), "the line is of the point's voltage");
        // The search only moves forward. With voltages 0, 1, 2 and points at 0 and 2, it passes
        // over 1; a point that goes back to 0 would run off the end and fail the check below.
        while (nextVoltage < voltages.size() && !sameBits(voltages[nextVoltage], e.x)) {
            ++nextVoltage;
        }
        FUZZ_CHECK(nextVoltage < voltages.size(),
                   "points are at sweep voltages, in ascending order of X, one per voltage");
        // Steps past the voltage just matched, so a second point at the same voltage cannot match
        // it again.
        ++nextVoltage;
        ++points;
        FUZZ_CHECK(!std::isinf(e.x) && !std::isinf(e.y) && !std::isinf(line.y),
                   "an overflow ends the sweep before an infinity reaches the chart or the log");
        const bool afterBox = events[i - 1].kind == Event::MathError;
        if (kind == SweepKind::Capacitance) {
            FUZZ_CHECK(!std::isnan(line.y), "a capacitance sweep logs no NaN");
            // The product is formed in long double and narrowed once, and the comparison is bit
            // for bit, so the same steps are needed here. A logged 2.5e-11 F belongs to a point at
            // 25.
            FUZZ_CHECK(sameBits(e.y, static_cast<double>(1e12L * line.y)),
                       "the capacitance point is C in picofarads");
        } else {
            FUZZ_CHECK(std::isnan(line.y) == afterBox, "a NaN value comes only after the box");
            // NaNs are matched by kind and not by bits, since sign and payload may change in the
            // multiplication.
            FUZZ_CHECK(std::isnan(e.y) ? std::isnan(line.y)
                                       : sameBits(e.y, static_cast<double>(0.1L * line.y)),
                       "the inverse-square point is a tenth of the logged value");
        }
        FUZZ_CHECK(junction::resultLine(line.x, line.y, separator).size() <= 48,
                   "a result line has at most 48 characters");
        // Skips the line checked with its point. A Line met at the top of the loop is therefore
        // one without a point.
        ++i;
    }

    // A capacitance sweep may return with fewer points than voltages; only the inverse-square
    // sweep owes one for each.
    if (run.ending == Ending::Returned) {
        FUZZ_CHECK(kind == SweepKind::Capacitance || points == voltages.size(),
                   "an inverse-square sweep that returns has a point at every voltage");
    } else {
        FUZZ_CHECK(run.ending == Ending::InvalidOp || run.ending == Ending::ZeroDivide ||
                       run.ending == Ending::Overflow,
                   "only an arithmetic error ends a running sweep");
        FUZZ_CHECK(run.message == messageOf(run.ending), "the error carries its own message");
        // K or S may overflow before the first voltage, even when there is none.
        const bool beforeTheLoop = events.size() == 1 && run.ending == Ending::Overflow;
        FUZZ_CHECK(beforeTheLoop || points < voltages.size(),
                   "an error leaves a voltage without its point");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // libFuzzer calls this once before the first input, so every sweep runs under the same
    // floating-point model.
    junction::ensureFloatingPointModel();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An empty input has no byte to choose the sweep with. Returning -1 keeps an input out of the
    // corpus.
    if (size == 0)
        return -1;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The character '3' (0x33) has both bits set and gives an inverse-square sweep with a comma;
    // '0' (0x30) gives a capacitance sweep with a point.
    const SweepKind kind = (data[0] & 1) ? SweepKind::InverseSquare : SweepKind::Capacitance;
    const std::string_view separator = (data[0] & 2) ? "," : ".";
    const std::size_t firstBreak = input.find('\n');
    const junction::FieldTexts texts = fieldTexts(
        firstBreak == std::string_view::npos ? std::string_view() : input.substr(firstBreak + 1));

    if (const std::optional<ReadingFailure> failure = readingFailure(texts, separator)) {
        const Run run = runSweep(kind, texts, separator);
        FUZZ_CHECK(run.ending == failure->ending && run.message == failure->message,
                   "a field that cannot be read ends the sweep with its own error");
        FUZZ_CHECK(run.out.events.size() == (failure->chartCleared ? 1u : 0u),
                   "a field that cannot be read leaves the chart and the log as they were");
        return 0;
    }

    // Both texts parse and neither overflows, as readingFailure has found nothing, so the
    // optionals hold values here.
    const double start = static_cast<double>(*junction::tryParseNumber(texts[4], separator));
    const double end = static_cast<double>(*junction::tryParseNumber(texts[5], separator));
    // At 2^53 a step of 1 rounds back to the same double, and the sweep would stand still. With
    // start above end, or with a NaN, this first test does not apply.
    const bool refusedExpected =
        (start <= end && std::fabs(start) >= 0x1p53) ||
        !junction::countSweepVoltages(start, end, junction::kMaxSweepVoltages);
    if (refusedExpected) {
        const Run run = runSweep(kind, texts, separator);
        FUZZ_CHECK(run.ending == Ending::Refused && run.message == junction::kTooManyPointsMessage,
                   "a sweep beyond the bound is refused");
        FUZZ_CHECK(run.out.events.empty(), "a refused sweep changes nothing");
        return 0;
    }
    if (!junction::countSweepVoltages(start, end, kFuzzedVoltages))
        return -1;

    std::vector<double> voltages;
    // Steps in long double and narrows each time, because checkSweep compares the voltages bit for
    // bit. From 0.5 to 2 this gives 0.5 and 1.5; a start above the end gives none.
    for (double v = start; v <= end; v = static_cast<double>(static_cast<long double>(v) + 1.0L)) {
        voltages.push_back(v);
    }
    const Run run = runSweep(kind, texts, separator);
    checkSweep(kind, run, voltages, separator);
    return 0;
}
