/*
 * Converts by a shift of one row with limits: interval 2 and volume row 3 give each other.
 */
#include "volume/rowlinks.h"

#include <algorithm>

namespace RowLinks {

int intervalRowOf(int volumeRow)
{
    return volumeRow < 1 ? 0 : std::max(volumeRow - 1, 1);
}

int volumeRowOf(int intervalRow, int volumeRows)
{
    return intervalRow < 1 ? 0 : std::min(intervalRow + 1, volumeRows);
}

} // namespace RowLinks
