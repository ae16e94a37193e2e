#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <optional>

class DepthChart;
class QPainter;
class QRectF;
class QSizeF;

// The chart as a picture file, at any size: PNG, SVG or JPEG.
namespace ChartExport {

// The sizes a picture may be given, in pixels, each way.
inline constexpr int MinimumSide = 16;
inline constexpr int MaximumSide = 8000;

enum class ImageFormat { Png, Svg, Jpeg };

// Draws the chart laid out at `layoutSize` and scaled into `target` of the painter, as vectors
// where the painter keeps them, without what shows on the screen only. The chart itself keeps
// its size.
void renderChart(const DepthChart &chart, QPainter &painter, const QRectF &target, QSizeF layoutSize);

// What a picture's name says it is, in any case: an SVG drawing for ".svg", a JPEG image for
// ".jpg" and ".jpeg", a PNG image for ".png"; nullopt for any other suffix. A name without a
// suffix (standard output, a device) is a PNG image.
std::optional<ImageFormat> formatOfName(const QString &path);
// As formatOfName(), with a PNG image for any other suffix too.
ImageFormat formatOf(const QString &path);
// The suffixes formatOfName() knows, as a usage message names them.
inline constexpr auto PictureSuffixes = ".png, .svg, .jpg or .jpeg";

// The file's bytes of the chart drawn at `size` pixels in the given format, shown or not; nullopt
// for no chart or a size out of range.
std::optional<QByteArray> chartImage(const DepthChart *chart, QSize size, ImageFormat format);

// Draws the chart into `path`, whole or not at all. False when it cannot be drawn or the file
// cannot be written.
bool saveChartImage(const DepthChart *chart, const QString &path, QSize size, ImageFormat format);
bool saveChartImage(const DepthChart *chart, const QString &path, QSize size);

} // namespace ChartExport
