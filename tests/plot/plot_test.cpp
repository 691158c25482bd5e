// The command line's plots: junction-sweep --plot draws the window's chart into PNG or SVG with
// no display, and still writes it after an error.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>
#include <string>
#include <vector>

#include "junction/junction_parameters.h"
#include "support/fixtures.h"
#include "support/program_run.h"
#include "support/svg_document.h"
#include "support/worked_example.h"

namespace junction {
namespace {

using testing::ProgramRun;
using testing::readFile;
using testing::tempPath;

// Without a display or a chosen platform, as in a script on a server.
ProgramRun runHeadless(std::vector<std::string> options, const char* sweep,
                       const FieldTexts& texts) {
    // The options come first, then the sweep's name, then its field texts. The vector is taken by
    // value, so appending leaves the caller's list alone.
    options.push_back(sweep);
    options.insert(options.end(), texts.begin(), texts.end());
    return testing::runProgram(
        "junction-sweep", options,
        {.stdinPath = "/dev/null", .unset = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}});
}

// The columns of the image that hold a pixel of exactly this colour.
int columnsHolding(const QImage& image, QColor colour) {
    // Columns are counted rather than pixels, so the result measures how far a curve reaches
    // across the image and not how thick it is. The mask drops the alpha byte, and blended edge
    // pixels do not match.
    int columns = 0;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour.rgb() & 0xFFFFFF)) {
                ++columns;
                break;
            }
        }
    }
    return columns;
}

// Pixels of the title's blue (antialiased) in the top band of the image.
int bluePixelsOnTop(const QImage& image) {
    // The limits on red and green keep out the white background and greys, while blue partly
    // blended with white at the edges of the letters still counts.
    int count = 0;
    for (int y = 0; y < image.height() / 6; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            count += qBlue(p) > 180 && qRed(p) < 170 && qGreen(p) < 170 ? 1 : 0;
        }
    return count;
}

// The image has two pixels for each unit of the chart's size: --size 300x200 gives 600 by 400.
TEST(SweepPlot, PngHoldsTheCurveInTheSeriesColourAndTheTitle) {
    const struct {
        const char* sweep;
        std::vector<std::string> size;
        QSize pixels;
        QColor colour;
    } cases[] = {
        {"cv", {}, {786, 354}, QColor(0, 128, 0)},
        {"inverse", {}, {786, 338}, QColor(255, 0, 0)},
        {"cv", {"--size", "300x200"}, {600, 400}, QColor(0, 128, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sweep);
        const std::string path = tempPath("chart.png");
        std::vector<std::string> options = {"--plot", path};
        options.insert(options.end(), c.size.begin(), c.size.end());
        const ProgramRun run = runHeadless(options, c.sweep, testing::workedExample());
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        // Only the length of the printed lines is compared, chosen by the first letter of the
        // sweep. The extra one is the newline after the last line, which the constants leave out.
        EXPECT_EQ(run.out.size(), c.sweep[0] == 'c'
                                      ? std::string(testing::kWorkedCapacitanceLines).size() + 1
                                      : std::string(testing::kWorkedInverseSquareLines).size() + 1);
        const QImage image(QString::fromStdString(path));
        // A null image has no pixels to count, so the checks below would say nothing about the
        // drawing.
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), c.pixels);
        // The line crosses the plot from side to side; the legend's markers alone take a few
        // columns.
        EXPECT_GT(columnsHolding(image, c.colour), image.width() / 3);
        EXPECT_GT(bluePixelsOnTop(image), 40);
    }
}

// Text must stay searchable and no embedded bitmap may appear, so the chart has to be drawn as
// vectors. The colour #008000 is the same green as QColor(0, 128, 0) in the PNG cases.
TEST(SweepPlot, SvgKeepsTheTitleAsTextAndTheCurveAsOnePath) {
    const std::string path = tempPath("chart.svg");
    const ProgramRun run = runHeadless({"--plot", path}, "cv", testing::workedExample());
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string svg = readFile(path);
    EXPECT_NE(testing::svgTexts(svg).find("容量-電圧特性"), std::string::npos);
    EXPECT_EQ(svg.find("<image"), std::string::npos);
    EXPECT_TRUE(testing::hasSvgLine(svg, "#008000", 7));
    // The window's chart size at the offscreen screen's 96 dpi: it shows as large as the chart in
    // the window and as the PNG at its scale of one.
    const testing::SvgSize size = testing::svgSize(svg);
    EXPECT_EQ(size.widthUnit, "mm");
    // The size is given in millimetres, 25.4 to the inch: 393 pixels at 96 dpi are about 103.98
    // mm. The tolerance of 0.05 pixel leaves room for rounding in the written length.
    EXPECT_NEAR(size.width / 25.4 * 96, 393, 0.05);
    EXPECT_NEAR(size.height / 25.4 * 96, 177, 0.05);
    EXPECT_EQ(size.viewBox, (std::vector<double>{0, 0, 393, 177}));
}

