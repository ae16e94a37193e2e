#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct VolumeRow;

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

// The chart table of volume rows, as "Graph" builds it from the volume table that shows them: a
// label row (empty, "depth"), then one row per volume row with its volume text and its depth.
ChartTable chartTableOf(const QList<VolumeRow> &rows);
