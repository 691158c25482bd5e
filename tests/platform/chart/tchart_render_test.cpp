/*
 * Checks the charts by two means: the geometry that a chart's layout reports, and the pixels of
 * the image it paints. The ChartsTest cases sweep field texts into a chart, take its Layout() and
 * a grabbed image in the same state, and use the layout's rectangles and label positions to decide
 * which pixels to count. The remaining tests build their own charts, and one calls layOutChart
 * directly so that it can dictate size, ranges and legend. Helpers turn labels into plain strings
 * and count colours outside a rectangle. A sweep or zoom between taking the layout and the image
 * would make the coordinates disagree.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "chart_test_support.h"
#include "platform/chart/chart_paint.h"
#include "platform/exceptions.h"
#include "results/characteristic_charts.h"
#include "support/worked_example.h"

namespace junction {
namespace {

using testing::beyondDiffusionPotential;
using testing::ChartsTest;
using testing::countPixels;
using testing::exactly;
using testing::grabImage;
using testing::isBlueText;
using testing::isDark;
using testing::pixelBounds;
using testing::sweepInto;
using testing::workedExample;

// The exact colours expected in the image: green and red for the lines of the first and second
// chart, gray for the dotted grid. They are compared without tolerance, so a blended pixel does
// not count.
const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);
const QColor kGray(128, 128, 128);

// Converting to std::string lets a whole axis be compared with a list of literals in one
// expectation, and gtest then prints readable texts when it fails.
std::vector<std::string> texts(const std::vector<AxisLabel>& labels) {
    std::vector<std::string> out;
    for (const AxisLabel& label : labels)
        out.push_back(label.text.toStdString());
    return out;
}

// The same conversion for legend rows, which are bare strings without a position or value.
std::vector<std::string> texts(const std::vector<QString>& rows) {
    std::vector<std::string> out;
    for (const QString& row : rows)
        out.push_back(row.toStdString());
    return out;
}

// The whole image outside `inside`, row by row.
int countOutside(const QImage& image, const QRect& inside, QColor colour) {
    // Pixels within `inside` are counted in both terms and cancel out, which leaves the ones
    // around it. This holds as long as `inside` lies within the image.
    return countPixels(image, image.rect(), exactly(colour)) -
           countPixels(image, inside, exactly(colour));
}

// Runs both set-up functions through one table, so the settings the charts share are stated once
// and only the titles and the colour differ per row.
TEST(CharacteristicCharts, SettingsOfBothCharts) {
    struct Case {
        const char* name;
        // Takes an empty chart, adds the one series to it and returns that series; the chart can
        // still be asked for it by index.
        TFastLineSeries* (*setUp)(TChart&);
        const char* title;
        const char* leftAxisTitle;
        TColor colour;
    } const cases[] = {
        {"Chart1", setUpCapacitanceChart, "容量-電圧特性", " 容量C", clGreen},
        {"Chart2", setUpInverseSquareChart, "1/C^2\uFF0D電圧特性", "1/C^2", clRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TChart chart;
        TFastLineSeries* series = c.setUp(chart);
        // An ASSERT rather than an EXPECT, because the lines below use the series at index 0.
        ASSERT_EQ(chart.SeriesCount(), 1);
        EXPECT_EQ(chart.Series(0), series);
        EXPECT_EQ(series->SeriesColor(), c.colour);
        EXPECT_EQ(series->Count(), 0);
        const TChartSettings& s = chart.Settings();
        EXPECT_EQ(s.title, c.title);
        EXPECT_EQ(s.foot, "電圧(V)");
        EXPECT_EQ(s.leftAxisTitle, c.leftAxisTitle);
        EXPECT_EQ(s.bottomAxisTitle, "");
        EXPECT_EQ(s.titleColor, QColor(0, 0, 255));
        EXPECT_EQ(s.textColor, QColor(Qt::black));
        for (const QFont* font : {&s.titleFont, &s.textFont}) {
            // Qt tries the families in list order, so the second name serves where the first is
            // not installed. The whole list is compared, not the font that was finally matched.
            EXPECT_EQ(font->families(), (QStringList{"ＭＳ Ｐ明朝", "IPAPMincho"}));
            EXPECT_EQ(font->pixelSize(), 12);
            EXPECT_FALSE(font->bold());
            EXPECT_FALSE(font->italic());
        }
        EXPECT_TRUE(s.legendVisible);
        EXPECT_TRUE(s.allowZoom);
        EXPECT_TRUE(s.allowPanning);
        // With one series the valid index is 0, so 1 is the first index past the end and must
        // throw instead of returning a pointer.
        EXPECT_THROW(chart.Series(1), Exception);
    }
}

// Looks at both charts before any sweep has put points in them, when the axes have no values to
// derive a range from.
TEST_F(ChartsTest, StartUpShowsTitlesAndASingleZeroLabelPerAxis) {
    for (TChart* chart : {&chart1, &chart2}) {
        SCOPED_TRACE(chart == &chart1 ? "Chart1" : "Chart2");
        // The layout supplies the coordinates at which the image is sampled below, so both are
        // taken with nothing changing in between.
        const ChartLayout layout = chart->Layout();
        const QImage image = grabImage(*chart);
        const QRect& plot = layout.plot;
        const QColor seriesColour = chart == &chart1 ? kGreen : kRed;

        // One label "0" in the middle of each axis.
        ASSERT_EQ(texts(layout.leftLabels), std::vector<std::string>{"0"});
        ASSERT_EQ(texts(layout.bottomLabels), std::vector<std::string>{"0"});
        // The middle can fall between two pixels, and the tolerance accepts either neighbour. With
        // top 10 and bottom 21 the middle is 15.5, so 15 and 16 both pass.
        EXPECT_NEAR(layout.leftLabels[0].position, (plot.top() + plot.bottom()) / 2.0, 0.5);
        EXPECT_NEAR(layout.bottomLabels[0].position, (plot.left() + plot.right()) / 2.0, 0.5);

        // Its text left of the axis and below it, its dotted grid line across the plot.
        const int middleY = layout.leftLabels[0].position;
        const int middleX = layout.bottomLabels[0].position;
        // QRect built from two points includes both corners, so this window is 13 rows high and
        // centred on the label. It stops 8 pixels short of the plot, so the axis line and what
        // lies next to it are not counted as text.
        EXPECT_GT(countPixels(image,
                              QRect(QPoint(plot.left() - 30, middleY - 6),
                                    QPoint(plot.left() - 8, middleY + 6)),
                              isDark),
                  5);
        EXPECT_GT(countPixels(image, QRect(middleX - 6, plot.bottom() + 8, 13, 14), isDark), 5);
        // The first and last column are left out because the axis line and the frame run there.
        const int gridRow = countPixels(
            image, QRect(QPoint(plot.left() + 1, middleY), QPoint(plot.right() - 1, middleY)),
            exactly(kGray));
        EXPECT_GT(gridRow, plot.width() / 4);
        EXPECT_LT(gridRow, plot.width() * 3 / 4);  // dotted, not solid
        EXPECT_GT(
            countPixels(image,
                        QRect(QPoint(middleX, plot.top() + 1), QPoint(middleX, plot.bottom() - 1)),
                        exactly(kGray)),
            plot.height() / 4);

        // No legend, no line.
        EXPECT_TRUE(layout.legend.isEmpty());
        EXPECT_EQ(countPixels(image, image.rect(), exactly(seriesColour)), 0);
        // White is the legend's background, so finding none to the right of the plot shows that no
        // box was painted. The outer two pixels at the top, right and bottom are skipped, since
        // the panel's bevel lies along the edge.
        EXPECT_EQ(countPixels(image,
                              QRect(QPoint(plot.right() + 2, 2),
                                    QPoint(image.width() - 3, image.height() - 3)),
                              exactly(Qt::white)),
                  0);

        // Title at the top, foot at the bottom, in blue; the left title turned.
        const QRect title = pixelBounds(image, QRect(0, 0, image.width(), plot.top()), isBlueText);
        // This rectangle is as high as the whole image but starts below the plot, so it reaches
        // past the bottom edge and takes in everything under the axis.
        const QRect foot = pixelBounds(
            image, QRect(0, plot.bottom() + 1, image.width(), image.height()), isBlueText);
        ASSERT_FALSE(title.isEmpty());
        ASSERT_FALSE(foot.isEmpty());
        EXPECT_LT(title.bottom(), plot.top());
        EXPECT_GT(foot.top(), plot.bottom() + 14);  // below the bottom labels
        // The band spans the full image width at the plot's height, so this also shows that the
        // left axis title is not drawn in blue.
        EXPECT_EQ(
            countPixels(image, QRect(0, plot.top(), image.width(), plot.height()), isBlueText), 0);
        const QRect leftTitle = pixelBounds(image, layout.leftTitle, isDark);
        ASSERT_FALSE(leftTitle.isEmpty());
        // Horizontal text would be wider than high. Requiring a height of more than twice the
        // width shows that the title runs along the axis.
        EXPECT_GT(leftTitle.height(), 2 * leftTitle.width());
        // The 20 pixels between title and plot are where the axis labels stand.
        EXPECT_LT(leftTitle.right(), plot.left() - 20);

        // The frame and the 2-pixel axis lines.
        EXPECT_EQ(QColor(image.pixel(plot.right(), plot.top() + 5)), QColor(Qt::black));
        EXPECT_EQ(QColor(image.pixel(plot.left() - 1, plot.top() + 5)), QColor(Qt::black));
        EXPECT_EQ(QColor(image.pixel(plot.left() + 5, plot.bottom() + 1)), QColor(Qt::black));
        // One pixel further out must not be black, which limits the thickness: the left axis ends
        // at left - 1 and the frame at right. Sampling 5 pixels from the corner keeps clear of the
        // lines that meet there.
        EXPECT_NE(QColor(image.pixel(plot.left() - 2, plot.top() + 5)), QColor(Qt::black));
        EXPECT_NE(QColor(image.pixel(plot.right() + 1, plot.top() + 5)), QColor(Qt::black));
    }
}

// Sweeps the seven voltages of the worked example and checks labels, legend and line together. An
// empty result from sweepInto means that no voltage reported an error.
TEST_F(ChartsTest, WorkedExampleInTheCapacitanceChart) {
    EXPECT_TRUE(sweepInto(chart1, SweepKind::Capacitance, workedExample()).empty());
    const ChartLayout layout = chart1.Layout();
    const QImage image = grabImage(chart1);
    const QRect& plot = layout.plot;

    // Every volt from -6 to 0, the ends on the plot's edges.
    EXPECT_EQ(texts(layout.bottomLabels),
              (std::vector<std::string>{"-6", "-5", "-4", "-3", "-2", "-1", "0"}));
    EXPECT_EQ(layout.bottomLabels.front().position, plot.left());
    EXPECT_EQ(layout.bottomLabels.back().position, plot.right());
    EXPECT_EQ(layout.ranges.bottom, (AxisRange{-6, 0}));

    // The legend lists the seven values, -6 V on top, at the right of the plot.
    EXPECT_EQ(texts(layout.legendRows),
              (std::vector<std::string>{"0.111 ", "0.121 ", "0.133 ", "0.149 ", "0.174 ", "0.217 ",
                                        "0.325 "}));
    EXPECT_GT(layout.legend.left(), plot.right());
    // The exact tenth is 17.7, which ends up at pixel row 18.
    EXPECT_EQ(layout.legend.top(), 18);  // 10 % of 177
    const QRect& box = layout.legend;
    // The shadow is 3 pixels wide, so the box stops 3 columns before the edge of the chart area
    // and the shadow fills the rest.
    EXPECT_EQ(box.right() + 3, layout.chartArea.right());
    // The rectangle is shrunk by one pixel on each side to leave out the black border. Texts and
    // markers must leave more than half of the inside white.
    EXPECT_GT(countPixels(image, box.adjusted(1, 1, -1, -1), exactly(Qt::white)),
              box.width() * box.height() / 2);
    // The top row of the box is black over its full width: the border has no gaps.
    EXPECT_EQ(countPixels(image, QRect(box.left(), box.top(), box.width(), 1), exactly(Qt::black)),
              box.width());
    // The shadow: 3 pixels to the right and below, offset from the box's top left.
    EXPECT_EQ(countPixels(image, QRect(box.right() + 1, box.top() + 3, 3, box.height()),
                          exactly(Qt::black)),
              3 * box.height());
    // The shadow starts 3 rows below the top of the box, so the pixel beside its top right corner
    // stays free. The next line checks the column after the shadow, which fixes its width at
    // exactly 3.
    EXPECT_NE(QColor(image.pixel(box.right() + 1, box.top())), QColor(Qt::black));
    EXPECT_NE(QColor(image.pixel(box.right() + 4, box.center().y())), QColor(Qt::black));
    // A green marker and dark text in every row.
    for (std::size_t i = 0; i < layout.legendRows.size(); ++i) {
        SCOPED_TRACE(i);
        // Rows start 3 pixels below the top of the box and follow at legendRowHeight, so row 2
        // begins at top + 3 + 2 * legendRowHeight. The border columns are left out because isDark
        // would count their black pixels as text.
        const QRect row(box.left() + 1,
                        box.top() + 3 + static_cast<int>(i) * layout.legendRowHeight,
                        box.width() - 2, layout.legendRowHeight);
        EXPECT_GE(countPixels(image, row, exactly(kGreen)), 10);
        EXPECT_GT(countPixels(image, row, isDark), 10);
    }

    // Green line pixels inside the plot frame, across its width; outside it only the markers.
    const QRect line = pixelBounds(image, plot, exactly(kGreen));
    // The axis ranges are the extremes of the data, so the curve must touch all four edges: it
    // rises from 0.111 at -6 V in one corner to 0.325 at 0 V in the opposite one.
    EXPECT_EQ(line.left(), plot.left());
    EXPECT_EQ(line.right(), plot.right());
    EXPECT_EQ(line.top(), plot.top());
    EXPECT_EQ(line.bottom(), plot.bottom());
    // Equal counts mean that the green outside the plot is all within the legend box, so the line
    // does not spill over the frame.
    EXPECT_EQ(countOutside(image, plot, kGreen), countPixels(image, box, exactly(kGreen)));
}

// Values of this size are shown with up to 15 significant digits and an exponent without a plus
// sign, both in the legend and on the axis.
TEST_F(ChartsTest, InverseSquareValuesAppearAsNumberText) {
    EXPECT_TRUE(sweepInto(chart2, SweepKind::InverseSquare, workedExample()).empty());
    const ChartLayout layout = chart2.Layout();
    const QImage image = grabImage(chart2);

    EXPECT_EQ(texts(layout.legendRows),
              (std::vector<std::string>{"8.05730711340567E24 ", "6.87240900849307E24 ",
                                        "5.68751090358047E24 ", "4.50261279866788E24 ",
                                        "3.31771469375528E24 ", "2.13281658884268E24 ",
                                        "9.47918483930079E23 "}));
    // The values run from about 0.95E24 to 8.06E24, and the multiples of 2E24 inside that range
    // are these four. The ends themselves get no label.
    EXPECT_EQ(texts(layout.leftLabels), (std::vector<std::string>{"2E24", "4E24", "6E24", "8E24"}));
    EXPECT_EQ(countOutside(image, layout.plot, kRed),
              countPixels(image, layout.legend, exactly(kRed)));
    // A line without gaps from edge to edge colours at least one pixel in each column, hence at
    // least as many pixels as the plot is wide.
    EXPECT_GE(countPixels(image, layout.plot, exactly(kRed)), layout.plot.width());
}

// The sweep runs from -6 V to 2 V, and the voltages 1 and 2 fail. A failing voltage still adds a
// point, with NaN as its value.
TEST_F(ChartsTest, NaNPointsBreakTheLineAndReadNANInTheLegend) {
    const auto errors = sweepInto(chart2, SweepKind::InverseSquare, beyondDiffusionPotential());
    // One message for each failing voltage; the sweep goes on after the first.
    EXPECT_EQ(errors, (std::vector<std::string>{"sqrt: DOMAIN error", "sqrt: DOMAIN error"}));
    ASSERT_EQ(chart2.Series(0)->Count(), 9);
    const ChartLayout layout = chart2.Layout();
    const QImage image = grabImage(chart2);

    // The bottom axis keeps every swept voltage; the left axis only the numbers.
    EXPECT_EQ(layout.ranges.bottom, (AxisRange{-6, 2}));
    // The values fall as the voltage rises, so the largest is at index 0 (-6 V) and the smallest
    // at index 6 (0 V), the last point that is a number. Indices 7 and 8 are NaN and must not
    // affect the range.
    EXPECT_EQ(layout.ranges.left.max, chart2.Series(0)->YValue(0));
    EXPECT_EQ(layout.ranges.left.min, chart2.Series(0)->YValue(6));
    EXPECT_EQ(texts(layout.bottomLabels),
              (std::vector<std::string>{"-6", "-5", "-4", "-3", "-2", "-1", "0", "1", "2"}));
    ASSERT_EQ(layout.legendRows.size(), 9u);
    EXPECT_EQ(layout.legendRows[7].toStdString(), "NAN ");
    EXPECT_EQ(layout.legendRows[8].toStdString(), "NAN ");

    // The line ends at 0 V: nothing leads to the NaN points.
    const QRect line = pixelBounds(image, layout.plot, exactly(kRed));
    EXPECT_EQ(line.left(), layout.plot.left());
    // Label 6 is the "0" of the bottom axis, so the last red column is that of the last valid
    // point.
    EXPECT_EQ(line.right(), layout.bottomLabels[6].position);
}

TEST_F(ChartsTest, OnePointSitsInTheMiddleWithNoLine) {
    // This local hides the texts() helpers for the rest of the test, which is why the labels are
    // read one at a time below.
    FieldTexts texts = workedExample();
    // The end now equals the start, so the sweep yields a single point and both axis ranges have
    // zero width. Such a range has to be centred, since scaling by its width would divide by zero.
    texts[kEnd] = "-6";
    sweepInto(chart1, SweepKind::Capacitance, texts);
    const ChartLayout layout = chart1.Layout();
    const QImage image = grabImage(chart1);

    ASSERT_EQ(layout.legendRows.size(), 1u);
    EXPECT_EQ(layout.legendRows[0].toStdString(), "0.111 ");
    ASSERT_EQ(layout.bottomLabels.size(), 1u);
    EXPECT_EQ(layout.bottomLabels[0].text.toStdString(), "-6");
    ASSERT_EQ(layout.leftLabels.size(), 1u);
    EXPECT_EQ(layout.leftLabels[0].text.toStdString(), "0.111");
    EXPECT_NEAR(layout.bottomLabels[0].position, layout.plot.center().x(), 1);
    EXPECT_NEAR(layout.leftLabels[0].position, layout.plot.center().y(), 1);
    // A line needs two points, so a single one leaves no green in the plot, although its value is
    // listed in the legend.
    EXPECT_EQ(countPixels(image, layout.plot, exactly(kGreen)), 0);
}

// From -6 V to 100 V in steps of 1 V makes 107 points, more than the legend has room for.
TEST_F(ChartsTest, LegendListsOnlyTheRowsThatFitFromTheLowestVoltage) {
    FieldTexts texts = workedExample();
    // Raised far above the end of the sweep, so that none of the 107 voltages goes beyond it and
    // turns into NaN.
    texts[kDiffusionPotential] = "200";
    texts[kEnd] = "100";
    sweepInto(chart1, SweepKind::Capacitance, texts);
    ASSERT_EQ(chart1.Series(0)->Count(), 107);
    const ChartLayout layout = chart1.Layout();
    // The image is not examined; the call makes the chart paint itself with a shortened legend.
    grabImage(chart1);

    const std::size_t rows = layout.legendRows.size();
    ASSERT_GT(rows, 5u);
    ASSERT_LT(rows, 107u);
    // At most three decimals are shown and trailing zeros are dropped: 0.0202 becomes 0.020 and
    // then 0.02.
    EXPECT_EQ(layout.legendRows[0].toStdString(), "0.02 ");  // -6 V: 0.0202 pF
    // The box with its shadow ends within the chart area, and one more row would not.
    EXPECT_LE(layout.legend.bottom() + 3, layout.chartArea.bottom());
    EXPECT_GT(layout.legend.bottom() + 3 + layout.legendRowHeight, layout.chartArea.bottom());
    // The axes still take in every point.
    EXPECT_EQ(layout.ranges.bottom, (AxisRange{-6, 100}));
}

// The decimal separator comes first and the thousands separator second, the reverse of English
// usage here: "1.114,051" is 1114.051 and "1.500" is fifteen hundred. The larger contact area is
// what brings the values above a thousand, so that a thousands separator appears at all.
TEST_F(ChartsTest, LocaleSeparatorsReachLegendAndLabels) {
    chart1.SetNumberSeparators(",", ".");
    FieldTexts texts = workedExample();
    texts[kContactArea] = "10000";
    sweepInto(chart1, SweepKind::Capacitance, texts);
    const ChartLayout layout = chart1.Layout();
    EXPECT_EQ(layout.legendRows[0].toStdString(), "1.114,051 ");
    EXPECT_EQ(layout.leftLabels.front().text.toStdString(), "1.500");
}

TEST_F(ChartsTest, HeldZoomSurvivesANewSweepUntilUndone) {
    sweepInto(chart1, SweepKind::Capacitance, workedExample());
    const ChartLayout before = chart1.Layout();
    // The expected ranges are worked out from the maps of the unzoomed layout. They must be taken
    // before the drag, because the same pixels stand for other values afterwards.
    const PlotRanges held =
        zoomedRanges(before.BottomMap(), before.LeftMap(), before.plot.left() + 40,
                     before.plot.top() + 10, before.plot.left() + 160, before.plot.bottom() - 10);
    // Zoom through the mouse, as a user would.
    QTest::mousePress(&chart1, Qt::LeftButton, {},
                      QPoint(before.plot.left() + 40, before.plot.top() + 10));
    // The move passes through a point that is not the final corner. The held ranges match only if
    // the position of the release, not of the last move, sets the second corner.
    QTest::mouseMove(&chart1, QPoint(before.plot.left() + 100, before.plot.top() + 50));
    QTest::mouseRelease(&chart1, Qt::LeftButton, {},
                        QPoint(before.plot.left() + 160, before.plot.bottom() - 10));
    ASSERT_TRUE(chart1.IsZoomed());
    ASSERT_EQ(chart1.AxisRanges(), held);

    // The new sweep reaches down to -20 V, well beyond the old range, so ranges that followed the
    // data would show up as a difference from `held`.
    FieldTexts texts = workedExample();
    texts[kStart] = "-20";
    texts[kEnd] = "0";
    sweepInto(chart1, SweepKind::Capacitance, texts);
    EXPECT_EQ(chart1.AxisRanges(), held);
    const ChartLayout zoomed = chart1.Layout();
    const QImage image = grabImage(chart1);
    EXPECT_EQ(zoomed.ranges, held);
    // The new curve is drawn against the held ranges, clipped to the frame.
    EXPECT_GT(countPixels(image, zoomed.plot, exactly(kGreen)), 0);
    // Much of the new curve lies outside the held ranges. Any part painted beyond the frame would
    // make the left count exceed the green of the legend.
    EXPECT_EQ(countOutside(image, zoomed.plot, kGreen),
              countPixels(image, zoomed.legend, exactly(kGreen)));
    for (const AxisLabel& label : zoomed.bottomLabels) {
        EXPECT_GE(label.value, held.bottom.min);
        EXPECT_LE(label.value, held.bottom.max);
    }

    chart1.UndoZoom();
    EXPECT_FALSE(chart1.IsZoomed());
    // Undoing the zoom leads to the range of the points now in the series, -20 to 0, not back to
    // the -6 to 0 that was in force when the zoom was made.
    EXPECT_EQ(chart1.AxisRanges().bottom, (AxisRange{-20, 0}));
}

// Lays out both charts with very long or very close label numbers and requires each label's
// rectangle to stay within the chart area.
TEST(ChartPaint, EveryLabelLiesWholeInsideTheChartAtExtremeRanges) {
    // The range from -largest to largest is wider than a double can hold: max - min overflows to
    // infinity, so the layout has to cope without that difference.
    const double largest = std::numeric_limits<double>::max();
    struct Case {
        const char* name;
        AxisRange bottom;
        AxisRange left;
        bool endsLabelled;  // min and max carry labels on both axes, when held
    } const cases[] = {
        {"ten volts at minus ten billion, zero capacitance", {-1e10, -9999999990}, {0, 0}, true},
        {"ten volts at plus ten billion", {9999999990, 1e10}, {-1e10, -9999999990}, true},
        {"the largest sweep start", {-9007199254740991, -9007199254740981}, {0.1, 0.3}, false},
        {"the whole double range", {-largest, largest}, {-largest, largest}, false},
        {"negative near the double limit", {-largest, -1e308}, {-largest, -1e308}, false},
        {"just below the number text switch",
         {-999999999999999872, 0},
         {-999999999999999872, 0},
         false},
        {"three decimals", {-1234567.891, -1234565.123}, {-9876543.219, -9876541.5}, false},
        {"tiny", {-1e-300, 1e-300}, {-1e-300, 1e-300}, false},
        {"huge offset, one value", {-1e15, -1e15}, {-1e307, -1e307}, false},
    };
    for (const auto setUp : {setUpCapacitanceChart, setUpInverseSquareChart}) {
        TChart chart;
        setUp(chart);
        // The two charts differ in height, so each set-up function is paired with its own size.
        // The layout is given this size directly and no widget is resized.
        const QSize size = setUp == setUpCapacitanceChart ? QSize(393, 177) : QSize(393, 169);
        TChartSeries& series = *chart.Series(0);
        for (const Case& c : cases) {
            // One series serves all cases in turn, so the points of the previous case have to go
            // first.
            series.ClearPoints();
            series.AddPoint(c.bottom.min, c.left.min);
            series.AddPoint(c.bottom.max, c.left.max);
            // With the points' legend, and as a held range over points that are not there.
            const TChartSeries* const legends[] = {&series, nullptr};
            for (const TChartSeries* shown : legends) {
                SCOPED_TRACE(std::string(c.name) + (shown ? " with its legend" : " held"));
                std::vector<const TChartSeries*> drawn;
                if (shown)
                    drawn.push_back(shown);
                // Passing the ranges explicitly lets the held case lay out axes with no series at
                // all, as when a zoom stays in force over points that are gone.
                const ChartLayout layout =
                    layOutChart({size, chart.Settings(), drawn, {c.bottom, c.left}, ".", ","});
                // Inside the margins, where the panel's bevel cannot cover a text either.
                for (const auto* labels : {&layout.bottomLabels, &layout.leftLabels}) {
                    for (const AxisLabel& label : *labels) {
                        SCOPED_TRACE(label.text.toStdString());
                        EXPECT_FALSE(label.rect.isEmpty());
                        // QRect::contains without its second argument accepts a label that touches
                        // the edge of the area.
                        EXPECT_TRUE(layout.chartArea.contains(label.rect))
                            << label.rect.left() << ".." << label.rect.right() << ", "
                            << label.rect.top() << ".." << label.rect.bottom();
                    }
                }
                // End labels are required only without the legend, since the legend takes width
                // from the plot.
                if (c.endsLabelled && !shown) {
                    // Calling front() or back() on an empty vector is undefined, so the test must
                    // stop here if an axis has no labels.
                    ASSERT_FALSE(layout.bottomLabels.empty());
                    ASSERT_FALSE(layout.leftLabels.empty());
                    EXPECT_EQ(layout.bottomLabels.front().value, c.bottom.min);
                    EXPECT_EQ(layout.bottomLabels.back().value, c.bottom.max);
                    EXPECT_EQ(layout.leftLabels.front().value, c.left.min);
                    EXPECT_EQ(layout.leftLabels.back().value, c.left.max);
                }
            }
        }
    }
}

// Combines four sizes, down to no area at all, with seven sets of points. Getting through layout
// and painting is itself part of the check: a loop that never ends would hang the test.
TEST(ChartPaint, DegenerateSizesAndValuesPaintAndEnd) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double largest = std::numeric_limits<double>::max();
    // In the case at 1e20, neighbouring doubles are 16384 apart, so a span of 32768 contains just
    // three of them. A smaller step added to such a value can leave it unchanged, and a loop that
    // advances by it would not end.
    struct Points {
        const char* name;
        std::vector<std::pair<double, double>> points;
    } const seriesCases[] = {
        {"empty", {}},
        {"one point", {{-6, 0.25}}},
        {"equal values", {{-6, 5}, {-5, 5}, {-4, 5}}},
        {"only NaN", {{1, nan}, {2, nan}}},
        {"the whole double range", {{-largest, -largest}, {largest, largest}}},
        {"huge offset, tiny span", {{1e20, 1e20}, {1e20 + 32768, 1e20 + 32768}}},
        {"tiny values", {{0, 1e-300}, {1e-300, 2e-300}}},
    };
    for (const QSize size : {QSize(0, 0), QSize(1, 1), QSize(30, 20), QSize(393, 177)}) {
        for (const Points& c : seriesCases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(size.width()));
            TChart chart;
            setUpCapacitanceChart(chart);
            chart.resize(size);
            for (const auto& [x, y] : c.points)
                chart.Series(0)->AddPoint(x, y);
            const ChartLayout layout = chart.Layout();
            const QImage image = chart.grab().toImage();
            // The grabbed image is measured in device pixels, so this equality assumes a device
            // pixel ratio of 1.
            EXPECT_EQ(image.size(), size);
            // Labels stay few, on the axis, and have text.
            for (const auto* labels : {&layout.leftLabels, &layout.bottomLabels}) {
                // A generous ceiling that catches label steps far too small for the range, not an
                // exact count.
                EXPECT_LE(labels->size(), 40u);
                for (const AxisLabel& label : *labels) {
                    EXPECT_FALSE(label.text.isEmpty());
                    // Left labels are placed by y and bottom labels by x. The loop treats both
                    // alike, so the bounds are the smaller of the two starts and the larger of the
                    // two ends.
                    EXPECT_GE(label.position, std::min(layout.plot.left(), layout.plot.top()));
                    EXPECT_LE(label.position, std::max(layout.plot.right(), layout.plot.bottom()));
                }
            }
            // One series lists at most one row per point, and fewer where the height runs out.
            // With no points the legend must have no rows.
            EXPECT_LE(layout.legendRows.size(), c.points.size());
        }
    }
}

}  // namespace
}  // namespace junction