// The sweep fails with status 1 and both messages on the error stream, yet the file must still
// hold a line in the curve's colour.
TEST(SweepPlot, AfterAnErrorThePlotHoldsThePointsSoFar) {
    const std::string path = tempPath("error.svg");
    const ProgramRun run = runHeadless({"--plot", path}, "cv", testing::beyondDiffusionPotential());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "sqrt: DOMAIN error\n不正な浮動小数点数演算命令.\n");
    EXPECT_TRUE(testing::hasSvgLine(readFile(path), "#008000", 7));
}

// A plot that cannot be written must not cost the user the results: the full lines are still on
// standard output, and the failure shows in the status and the error stream.
TEST(SweepPlot, AnUnwritablePlotFailsWithTheReasonAfterTheLines) {
    const ProgramRun run =
        runHeadless({"--plot", "/nonexistent-folder/chart.png"}, "cv", testing::workedExample());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, std::string(testing::kWorkedCapacitanceLines) + "\n");
    // Only the program name and the quoted path are fixed here; the reason that follows is left
    // open.
    EXPECT_TRUE(run.err.starts_with("junction-sweep: '/nonexistent-folder/chart.png'")) << run.err;
}

TEST(SweepPlot, AChartWithoutPointsIsStillDrawn) {
    const std::string path = tempPath("empty.png");
    const ProgramRun run = runHeadless({"--plot", path}, "cv", testing::withField(kStart, "1"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    const QImage image(QString::fromStdString(path));
    ASSERT_FALSE(image.isNull());
    // Zero columns also rules out a legend marker in the series colour, while the title below must
    // still be there.
    EXPECT_EQ(columnsHolding(image, QColor(0, 128, 0)), 0);
    EXPECT_GT(bluePixelsOnTop(image), 40);
}

// A Mott-Schottky plot of the worked example's measured table: the points as marks in blue, the
// fitted line in red, the title as text.
TEST(AnalyzePlot, DrawsThePointsAndTheFittedLine) {
    const std::string table = std::string(JUNCTION_SOURCE_DIR) + "/examples/schottky_cv.txt";
    const std::vector<std::string> sample = {"--permittivity",     "11.7",      "--area",
                                             "0.785mm2",           "--columns", "Vbias,Cp",
                                             "--capacitance-unit", "pF"};
    // Each call copies the shared options, so the PNG and SVG runs differ in the plot path alone.
    // The table comes last, after all options.
    const auto analyze = [&](const std::string& plot) {
        std::vector<std::string> args = sample;
        args.insert(args.end(), {"--plot", plot, table});
        return testing::runProgram("junction-analyze", args,
                                   {.stdinPath = "/dev/null", .unset = {"DISPLAY"}});
    };
    const std::string png = tempPath("mott-schottky.png");
    const ProgramRun drawn = analyze(png);
    EXPECT_EQ(drawn.status, 0) << drawn.err;
    // The leading newline makes the match start a line, so the words inside another line do not
    // count.
    EXPECT_NE(drawn.out.find("\nfit range "), std::string::npos) << drawn.out;
    const QImage image(QString::fromStdString(png));
    ASSERT_EQ(image.size(), QSize(960, 600));
    // Blue marks and red line must each reach over more than 320 of the 960 columns, so a few
    // stray marks or a legend sample are not enough.
    EXPECT_GT(columnsHolding(image, QColor(0, 0, 255)), image.width() / 3);
    EXPECT_GT(columnsHolding(image, QColor(255, 0, 0)), image.width() / 3);

    const std::string svg = tempPath("mott-schottky.svg");
    EXPECT_EQ(analyze(svg).status, 0);
    const std::string text = readFile(svg);
    EXPECT_NE(testing::svgTexts(text).find("Mott-Schottky"), std::string::npos);
    EXPECT_TRUE(testing::hasSvgLine(text, "#ff0000", 2));
}

// With --group-by each group has its points and fitted line, named in the legend.
TEST(AnalyzePlot, DrawsOneSeriesPerGroupWithALegend) {
    // The legend writes numbers in short form: 10000 is spelled out, while 100000 appears as
    // 1e+05.
    const std::string table = testing::fixture("interleaved_frequencies.csv");
    const std::string svg = tempPath("groups.svg");
    const ProgramRun run = testing::runProgram(
        "junction-analyze", {"--permittivity", "11.9", "--area", "0.785mm2", "--columns", "V,Cp",
                             "--group-by", "Freq", "--plot", svg, table});
    // Without a successful run there is no plot to read, so the test ends here.
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string texts = testing::svgTexts(readFile(svg));
    for (const char* title : {"Freq=1000", "Freq=10000", "Freq=1e+05"})
        EXPECT_NE(texts.find(title), std::string::npos) << title << " in " << texts;
}

// --chart draws the analysis window's charts, one or the three side by side, in each format the
// file's extension names.
TEST(AnalyzePlot, EveryChartInEveryFormat) {
    const std::string table = testing::fixture("frequency_columns.csv");
    // The extra options go in before the table, which stays the last argument.
    const auto analyze = [&](const std::string& chart, const std::string& plot,
                             std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"--permittivity", "11.9", "--area", "1mm2",
                                         "--columns",      "V,*",  "--plot", plot,
                                         "--chart",        chart};
        args.insert(args.end(), more.begin(), more.end());
        args.push_back(table);
        return testing::runProgram("junction-analyze", args,
                                   {.stdinPath = "/dev/null", .unset = {"DISPLAY"}});
    };
    // Each head is the opening bytes of its format, so the check shows that the extension chose
    // the encoder and not merely the file's name.
    const struct {
        const char* extension;
        std::string head;
    } formats[] = {{"png", "\x89PNG\r\n\x1a\n"}, {"svg", "<?xml"}, {"pdf", "%PDF-"}};
    for (const auto& format : formats) {
        SCOPED_TRACE(format.extension);
        const std::string path = tempPath(std::string("all.") + format.extension);
        const ProgramRun run = analyze("all", path);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string contents = readFile(path);
        EXPECT_EQ(contents.substr(0, format.head.size()), format.head);
        if (std::string(format.extension) == "svg") {
            EXPECT_NE(contents.find("<svg"), std::string::npos);
            // The closing tag, like the end marker of the PDF below, shows that the file was
            // written to its end.
            EXPECT_NE(contents.find("</svg>"), std::string::npos);
            const std::string texts = testing::svgTexts(contents);
            for (const char* title : {"C-V", "Mott-Schottky", "N (cm⁻³)", "1/C² (F⁻²)"})
                EXPECT_NE(texts.find(title), std::string::npos) << title;
        }
        if (std::string(format.extension) == "pdf") {
            EXPECT_NE(contents.find("/MediaBox"), std::string::npos);
            EXPECT_NE(contents.rfind("%%EOF"), std::string::npos);
        }
    }
    // This is the image the loop's PNG turn wrote, so tempPath has to give the same path for the
    // same name within the test.
    const std::string png = tempPath("all.png");
    // With three charts side by side the width is 2880, three times the 960 of the plot drawn
    // without --chart.
    EXPECT_EQ(QImage(QString::fromStdString(png)).size(), QSize(2880, 840));
    for (const char* chart : {"cv", "ms", "profile"}) {
        SCOPED_TRACE(chart);
        const std::string one = tempPath(std::string(chart) + ".png");
        // As with the sweep's plots, --size counts half the pixels of the PNG: 400x250 becomes 800
        // by 500.
        ASSERT_EQ(analyze(chart, one, {"--size", "400x250"}).status, 0);
        EXPECT_EQ(QImage(QString::fromStdString(one)).size(), QSize(800, 500));
    }
}

// Input that cannot be analysed leaves neither a report nor a plot.
TEST(AnalyzePlot, BadInputWritesNoPlot) {
    // The table has a single point, and one point cannot determine a fitted line.
    const std::string path = tempPath("never.png");
    const std::string input = testing::writeTempFile("one-point.csv", "0,1e-12\n");
    const ProgramRun run = testing::runProgram(
        "junction-analyze", {"--permittivity", "11.7", "--area", "1mm2", "--plot", path, input});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // QImage is null both for a missing file and for one it cannot decode, so this holds as long
    // as no readable image is at the path.
    EXPECT_TRUE(QImage(QString::fromStdString(path)).isNull());
}

}  // namespace
}  // namespace junction
