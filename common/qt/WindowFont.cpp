/*
 * Picks the windows' Japanese font from a fixed list of preferred families.
 */
#include "common/qt/WindowFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace common {

QFont JapaneseWindowFont() {
    const QStringList preferred = {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                                   QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック"),
                                   QStringLiteral("Noto Sans CJK JP")};
    const QStringList installed = QFontDatabase::families();
    QFont font;
    // With none of the families installed, the whole list stays as the font's fallback order.
    font.setFamilies(preferred);
    for (const QString& family : preferred) {
        if (installed.contains(family)) {
            // Narrowed to the first preferred family found installed, which Qt can then use
            // without searching for a substitute.
            font.setFamilies({family});
            break;
        }
    }
    font.setPixelSize(12);
    return font;
}

}  // namespace common
