/*
 * Connects a sweep to the window. Points go to series 0 as they are computed, while result lines
 * wait in the output's own log until a math error or the end of the sweep.
 */
#include "ui/window_sweep.h"

#include "platform/application.h"
#include "results/result_log.h"

namespace junction {

namespace {

class WindowSweepOutput final : public SweepOutput {
public:
    WindowSweepOutput(TChart& chart, TMemo& memo, std::string separator)
        : chart_(chart), log_(memo), separator_(std::move(separator)) {}
    // What was computed stays in the log, also when an error ends the sweep.
    ~WindowSweepOutput() { log_.Flush(); }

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

private:
    TChart& chart_;
    ResultLog log_;
    std::string separator_;
};

}  // namespace

void runWindowSweep(SweepKind kind, const FieldTexts& texts, TChart& chart, TMemo& memo) {
    // A copy, so the sweep and its result lines use one separator even if the application's
    // settings change meanwhile.
    const std::string separator = Application->Separators().decimal;
    WindowSweepOutput output(chart, memo, separator);
    runSweep(kind, texts, separator, output);
}

void clearResultLog(TMemo& memo) {
    // A temporary log is enough: it holds no collected lines, so this just empties the memo.
    ResultLog(memo).Clear();
}

}  // namespace junction
