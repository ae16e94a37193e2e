#pragma once

#include <QList>
#include <QPointF>

// Which points of a line change its picture at a resolution. A line of many points crosses each
// pixel column (or, where it runs steeply, each pixel row) with many of them; the stroke that
// joins them all covers no more than the stroke through the first and the last of them and those
// that reach furthest in either direction. Drawing those alone gives the same picture, but for the
// antialiasing of single pixels, at a fraction of the cost.
namespace VisiblePoints {

// The indexes, in order, of the points of a line that show at the resolution its `pixels` are
// given in (the points' places on the device, in its pixels): of each run of consecutive points
// that stay within one pixel column or within one pixel row, the first and the last point and
// those with the least and the greatest x and y. Lines of up to four points keep every point.
QList<qsizetype> indexes(const QList<QPointF> &pixels);

} // namespace VisiblePoints
