#pragma once

// Places and sizes are given in twips (1/1440 inch): 15 twips a pixel at 96 DPI, which is how a
// size is drawn where there is no screen to ask.
namespace Twips {
inline constexpr int PerPixelAt96Dpi = 1440 / 96;
// Pixels of a size at 96 DPI; halves round up.
constexpr int toPixelsAt96Dpi(int twips)
{
    return (2 * twips + PerPixelAt96Dpi) / (2 * PerPixelAt96Dpi);
}
} // namespace Twips
