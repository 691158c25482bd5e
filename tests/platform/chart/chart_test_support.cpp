/*
 * Connects sweeps to charts for the tests and examines the drawn result pixel by pixel. A sweep's
 * events go through the recorder into series 0 of a chart; the chart is then grabbed as an image,
 * in which pixels are counted or bounded by a colour predicate.
 */
#include "chart_test_support.h"

#include <QTest>

#include "results/characteristic_charts.h"

namespace junction::testing {

void feedChart(SweepRecorder& recorder, TChart& chart,
               std::function<void(const std::string&)> onMathError) {
    // The chart is captured by reference and must outlive the recorder's use of this handler;
    // onMathError is copied. It may be empty, and calling an empty std::function throws, hence the
    // test before the call.
    recorder.onEvent = [&chart, onMathError](const SweepEvent& e) {
        if (e.kind == SweepEvent::Clear)
            chart.Series(0)->ClearPoints();
        if (e.kind == SweepEvent::Point)
            chart.Series(0)->AddPoint(e.x, e.y, "", clSeriesColor);
        if (e.kind == SweepEvent::MathError && onMathError)
            onMathError(e.text);
    };
}

std::vector<std::string> sweepInto(TChart& chart, SweepKind kind, const FieldTexts& texts) {
    SweepRecorder recorder;
    feedChart(recorder, chart);
    runSweep(kind, texts, ".", recorder);
    return recorder.MathErrors();
}

void ChartsTest::SetUp() {
    setUpCapacitanceChart(chart1);
    setUpInverseSquareChart(chart2);
    chart1.setGeometry(416, 8, 393, 177);
    chart2.setGeometry(416, 208, 393, 169);
    chart1.show();
    chart2.show();
    // show() can return before the window is on screen. A failed ASSERT in SetUp keeps the test
    // body from running.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart1));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart2));
}

QImage grabImage(TChart& chart) {
    return chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int countPixels(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& match) {
    int count = 0;
    // Keeps the pixel reads inside the image; without an overlap the rectangle is empty and the
    // loops do not run.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += match(image.pixel(x, y)) ? 1 : 0;
    return count;
}

QRect pixelBounds(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& match) {
    // Starts null, and uniting a null rectangle with a pixel gives just that pixel.
    QRect bounds;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (match(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

std::function<bool(QRgb)> exactly(QColor colour) {
    const QRgb wanted = colour.rgb();
    // Alpha is forced to opaque on both sides, so only red, green and blue are compared.
    return [wanted](QRgb pixel) { return (pixel | 0xFF000000u) == (wanted | 0xFF000000u); };
}

bool isDark(QRgb pixel) {
    // qGray weights blue least: pure blue comes to 39 and so counts as dark too.
    return qGray(pixel) < 110;
}

bool isBlueText(QRgb pixel) {
    // The difference keeps out bluish greys: (150, 150, 190) passes the first three limits but
    // differs by only 40.
    return qBlue(pixel) > 180 && qRed(pixel) < 170 && qGreen(pixel) < 170 &&
           qBlue(pixel) - qRed(pixel) > 60;
}

}  // namespace junction::testing
