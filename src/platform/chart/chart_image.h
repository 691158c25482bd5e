#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "platform/chart/tchart.h"

namespace junction {

enum class ChartImageFormat { Png, Svg, Pdf };

// The format a file name asks for by its extension (any case), if it names one: PNG or SVG, the
// formats the chart menu saves; with pdf, also PDF.
std::optional<ChartImageFormat> chartImageFormatOf(const QString& path, bool pdf = false);

// The chart as an SVG document: vector drawing, the texts as text, each run of the line as one
// path. Its size is the chart's, at the screen's logical resolution the chart is drawn at.
QByteArray chartSvg(const TChart& chart);

// Writes the chart to the file in one piece: a PNG drawn at pngScale times its size, or an SVG.
// Throws Exception with the reason when the file cannot be written; an existing file is then
// left as it was.
void saveChartImage(const TChart& chart, const QString& path, ChartImageFormat format,
                    qreal pngScale);

// Charts side by side, each at its own size, their tops aligned: as one PNG drawn at pngScale
// times their size, one SVG, or one PDF page (vector drawing and text) of their size.
QByteArray chartsDocument(const std::vector<const TChart*>& charts, ChartImageFormat format,
                          qreal pngScale);
// Writes that document to the file in one piece, with the same failure rule.
void saveChartsImage(const std::vector<const TChart*>& charts, const QString& path,
                     ChartImageFormat format, qreal pngScale);

// Writes bytes to the file in one piece, with the same failure rule.
void saveFileContents(const QString& path, const QByteArray& contents);

}  // namespace junction
