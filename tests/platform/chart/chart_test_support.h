#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>
#include <functional>
#include <string>
#include <vector>

#include "junction/junction_parameters.h"
#include "junction/sweep_output.h"
#include "junction/sweeps.h"
#include "platform/chart/tchart.h"

namespace junction::testing {

// Feeds a chart from a core sweep the way the window does: series 0, fetched before every call.
class ChartSweepOutput final : public SweepOutput {
public:
    explicit ChartSweepOutput(TChart& chart) : chart_(chart) {}

    void clearPoints() override { chart_.Series(0)->ClearPoints(); }
    void addPoint(double x, double y) override {
        chart_.Series(0)->AddPoint(x, y, "", clSeriesColor);
    }
    void appendResultLine(double, double) override {}
    void reportMathError(const std::string& text) override;

    // Called for every math-error report, as the window's modal box would be shown.
    std::function<void(const std::string&)> onMathError;
    std::vector<std::string> mathErrors;

private:
    TChart& chart_;
};

// Runs a sweep into the chart; returns the math errors it reported.
std::vector<std::string> sweepInto(TChart& chart, SweepKind kind, const FieldTexts& texts);

// {"1e16", "11.9", "0.8", "1", "-6", "0"}
FieldTexts workedExample();
// Diffusion potential 0.5 and end voltage 2: the inverse-square sweep yields NaN at 1 and 2 V.
FieldTexts beyondDiffusionPotential();

// The two charts of the window at their sizes, set up, shown and exposed.
class ChartsTest : public ::testing::Test {
protected:
    void SetUp() override;

    TChart chart1;
    TChart chart2;
};

QImage grabImage(TChart& chart);

// Pixels of `image` within `area` for which `match` holds.
int countPixels(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& match);
// The smallest rectangle holding every such pixel; empty when there is none.
QRect pixelBounds(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& match);

std::function<bool(QRgb)> exactly(QColor colour);
// Text and lines drawn in dark colours (antialiased text included).
bool isDark(QRgb pixel);
// The blue of the title and foot, antialiased.
bool isBlueText(QRgb pixel);

}  // namespace junction::testing
