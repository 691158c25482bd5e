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

}  // namespace junction
