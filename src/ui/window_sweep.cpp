#include "ui/window_sweep.h"

#include "platform/application.h"
#include "results/result_log.h"

namespace junction {

namespace {

class WindowSweepOutput final : public SweepOutput {
public:
    WindowSweepOutput(TChart& chart, TMemo& memo, std::string separator)
        : chart_(chart), log_(memo), separator_(std::move(separator)) {}

    void clearPoints() override { chart_.Series(0)->ClearPoints(); }

    void addPoint(double x, double y) override {
        chart_.Series(0)->AddPoint(x, y, std::string(), clSeriesColor);
    }

    void appendResultLine(double voltage, double value) override {
        log_.AppendResultLine(voltage, value, separator_);
    }

    void reportMathError(const std::string& text) override {
        log_.Flush();
        Application->ShowMathError(text);
    }

    void flush() { log_.Flush(); }

private:
    TChart& chart_;
    ResultLog log_;
    std::string separator_;
};

}  // namespace

void runWindowSweep(SweepKind kind, const FieldTexts& texts, TChart& chart, TMemo& memo) {
    const std::string separator = Application->Separators().decimal;
    WindowSweepOutput output(chart, memo, separator);
    try {
        runSweep(kind, texts, separator, output);
    } catch (...) {
        // What was computed before the error stays in the log.
        output.flush();
        throw;
    }
    output.flush();
}

void clearResultLog(TMemo& memo) {
    ResultLog(memo).Clear();
}

}  // namespace junction
