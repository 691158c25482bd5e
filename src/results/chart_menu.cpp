#include "results/chart_menu.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>

#include "platform/application.h"
#include "platform/chart/chart_image.h"
#include "results/chart_data.h"

namespace junction {

namespace {

std::string chartData(const TChart& chart, char separator) {
    const TChartSeries* series = chart.Series(0);
    const TChartSettings& settings = chart.Settings();
    return chartDataTable(series->XValues(), series->YValues(), settings.dataXTitle,
                          settings.dataYTitle, separator);
}

bool hasPoints(const TChart& chart) {
    return chart.SeriesCount() > 0 && chart.Series(0)->Count() > 0;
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
    const bool svgChosen = answer.filter == 1;
    const QString path = withSuffix(answer.path, svgChosen ? "svg" : "png");
    const ChartImageFormat format = chartImageFormatOf(path).value_or(
        svgChosen ? ChartImageFormat::Svg : ChartImageFormat::Png);
    saveChartImage(chart, path, format, 2 * chart.devicePixelRatioF());
}

void copyChartData(const TChart& chart) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(chartData(chart, '\t')));
}

void saveChartDataAs(const TChart& chart) {
    const SaveFileAnswer answer =
        askSaveFileName(chart, "データを保存", "csv", {QStringLiteral("CSV (*.csv)")});
    if (answer.path.isEmpty())
        return;
    const std::string csv = chartData(chart, ',');
    saveFileContents(withSuffix(answer.path, "csv"),
                     QByteArray(csv.data(), static_cast<qsizetype>(csv.size())));
}

void installChartMenu(TChart& chart) {
    chart.SetOnContextMenu([&chart](const QPoint& at) {
        QMenu menu(&chart);
        QAction* copyImage = menu.addAction(QStringLiteral("画像をコピー"));
        QAction* saveImage = menu.addAction(QStringLiteral("画像を保存…"));
        menu.addSeparator();
        QAction* copyData = menu.addAction(QStringLiteral("データをコピー"));
        QAction* saveData = menu.addAction(QStringLiteral("データを保存…"));
        copyData->setEnabled(hasPoints(chart));
        saveData->setEnabled(hasPoints(chart));
        // The chosen action runs after the menu has closed, inside the guard of the click.
        const QAction* chosen = menu.exec(at);
        if (chosen == copyImage)
            copyChartImage(chart);
        else if (chosen == saveImage)
            saveChartImageAs(chart);
        else if (chosen == copyData)
            copyChartData(chart);
        else if (chosen == saveData)
            saveChartDataAs(chart);
    });
}

}  // namespace junction
