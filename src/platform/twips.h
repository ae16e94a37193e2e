#pragma once

#include "common/twips.h"

#include <QRect>

// Places and sizes in twips shown at the screen's logical DPI.
namespace Twips {
double pixelsPerTwip();
int toPixels(double twips);
QRect toPixels(int left, int top, int width, int height);
} // namespace Twips
