#include "platform/chart/chart_image.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontInfo>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <algorithm>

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

QSize sideBySide(const std::vector<const TChart*>& charts) {
    QSize size(0, 0);
    for (const TChart* chart : charts)
        size = QSize(size.width() + chart->width(), std::max(size.height(), chart->height()));
    return size;
}

// Each chart at its place, left to right; vector devices get the faces the layout measured.
void renderSideBySide(QPainter& painter, const std::vector<const TChart*>& charts, bool vector) {
    int left = 0;
    for (const TChart* chart : charts) {
        painter.save();
        painter.translate(left, 0);
        TChartSettings settings = chart->Settings();
        if (vector) {
            settings.titleFont = drawnFont(settings.titleFont);
            settings.textFont = drawnFont(settings.textFont);
        }
        chart->Render(painter, settings);
        painter.restore();
        left += chart->width();
    }
}

}  // namespace

std::optional<ChartImageFormat> chartImageFormatOf(const QString& path, bool pdf) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return ChartImageFormat::Png;
    if (suffix == QLatin1String("svg"))
        return ChartImageFormat::Svg;
    if (pdf && suffix == QLatin1String("pdf"))
        return ChartImageFormat::Pdf;
    return std::nullopt;
}

QByteArray chartSvg(const TChart& chart) {
    return chartsDocument({&chart}, ChartImageFormat::Svg, 1);
}

QByteArray chartsDocument(const std::vector<const TChart*>& charts, ChartImageFormat format,
                          qreal pngScale) {
    const QSize size = sideBySide(charts);
    if (charts.empty() || size.isEmpty())
        return {};
    const TChart& first = *charts.front();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (format == ChartImageFormat::Svg) {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        // At the resolution the chart is drawn at on the screen, an SVG shows as large as the
        // chart and as its PNG, and the fonts keep their pixel sizes (at Qt's default 72 dpi a
        // 12-pixel font would be written 9 units high).
        generator.setResolution(first.logicalDpiX());
        generator.setTitle(QString::fromStdString(first.Settings().title));
        QPainter painter(&generator);
        renderSideBySide(painter, charts, true);
    } else if (format == ChartImageFormat::Pdf) {
        QPdfWriter pdf(&buffer);
        // One page of the charts' size: a pixel is a 96th of an inch, as on a screen.
        constexpr qreal kPixelsPerInch = 96;
        pdf.setResolution(static_cast<int>(kPixelsPerInch));
        pdf.setPageSize(QPageSize(QSizeF(size) * 72.0 / kPixelsPerInch, QPageSize::Point, {},
                                  QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setTitle(QString::fromStdString(first.Settings().title));
        pdf.setCreator(QStringLiteral("Junction"));
        QPainter painter(&pdf);
        renderSideBySide(painter, charts, true);
    } else {
        QImage image((QSizeF(size) * pngScale).toSize(), QImage::Format_RGB32);
        image.setDevicePixelRatio(pngScale);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            renderSideBySide(painter, charts, false);
        }
        image.save(&buffer, "PNG");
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

void saveChartsImage(const std::vector<const TChart*>& charts, const QString& path,
                     ChartImageFormat format, qreal pngScale) {
    const QByteArray contents = chartsDocument(charts, format, pngScale);
    if (contents.isEmpty())
        throwCannotWrite(path, format == ChartImageFormat::Png   ? QStringLiteral("PNG")
                               : format == ChartImageFormat::Svg ? QStringLiteral("SVG")
                                                                 : QStringLiteral("PDF"));
    saveFileContents(path, contents);
}

void saveChartImage(const TChart& chart, const QString& path, ChartImageFormat format,
                    qreal pngScale) {
    saveChartsImage({&chart}, path, format, pngScale);
}

}  // namespace junction
