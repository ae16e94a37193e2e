/*
 * Turns a grid into lists of cell texts, one per row with the header first, and writes the full
 * set as CSV.
 */
#include "platform/tableexport.h"

#include "common/savefile.h"
#include "common/tabletext.h"
#include "platform/flexgrid.h"

#include <algorithm>

namespace TableExport {

QList<QStringList> cells(const FlexGridModel &grid, const QModelIndexList &selection)
{
    QList<int> rows; // grid rows, the header row 0 first
    QList<int> cols;
    if (selection.isEmpty()) {
        for (int r = 0; r < grid.rows(); ++r)
            rows.append(r);
        for (int c = 0; c < grid.cols(); ++c)
            cols.append(c);
    } else {
        // Row 0 goes in ahead of the selection, because the model's indexes stand for data rows
        // only.
        rows.append(0);
        for (const QModelIndex &index : selection) {
            if (index.model() != &grid || !index.isValid())
                continue;
            rows.append(index.row() + 1);
            cols.append(index.column());
        }
        // Selecting model cells (0,1) and (2,2) gives grid rows 0, 1, 3 and columns 1, 2, so
        // unselected cells at the crossings are exported too. Sorting comes first because unique
        // drops only neighbouring duplicates.
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        std::sort(cols.begin(), cols.end());
        cols.erase(std::unique(cols.begin(), cols.end()), cols.end());
        if (cols.isEmpty())
            return {};
    }

    QList<QStringList> result;
    result.reserve(rows.size());
    for (int r : rows) {
        QStringList row;
        row.reserve(cols.size());
        for (int c : cols)
            row.append(grid.textMatrix(r, c));
        result.append(std::move(row));
    }
    return result;
}

bool saveCsv(const FlexGridModel &grid, const QString &path)
{
    return SaveFile::write(path, TableText::csv(cells(grid)));
}

} // namespace TableExport
