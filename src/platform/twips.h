#pragma once

#include <QRect>

// Places and sizes are given in twips (1/1440 inch) and shown at the screen's logical DPI:
// 15 twips a pixel at 96 DPI.
namespace Twips {
double pixelsPerTwip();
int toPixels(double twips);
QRect toPixels(int left, int top, int width, int height);
} // namespace Twips
