/*
 * Keeps the cells row by row in one flat list and fills such a table from volume rows. Reading and
 * writing share one range check, so a write outside is dropped.
 */
#include "volume/charttable.h"

#include "volume/volumetable.h"

#include <QtGlobal>

ChartTable::ChartTable(int rows, int columns)
    : m_rows(qMax(rows, 0))
    , m_columns(qMax(columns, 0))
    , m_cells(qsizetype(m_rows) * m_columns)
{
}

const std::optional<QString> &ChartTable::cell(int row, int column) const
{
    // A cell outside the table reads as empty rather than touching memory it does not own.
    static const std::optional<QString> none;
    if (row < 1 || row > m_rows || column < 1 || column > m_columns)
        return none;
    // In a table two columns wide, row 3, column 1 is element 2 * 2 + 0 = 4.
    return m_cells[qsizetype(row - 1) * m_columns + (column - 1)];
}

void ChartTable::setCell(int row, int column, const QString &text)
{
    if (row < 1 || row > m_rows || column < 1 || column > m_columns)
        return;
    m_cells[qsizetype(row - 1) * m_columns + (column - 1)] = text;
}

ChartTable chartTableOf(const QList<VolumeRow> &rows)
{
    ChartTable table(int(rows.size()) + 1, 2);
    table.setCell(1, 2, QStringLiteral("depth"));
    // List row 0 goes to table row 2, below the labels.
    for (int r = 0; r < rows.size(); ++r) {
        table.setCell(r + 2, 1, rows[r].volume);
        table.setCell(r + 2, 2, rows[r].depth);
    }
    return table;
}
