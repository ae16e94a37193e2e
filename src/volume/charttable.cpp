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
    return m_cells[qsizetype(row - 1) * m_columns + (column - 1)];
}

void ChartTable::setCell(int row, int column, const QString &text)
{
    if (row < 1 || row > m_rows || column < 1 || column > m_columns)
        return;
    m_cells[qsizetype(row - 1) * m_columns + (column - 1)] = text;
}

ChartTable chartTableFromGrid(int gridRows, const std::function<QString(int row, int column)> &textMatrix)
{
    ChartTable table(gridRows, 2);
    if (gridRows < 1)
        return table;
    table.setCell(1, 2, QStringLiteral("depth"));
    for (int r = 1; r <= gridRows - 1; ++r) {
        table.setCell(r + 1, 1, textMatrix(r, 1));
        table.setCell(r + 1, 2, textMatrix(r, 0));
    }
    return table;
}

QList<QStringList> volumeTableOfChart(const ChartTable &table)
{
    QList<QStringList> cells;
    cells.reserve(qMax(table.rows(), 1));
    cells.append(volumeTableHeader());
    for (int r = 2; r <= table.rows(); ++r)
        cells.append({table.cell(r, 2).value_or(QString()), table.cell(r, 1).value_or(QString())});
    return cells;
}
