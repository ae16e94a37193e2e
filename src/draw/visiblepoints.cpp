/*
 * Thins a line to the points that shape its picture. One pass cuts the points into runs that stay
 * in one pixel column or one pixel row, and keeps at most six indexes of each run, in ascending
 * order.
 */
#include "draw/visiblepoints.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace VisiblePoints {

QList<qsizetype> indexes(const QList<QPointF> &pixels)
{
    const qsizetype count = pixels.size();
    QList<qsizetype> kept;
    if (count <= 4) {
        for (qsizetype k = 0; k < count; ++k)
            kept.append(k);
        return kept;
    }
    kept.reserve(std::min<qsizetype>(count, 1024));
    qsizetype first = 0;
    while (first < count) {
        const double column = std::floor(pixels[first].x());
        const double row = std::floor(pixels[first].y());
        bool sameColumn = true;
        bool sameRow = true;
        // The first, least x, greatest x, least y, greatest y, and last point of the run.
        std::array<qsizetype, 6> ends{first, first, first, first, first, first};
        qsizetype next = first + 1;
        for (; next < count; ++next) {
            const QPointF &p = pixels[next];
            const bool inColumn = sameColumn && std::floor(p.x()) == column;
            const bool inRow = sameRow && std::floor(p.y()) == row;
            // A run may begin as both column and row and ends once it is neither. From (3.2, 7.1),
            // the point (3.8, 9.0) leaves only the column open, so (4.1, 9.5) starts a new run.
            if (!inColumn && !inRow)
                break;
            sameColumn = inColumn;
            sameRow = inRow;
            if (p.x() < pixels[ends[1]].x())
                ends[1] = next;
            if (p.x() > pixels[ends[2]].x())
                ends[2] = next;
            if (p.y() < pixels[ends[3]].y())
                ends[3] = next;
            if (p.y() > pixels[ends[4]].y())
                ends[4] = next;
        }
        ends[5] = next - 1;
        // Sorting restores the line's order and brings equal indexes together for the loop below
        // to drop: {4, 6, 4, 4, 9, 9} gives 4, 6, 9.
        std::sort(ends.begin(), ends.end());
        for (qsizetype k = 0; k < qsizetype(ends.size()); ++k) {
            if (k == 0 || ends[k] != ends[k - 1])
                kept.append(ends[k]);
        }
        first = next;
    }
    return kept;
}

} // namespace VisiblePoints
