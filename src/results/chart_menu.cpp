/*
 * Gives a chart a context menu for copying or saving its picture and its data. installChartMenu
 * registers a handler that builds the menu anew at each request and passes the chosen entry to the
 * copy and save functions, which can also be called directly. Both data functions get their text
 * from chartData, with tabs for the clipboard and commas for the file. The save functions first
 * ask for a file name and do nothing when the answer is empty.
 */
#include "results/chart_menu.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <algorithm>

#include "platform/application.h"
#include "platform/chart/chart_image.h"
#include "results/chart_data.h"

namespace junction {

namespace {

// Unless every series is asked for, only series 0 is written, so the chart must have one; the menu
// makes sure of that through hasPoints.
std::string chartData(const TChart& chart, ChartMenuData data, char separator) {
    const TChartSettings& settings = chart.Settings();
    if (data == ChartMenuData::EverySeries) {
        std::vector<DataSeries> all;
        for (int i = 0; i < chart.SeriesCount(); ++i) {
            const TChartSeries* series = chart.Series(i);
            all.push_back({series->Title(), series->XValues(), series->YValues()});
        }
        return seriesDataTable(all, settings.dataXTitle, settings.dataYTitle, separator);
    }
    const TChartSeries* series = chart.Series(0);
    return chartDataTable(series->XValues(), series->YValues(), settings.dataXTitle,
                          settings.dataYTitle, separator);
}

bool hasPoints(const TChart& chart, ChartMenuData data) {
    // The minimum keeps a chart without series from being asked for series 0.
    const int considered =
        data == ChartMenuData::EverySeries ? chart.SeriesCount() : std::min(chart.SeriesCount(), 1);
    for (int i = 0; i < considered; ++i)
        if (chart.Series(i)->Count() > 0)
            return true;
    return false;
}

// The chosen file name, with the filter's extension added when it has none.
QString withSuffix(const QString& path, const char* suffix) {
    return QFileInfo(path).suffix().isEmpty() ? path + QLatin1Char('.') + QLatin1String(suffix)
                                              : path;
}

SaveFileAnswer askSaveFileName(const TChart& chart, const char* caption, const char* suffix,
                               QStringList filters) {
    const QString suggested = QString::fromStdString(chart.Settings().exportName) +
                              QLatin1Char('.') + QLatin1String(suffix);
    return Application->Presenter().askSaveFileName(
        {QString::fromUtf8(caption), suggested, std::move(filters)});
}

}  // namespace

void copyChartImage(const TChart& chart) {
    QGuiApplication::clipboard()->setImage(chart.RenderImage(chart.devicePixelRatioF()));
}

void saveChartImageAs(const TChart& chart) {
    const SaveFileAnswer answer =
        askSaveFileName(chart, "画像を保存", "png",
                        {QStringLiteral("PNG 画像 (*.png)"), QStringLiteral("SVG 画像 (*.svg)")});
    if (answer.path.isEmpty())
        return;
    // The index follows the order of the filters passed above, 0 for PNG and 1 for SVG, so the two
    // have to change together.
    const bool svgChosen = answer.filter == 1;
    const QString path = withSuffix(answer.path, svgChosen ? "svg" : "png");
    // The extension of the final path decides the format, and the filter only when the extension
    // names none: plot.svg typed under the PNG filter is saved as SVG.
    const ChartImageFormat format = chartImageFormatOf(path).value_or(
        svgChosen ? ChartImageFormat::Svg : ChartImageFormat::Png);
    // Drawn at twice the screen's pixel ratio, so a ratio of 1.5 gives 3.
    saveChartImage(chart, path, format, 2 * chart.devicePixelRatioF());
}

void copyChartData(const TChart& chart, ChartMenuData data) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(chartData(chart, data, '\t')));
}

void saveChartDataAs(const TChart& chart, ChartMenuData data) {
    const SaveFileAnswer answer =
        askSaveFileName(chart, "データを保存", "csv", {QStringLiteral("CSV (*.csv)")});
    if (answer.path.isEmpty())
        return;
    const std::string csv = chartData(chart, data, ',');
    saveFileContents(withSuffix(answer.path, "csv"),
                     QByteArray(csv.data(), static_cast<qsizetype>(csv.size())));
}

void installChartMenu(TChart& chart) {
    installChartMenu(chart, {});
}

void installChartMenu(TChart& chart, ChartMenuOptions options) {
    // The handler holds the chart by reference, so the chart must outlive it; the options are
    // moved in, so the caller's need not.
    chart.SetOnContextMenu([&chart, options = std::move(options)](const QPoint& at) {
        QMenu menu(&chart);
        QAction* copyImage = menu.addAction(QStringLiteral("画像をコピー"));
        QAction* saveImage = menu.addAction(QStringLiteral("画像を保存…"));
        menu.addSeparator();
        QAction* copyData = menu.addAction(QStringLiteral("データをコピー"));
        QAction* saveData = menu.addAction(QStringLiteral("データを保存…"));
        // Checked at each opening, so the data entries follow the chart's current points.
        copyData->setEnabled(hasPoints(chart, options.data));
        saveData->setEnabled(hasPoints(chart, options.data));
        std::vector<QAction*> extras;
        if (!options.extraActions.empty())
            menu.addSeparator();
        for (const ChartMenuAction& extra : options.extraActions)
            extras.push_back(menu.addAction(extra.text));
        // The chosen action runs after the menu has closed, inside the guard of the click.
        const QAction* chosen = menu.exec(at);
        // A menu closed without a choice gives null, which matches no entry.
        if (chosen == copyImage)
            copyChartImage(chart);
        else if (chosen == saveImage)
            saveChartImageAs(chart);
        else if (chosen == copyData)
            copyChartData(chart, options.data);
        else if (chosen == saveData)
            saveChartDataAs(chart, options.data);
        // extras and extraActions run in parallel, so one index finds the callback; an entry
        // without one does nothing.
        for (std::size_t i = 0; i < extras.size(); ++i)
            if (chosen == extras[i] && options.extraActions[i].run)
                options.extraActions[i].run();
    });
}

}  // namespace junction
