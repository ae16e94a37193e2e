#include "platform/twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace Twips {

double pixelsPerTwip()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return (dpi > 0 ? dpi : 96.0) / 1440.0;
}

int toPixels(double twips)
{
    return int(std::lround(twips * pixelsPerTwip()));
}

QRect toPixels(int left, int top, int width, int height)
{
    const int x = toPixels(left);
    const int y = toPixels(top);
    // Right and bottom edges are rounded on their own, so that adjoining controls stay adjoining.
    return QRect(x, y, toPixels(left + width) - x, toPixels(top + height) - y);
}

} // namespace Twips
