/*
 * Picks the column end that a pointer boundary moves, then limits that move by the other end.
 */
#include "columns/markermoves.h"

#include "columns/columnlayout.h"

#include <algorithm>
#include <cstdlib>

namespace MarkerMoves {

int endForClick(int boundary, const Ends &ends)
{
    const int distance1 = std::abs(boundary - ends[0]);
    const int distance2 = std::abs(boundary - ends[1]);
    if (distance1 != distance2)
        return distance1 < distance2 ? 1 : 2;
    // With ends 20 and 30, a click at 25 gives 1; with both at 20, 23 gives 2 and 17 gives 1.
    return boundary > ends[0] && boundary > ends[1] ? 2 : 1;
}

int endFromOnePlace(int pressed, int boundary)
{
    if (boundary == pressed)
        return 0;
    return boundary > pressed ? 2 : 1;
}

Ends follow(int end, int boundary, const Ends &ends)
{
    const int other = ends[end == 1 ? 1 : 0];
    const int lowest = end == 1 ? ColumnLayout::MinEnd : std::max(ColumnLayout::MinEnd, other + 1);
    const int highest = end == 1 ? std::min(ColumnLayout::MaxEnd, other - 1) : ColumnLayout::MaxEnd;
    Ends moved = ends;
    // With End Column 2 at 0, End Column 1 has no place left; std::clamp needs ordered bounds, so
    // the ends stay.
    if (lowest <= highest)
        moved[end - 1] = std::clamp(boundary, lowest, highest);
    return moved;
}

} // namespace MarkerMoves
