#include "platform/chart/chart_image.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontInfo>
#include <QSaveFile>
#include <QSvgGenerator>

#include "platform/exceptions.h"

namespace junction {

namespace {

[[noreturn]] void throwCannotWrite(const QString& path, const QString& reason) {
    throw Exception("'" + path.toStdString() + "' に書き込めません: " + reason.toStdString());
}

// The face a font actually draws with. An SVG names one face per text, so it names the one the
// layout was measured with, not the first of the wished-for faces.
QFont drawnFont(const QFont& font) {
    QFont drawn(font);
    drawn.setFamilies({QFontInfo(font).family()});
    return drawn;
}

}  // namespace

std::optional<ChartImageFormat> chartImageFormatOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return ChartImageFormat::Png;
    if (suffix == QLatin1String("svg"))
        return ChartImageFormat::Svg;
    return std::nullopt;
}

QByteArray chartSvg(const TChart& chart) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(chart.size());
    generator.setViewBox(QRect(QPoint(0, 0), chart.size()));
    // At the resolution the chart is drawn at on the screen, an SVG shows as large as the chart
    // and as its PNG, and the fonts keep their pixel sizes (at Qt's default 72 dpi a 12-pixel
    // font would be written 9 units high).
    generator.setResolution(chart.logicalDpiX());
    generator.setTitle(QString::fromStdString(chart.Settings().title));
    TChartSettings settings = chart.Settings();
    settings.titleFont = drawnFont(settings.titleFont);
    settings.textFont = drawnFont(settings.textFont);
    {
        QPainter painter(&generator);
        chart.Render(painter, settings);
    }
    return buffer.data();
}

void saveFileContents(const QString& path, const QByteArray& contents) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throwCannotWrite(path, file.errorString());
    if (file.write(contents) != contents.size() || !file.commit())
        throwCannotWrite(path, file.errorString());
}

void saveChartImage(const TChart& chart, const QString& path, ChartImageFormat format,
                    qreal pngScale) {
    if (format == ChartImageFormat::Svg) {
        saveFileContents(path, chartSvg(chart));
        return;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!chart.RenderImage(pngScale).save(&buffer, "PNG"))
        throwCannotWrite(path, QStringLiteral("PNG"));
    saveFileContents(path, png);
}

}  // namespace junction
