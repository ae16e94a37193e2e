#pragma once

#include "common/twips.h"
#include "volume/chartplace.h"

#include <QSize>
#include <QString>

#include <optional>

// What a picture of the chart may be, as its file's name and its size say: what the command line
// checks before anything is drawn, and the drawing library draws by.
namespace ChartExport {

// The sizes a picture may be given, in pixels, each way.
inline constexpr int MinimumSide = 16;
inline constexpr int MaximumSide = 8000;
// The chart control's size in the chart window at 96 DPI.
inline constexpr QSize DefaultSize(Twips::toPixelsAt96Dpi(ChartPlace::Width),
                                   Twips::toPixelsAt96Dpi(ChartPlace::Height));

enum class ImageFormat { Png, Svg, Jpeg };

// What a picture's name says it is, in any case: an SVG drawing for ".svg", a JPEG image for
// ".jpg" and ".jpeg", a PNG image for ".png"; nullopt for any other suffix. A name without a
// suffix (standard output, a device) is a PNG image.
std::optional<ImageFormat> formatOfName(const QString &path);
// As formatOfName(), with a PNG image for any other suffix too.
ImageFormat formatOf(const QString &path);
// The suffixes formatOfName() knows, as a usage message names them.
inline constexpr auto PictureSuffixes = ".png, .svg, .jpg or .jpeg";

} // namespace ChartExport
