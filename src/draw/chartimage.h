#pragma once

#include "volume/chartpicture.h"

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

// Draws the chart laid out at `layoutSize` and scaled into `target` of the painter, as vectors
// where the painter keeps them, without what shows on the screen only. The chart itself keeps
// its size.
void renderChart(const DepthChart &chart, QPainter &painter, const QRectF &target, QSizeF layoutSize);

// The file's bytes of the chart drawn at `size` pixels in the given format, shown or not; nullopt
// for no chart or a size out of range.
std::optional<QByteArray> chartImage(const DepthChart *chart, QSize size, ImageFormat format);

// Draws the chart into `path`, whole or not at all. False when it cannot be drawn or the file
// cannot be written.
bool saveChartImage(const DepthChart *chart, const QString &path, QSize size, ImageFormat format);
bool saveChartImage(const DepthChart *chart, const QString &path, QSize size);

} // namespace ChartExport
