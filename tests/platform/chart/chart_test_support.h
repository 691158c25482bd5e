#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>
#include <functional>
#include <string>
#include <vector>

#include "junction/sweeps.h"
#include "platform/chart/tchart.h"
#include "support/sweep_recorder.h"

namespace junction::testing {

// Makes the recorder feed the chart as the window does (series 0, fetched before every call)
// while it records; onMathError runs where the window would show its modal box.
void feedChart(SweepRecorder& recorder, TChart& chart,
               std::function<void(const std::string&)> onMathError = {});

// Runs a sweep into the chart; returns the math errors it reported.
std::vector<std::string> sweepInto(TChart& chart, SweepKind kind, const FieldTexts& texts);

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
