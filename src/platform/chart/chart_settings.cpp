/*
 * Builds the fonts and settings a chart starts from. scientificChartSettings begins with a default
 * TChartSettings, whose fonts already come from chartFont, and overwrites what the scientific
 * style changes, so the other fields keep their header defaults.
 */
#include "platform/chart/chart_settings.h"

#include <QStringList>

namespace junction {

QFont chartFont() {
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho")});
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

QFont scientificChartFont() {
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("ＭＳ Ｐゴシック"),
                      QStringLiteral("IPAPGothic")});
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

TChartSettings scientificChartSettings() {
    TChartSettings settings;
    settings.style = ChartStyle::Scientific;
    settings.textFont = scientificChartFont();
    settings.titleFont = scientificChartFont();
    // Set after the font is assigned, which would otherwise reset it to 12; textFont is a separate
    // object and stays at 12.
    settings.titleFont.setPixelSize(13);
    settings.titleColor = Qt::black;
    settings.legendShadowSize = 0;
    settings.axisLineWidth = 1;
    settings.tickLength = 4;
    settings.minorTickLength = 2;
    return settings;
}

}  // namespace junction
