#pragma once

#include <QFont>

namespace Fonts {
// "Fixedsys" at 9 points where it is installed, else the system's fixed-pitch font at 9 points.
QFont fixedPitch();
} // namespace Fonts
