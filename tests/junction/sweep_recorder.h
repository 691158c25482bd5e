#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "junction/sweep_output.h"
#include "junction/sweeps.h"
#include "platform/exceptions.h"
#include "results/result_line.h"

namespace junction::testing {

// Records the outside operations of a sweep in the order they happen; the last entry is the
// message of the exception that ended the sweep, if any.
struct SweepRecorder final : SweepOutput {
    std::vector<std::string> events;
    std::vector<double> pointX, pointY, lineValue;

    void clearPoints() override { events.push_back("clear"); }
    void addPoint(double x, double y) override {
        pointX.push_back(x);
        pointY.push_back(y);
        events.push_back("point");
    }
    void appendResultLine(double voltage, double value) override {
        lineValue.push_back(value);
        events.push_back(resultLine(voltage, value, "."));
    }
    void reportMathError(const std::string& text) override { events.push_back("box " + text); }
};

inline SweepRecorder recordSweep(SweepKind kind, const FieldTexts& texts,
                                 const char* separator = ".") {
    SweepRecorder recorder;
    try {
        runSweep(kind, texts, separator, recorder);
    } catch (const Exception& e) {
        recorder.events.push_back("error " + e.message());
    }
    return recorder;
}

inline std::uint64_t bits(double x) {
    return std::bit_cast<std::uint64_t>(x);
}

// The worked example's field texts.
inline FieldTexts workedExample() {
    return {"1e16", "11.9", "0.8", "1", "-6", "0"};
}

}  // namespace junction::testing
