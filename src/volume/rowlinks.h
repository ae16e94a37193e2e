#pragma once

// How a row of the volume table and a row of the interval table stand for each other when one is
// chosen, rows counted from 1 as the tables count them (0, no row, gives 0). Volume row k holds
// the depth at which interval k - 1 ends and the volume down to it: interval k - 1 is the last
// one counted in it.
namespace RowLinks {

// The interval that ends at the volume row's depth; for row 1, where none ends, the first one.
int intervalRowOf(int volumeRow);

// The volume row at the interval's end depth, the first that counts it; the closing record, whose
// depth is the last row's, gives the last of the table's `volumeRows` rows.
int volumeRowOf(int intervalRow, int volumeRows);

} // namespace RowLinks
