#pragma once

#include "common/chartseries.h"

#include <QString>

#include <memory>
#include <optional>

struct VolumeTable;

// The table handed to the chart: rows and columns counted from 1, each cell empty or a text. Row
// 1 holds the series labels, column 1 the category labels. "Graph" builds it from the volume
// table that the volume window shows: a label row (empty, "depth"), then one row per volume row
// with its volume text and its depth. It is a view of that table's ledger, not a copy of its
// texts, and the chart draws what it holds: the two are one value.
class ChartTable
{
public:
    // No elements: before the first "Graph".
    ChartTable() = default;
    // The chart table of a volume table; a null table is the volume window's before its first
    // build, whose one row is empty.
    explicit ChartTable(std::shared_ptr<const VolumeTable> table);

    int rows() const { return m_rows; }
    int columns() const { return m_rows == 0 ? 0 : 2; }
    bool isEmpty() const { return m_rows == 0; }

    // A cell outside the table reads as empty.
    std::optional<QString> cell(int row, int column) const;
    // The volume table it was built from; null for none.
    const std::shared_ptr<const VolumeTable> &table() const { return m_table; }

    // What the chart draws of it: one series "depth" over the volumes, and with `cutAndFill` the
    // cut and fill totals beside it where the table has them.
    ChartContent content(bool cutAndFill = false) const;

    bool operator==(const ChartTable &other) const { return m_rows == other.m_rows && m_table == other.m_table; }

private:
    std::shared_ptr<const VolumeTable> m_table;
    int m_rows = 0;
};
