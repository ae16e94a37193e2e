/*
 * Holds the current interval list as a shared constant object that is replaced whole, never
 * edited, so a window's copy outlives the next Fill Grid. Volumes are calculated on first request
 * and kept until the list is replaced.
 */
#include "volume/reportmodel.h"

// Starts with an empty grid rather than null, because the accessors dereference it unchecked.
ReportModel::ReportModel(QObject *parent)
    : QObject(parent)
    , m_filled(std::make_shared<FilledGrid>())
{
}

std::optional<FillGridRefusal> ReportModel::fillGrid(const QString &text, const QString &reportPath, int colEnd1,
                                                     int colEnd2, const PrintedTotalLines &printedTotals)
{
    auto result = ::fillGrid(text, reportPath, colEnd1, colEnd2, QLocale(), FillGridChecks::Run, m_decimalMark);
    if (const auto *refusal = std::get_if<FillGridRefusal>(&result))
        return *refusal;
    std::get<FilledGrid>(result).source.origin.printedTotals = printedTotals;
    setFilled(std::get<FilledGrid>(std::move(result)));
    return std::nullopt;
}

void ReportModel::setFilled(FilledGrid filled)
{
    // A Fill Grid that gives the list it replaces leaves the tables built from it current.
    const int generation = origin().generation;
    // Generation 0 means nothing was accepted yet, so even an empty first list gets number 1.
    const bool same = generation > 0 && filled.intervals == intervals();
    filled.source.origin.generation = same ? generation : generation + 1;
    m_filled = std::make_shared<const FilledGrid>(std::move(filled));
    // Cleared before the signal, so a slot that calls volumes() gets the new list's result.
    m_volumes.reset();
    emit intervalsChanged();
}

ReportModel::Volumes ReportModel::volumes()
{
    if (!m_volumes)
        m_volumes = calculateVolumes(*m_filled);
    return *m_volumes;
}

void ReportModel::setChartTable(ChartTable table)
{
    m_chartTable = std::move(table);
    emit chartTableChanged();
}
