#pragma once

#include "report/filledgrid.h"
#include "volume/charttable.h"
#include "volume/volumetable.h"

#include <QObject>

#include <memory>
#include <optional>
#include <variant>

// The program's one report on its way through Fill Grid, Calculate and Graph: the interval list
// of the last accepted Fill Grid with what it was built from, the volume table of that list, and
// the chart table of the last Graph. Every window reads them here and changes them only through
// the steps below, each of which signals what it changed. Each step is computed once; what a
// window keeps is a shared, unchanging copy.
class ReportModel : public QObject
{
    Q_OBJECT

public:
    explicit ReportModel(QObject *parent = nullptr);

    // Fill Grid: replaces the interval list by the division of `text`, or gives the refusal and
    // leaves everything as it was. A list equal to the one it replaces keeps its generation, so
    // that the tables built from it stay current. `printedTotals` are the report file's own totals
    // as loading noted them.
    std::optional<FillGridRefusal> fillGrid(const QString &text, const QString &reportPath, int colEnd1, int colEnd2,
                                            const PrintedTotalLines &printedTotals = {});
    // The decimal mark that Fill Grid reads the numbers with, kept for the session: Locale reads
    // them as the report shows them.
    DecimalMark decimalMark() const { return m_decimalMark; }
    void setDecimalMark(DecimalMark mark) { m_decimalMark = mark; }
    // Keeps the list of an accepted Fill Grid, and numbers its generation.
    void setFilled(FilledGrid filled);

    // The last accepted Fill Grid; before any, an empty list, no origin and no checks.
    std::shared_ptr<const FilledGrid> filled() const { return m_filled; }
    const Intervals &intervals() const { return m_filled->intervals; }
    const IntervalOrigin &origin() const { return m_filled->source.origin; }
    const IntervalChecks &checks() const { return m_filled->source.checks; }

    // Calculate: the volume table of the interval list as it is now, or why there is none.
    using Volumes = std::variant<std::shared_ptr<const VolumeTable>, VolumeRefusal>;
    Volumes volumes();

    // Graph: the chart table of the last Graph; none before the first.
    const ChartTable &chartTable() const { return m_chartTable; }
    void setChartTable(ChartTable table);

signals:
    void intervalsChanged();
    void chartTableChanged();

private:
    std::shared_ptr<const FilledGrid> m_filled;
    // The volumes of m_filled, once asked for.
    std::optional<Volumes> m_volumes;
    ChartTable m_chartTable;
    DecimalMark m_decimalMark = DecimalMark::Locale;
};
