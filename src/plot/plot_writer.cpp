// The chart module of the command-line programs: draws a chart into a PNG or SVG file with the
// window's own chart code. Loaded on demand, so that a run without a plot never loads Qt.
#include <QApplication>
#include <QByteArray>
#include <QLocale>
#include <QtGlobal>
#include <memory>

#include "analysis/analysis.h"
#include "analysis/report/report_text.h"
#include "analysis_window/analysis_charts.h"
#include "analysis_window/analysis_job.h"
#include "analysis_window/measured_points.h"
#include "platform/chart/chart_image.h"
#include "platform/exceptions.h"
#include "platform/locale_settings.h"
#include "plot/plot_request.h"
#include "results/characteristic_charts.h"

namespace junction {

namespace {

// Each chart's set-up and its size when the command line names none: the window's chart
// sizes, and room for the legend of series in the Mott-Schottky plot.
struct ChartKind {
    TChartSeries* (*setUp)(TChart&);
    QSize defaultSize;
};

ChartKind chartKind(PlotChart chart) {
    switch (chart) {
        case PlotChart::InverseSquare:
            return {[](TChart& c) -> TChartSeries* { return setUpInverseSquareChart(c); },
                    {393, 169}};
        case PlotChart::MottSchottky:
            return {setUpMottSchottkyChart, {480, 300}};
        case PlotChart::Capacitance:
            break;
    }
    return {[](TChart& c) -> TChartSeries* { return setUpCapacitanceChart(c); }, {393, 177}};
}

// Qt's own notes on stderr would mix with the program's output; failures come back as errors.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg)
        qt_message_output(type, {}, message);
}

void addPoints(TChartSeries& series, const std::vector<double>& x, const std::vector<double>& y) {
    for (std::size_t i = 0; i < x.size() && i < y.size(); ++i)
        series.AddPoint(x[i], y[i]);
}

// The analysis window's charts of a report, filled as the window fills them after a run: each
// group's points and exact fit, the fit range as the band.
void drawMeasured(const PlotRequest& request, const QString& path, ChartImageFormat format) {
    const analysis::AnalysisReport& report = *request.report;
    AnalysisCharts charts;
    std::vector<std::string> titles;
    std::vector<CurvePoints> points;
    std::vector<std::optional<DrawnFit>> fits;
    for (const analysis::GroupResult& group : report.groups) {
        titles.push_back(report.grouped ? analysis::groupLabel(report.input, group.key)
                                        : std::string());
        if (!group.analysis) {
            points.emplace_back();
            fits.emplace_back();
            continue;
        }
        // The report outlives the charts: the points refer to it without owning it.
        points.push_back(analysedPoints(
            std::shared_ptr<const analysis::Analysis>(std::shared_ptr<void>(), &*group.analysis)));
        fits.push_back(DrawnFit{group.analysis->fit, group.analysis->sample});
    }
    charts.ShowPoints(titles, std::move(points), true);
    for (const std::optional<DrawnFit>& fit : fits) {
        if (fit) {
            charts.ShowFits(fits, {fit->fit.voltageMin_V, fit->fit.voltageMax_V}, true);
            break;
        }
    }
    std::vector<TChart*> drawn;
    switch (request.measured) {
        case MeasuredChart::CapacitanceVoltage:
            drawn = {charts.Capacitance()};
            break;
        case MeasuredChart::Profile:
            drawn = {charts.Profile()};
            break;
        case MeasuredChart::All:
            drawn = {charts.Capacitance(), charts.MottSchottky(), charts.Profile()};
            break;
        case MeasuredChart::MottSchottky:
            drawn = {charts.MottSchottky()};
            break;
    }
    const bool all = drawn.size() > 1;
    const QSize total = request.width > 0 && request.height > 0
                            ? QSize(request.width, request.height)
                            : (all ? QSize(1440, 420) : QSize(480, 300));
    // The width shared out: the last chart takes what is left over.
    const int each = total.width() / static_cast<int>(drawn.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const int width =
            i + 1 < drawn.size() ? each : total.width() - each * static_cast<int>(drawn.size() - 1);
        drawn[i]->setMinimumSize(1, 1);
        drawn[i]->resize(width, total.height());
    }
    saveChartsImage(std::vector<const TChart*>(drawn.begin(), drawn.end()), path, format, 2.0);
}

void drawPlot(const PlotRequest& request) {
    const QString path = QString::fromStdString(request.path);
    const std::optional<ChartImageFormat> format = chartImageFormatOf(path, true);
    if (!format)
        throw Exception("'" + request.path + "': a plot is a .png, .svg or .pdf file");
    if (request.report) {
        drawMeasured(request, path, *format);
        return;
    }

    const ChartKind kind = chartKind(request.chart);
    TChart chart;
    chart.resize(request.width > 0 && request.height > 0 ? QSize(request.width, request.height)
                                                         : kind.defaultSize);
    TChartSeries* points = kind.setUp(chart);
    const NumberSeparators separators = numberSeparatorsOf(QLocale());
    chart.SetNumberSeparators(separators.decimal, separators.thousands);
    addPoints(*points, request.x, request.y);
    saveChartImage(chart, path, *format, 2.0);
}

}  // namespace

}  // namespace junction

extern "C" Q_DECL_EXPORT bool junctionWritePlot(const junction::PlotRequest* request,
                                                std::string* error) {
    try {
        qInstallMessageHandler(junction::quietMessages);
        // Files need no display: drawing runs on Qt's offscreen platform whatever the
        // environment names.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        int argc = 1;
        char name[] = "junction-plot";
        char* argv[] = {name, nullptr};
        QApplication application(argc, argv);
        junction::drawPlot(*request);
        return true;
    } catch (const std::exception& e) {
        *error = e.what();
    }
    return false;
}
