#pragma once

#include <QRect>

// Places and sizes are given in twips (1/1440 inch) and shown at the screen's logical DPI:
// 15 twips a pixel at 96 DPI.
namespace Twips {
inline constexpr int PerPixelAt96Dpi = 1440 / 96;
// Pixels of a size at 96 DPI, for what is drawn without a screen; halves round up.
constexpr int toPixelsAt96Dpi(int twips)
{
    return (2 * twips + PerPixelAt96Dpi) / (2 * PerPixelAt96Dpi);
}

double pixelsPerTwip();
int toPixels(double twips);
QRect toPixels(int left, int top, int width, int height);
} // namespace Twips
