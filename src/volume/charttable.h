#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The table handed to the chart: rows and columns counted from 1, each cell empty or a text.
// Row 1 holds the series labels, column 1 the category labels.
class ChartTable
{
public:
    ChartTable() = default;
    ChartTable(int rows, int columns);

    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    bool isEmpty() const { return m_rows == 0; }

    const std::optional<QString> &cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);

    bool operator==(const ChartTable &) const = default;

private:
    int m_rows = 0;
    int m_columns = 0;
    QList<std::optional<QString>> m_cells;
};

// Builds the chart table from the volume table's cells: gridRows is the grid's row count with
// its header row, textMatrix(row, column) a cell's text.
ChartTable chartTableFromGrid(int gridRows, const std::function<QString(int row, int column)> &textMatrix);

// The volume table's cells that a chart table was built from, as the volume window showed them:
// the header row, then the depth and the volume of each data row.
QList<QStringList> volumeTableOfChart(const ChartTable &table);
