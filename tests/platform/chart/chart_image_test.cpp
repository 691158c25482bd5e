// Charts written to files: an SVG declares the chart's own size, so that it shows as large as the
// chart on the screen and as its PNG.
#include "platform/chart/chart_image.h"

#include <gtest/gtest.h>

#include <string>

#include "chart_test_support.h"
#include "support/svg_document.h"
#include "support/worked_example.h"

namespace junction {
namespace {

using testing::ChartsTest;

constexpr double kMillimetresPerInch = 25.4;

TEST_F(ChartsTest, AnSvgHasTheChartsSizeAtTheScreensResolution) {
    testing::sweepInto(chart1, SweepKind::Capacitance, testing::workedExample());
    const struct {
        const char* name;
        QSize size;
    } cases[] = {{"the window's chart", {393, 177}}, {"wide", {800, 240}}, {"small", {120, 90}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        chart1.resize(c.size);
        const double dpi = chart1.logicalDpiX();
        ASSERT_GT(dpi, 0);
        const QByteArray bytes = chartSvg(chart1);
        const testing::SvgSize svg = testing::svgSize(bytes.toStdString());
        // Written in millimetres; at the chart's resolution they come to its pixels.
        ASSERT_EQ(svg.widthUnit, "mm");
        ASSERT_EQ(svg.heightUnit, "mm");
        EXPECT_NEAR(svg.width / kMillimetresPerInch * dpi, c.size.width(), 0.05);
        EXPECT_NEAR(svg.height / kMillimetresPerInch * dpi, c.size.height(), 0.05);
        EXPECT_EQ(svg.viewBox, (std::vector<double>{0, 0, static_cast<double>(c.size.width()),
                                                    static_cast<double>(c.size.height())}));
        // The texts keep the chart font's 12 pixels in the view box's units.
        const std::vector<std::string> fontSizes = testing::svgFontSizes(bytes.toStdString());
        ASSERT_FALSE(fontSizes.empty());
        for (const std::string& size : fontSizes)
            EXPECT_EQ(size, "12");
    }
}

}  // namespace
}  // namespace junction
