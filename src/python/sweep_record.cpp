/*
 * Runs one sweep and collects its output in memory. recordSweep passes runSweep a SweepRecorder,
 * which receives points, result lines and math errors through the SweepOutput interface and writes
 * them straight into the record it refers to.
 */
#include "python/sweep_record.h"

#include "junction/sweep_output.h"
#include "platform/numbers/floating_point.h"
#include "results/result_line.h"

namespace junction {

namespace {

class SweepRecorder final : public SweepOutput {
public:
    SweepRecorder(SweepRecord& record, std::string_view separator)
        : record_(record), separator_(separator) {}

    void clearPoints() override {
        // Empties only the chart's points; values, lines and errors stay.
        record_.voltages.clear();
        record_.plotted.clear();
    }

    void addPoint(double x, double y) override {
        record_.voltages.push_back(x);
        record_.plotted.push_back(y);
    }

    void appendResultLine(double voltage, double value) override {
        record_.values.push_back(value);
        junction::appendResultLine(record_.linesText, voltage, value, separator_);
        // Stores the end offset: lines of 5 and 7 characters give 5 and 12.
        record_.lineEnds.push_back(record_.linesText.size());
    }

    void reportMathError(const std::string& text) override { record_.mathErrors.push_back(text); }

private:
    SweepRecord& record_;
    std::string_view separator_;
};

}  // namespace

SweepRecord recordSweep(SweepKind kind, const FieldTexts& texts, std::string_view separator) {
    SweepRecord record;
    SweepRecorder recorder(record, separator);
    const FloatingPointModelScope model;
    runSweep(kind, texts, separator, recorder);
    return record;
}

}  // namespace junction
