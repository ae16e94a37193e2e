/*
 * Answers the chart's cell reads from the ledger of a shared volume table.
 */
#include "volume/charttable.h"

#include "volume/volumeoutputs.h"
#include "volume/volumetable.h"

// m_rows reads m_table, as the parameter is already moved from, so m_table must stay declared
// first.
ChartTable::ChartTable(std::shared_ptr<const VolumeTable> table)
    : m_table(std::move(table))
    , m_rows(m_table ? m_table->rowCount() + 1 : 2)
{
}

std::optional<QString> ChartTable::cell(int row, int column) const
{
    if (row < 1 || row > m_rows || column < 1 || column > 2)
        return std::nullopt;
    if (row == 1)
        return column == 2 ? std::optional<QString>(QStringLiteral("depth")) : std::nullopt;
    if (!m_table)
        return QString();
    const VolumeLedger &ledger = m_table->ledger;
    // Row 2 here is the ledger's row 0, below the label row.
    return column == 1 ? ledger.volumeText(row - 2) : ledger.depthText(row - 2);
}

ChartContent ChartTable::content(bool cutAndFill) const
{
    return chartContent(m_table ? &m_table->ledger : nullptr, cutAndFill);
}
