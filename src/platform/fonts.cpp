/*
 * Picks a fixed-pitch font by looking for one family among those installed, with the system's own
 * as the fallback.
 */
#include "platform/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace Fonts {

QFont fixedPitch()
{
    QFont font(QStringLiteral("Fixedsys"), 9);
    if (!QFontDatabase::families().contains(font.family())) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSize(9);
    }
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

} // namespace Fonts
