#pragma once

#include "common/chartseries.h"
#include "common/decimals.h"
#include "report/intervals.h"
#include "volume/volumerefusal.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <array>
#include <variant>
#include <vector>

struct VolumeRow;
class VolumeTotals;

// The totals, or why there are none: the first row of the interval table whose volume does not
// read as the volume table reads a volume (the fill beside a cut, which the volume table ignores).
using BuiltTotals = std::variant<VolumeTotals, VolumeRefusal>;

// The exact running sums of the cut volumes, of the fill volumes (every fill, also where a cut
// stands beside it, which the volume table does not count) and of cut - fill, down to each row of
// the volume table, shown to a tenth as the volume table shows its totals.
class VolumeTotals
{
public:
    enum Column { Cut, Fill, Net };

    VolumeTotals();

    int rowCount() const { return int(m_tenths[Cut].size()); }
    // A total as the volume table would show it; the first row is "0.0", as there.
    QString text(Column column, int row) const;
    // The number a total shows, as the chart places it.
    double number(Column column, int row) const;
    // "cut 214.7, fill 127.6, net 87.1": the totals down to the last depth.
    QString summary() const;

private:
    friend BuiltTotals buildVolumeTotals(const Intervals &intervals, const QLocale &locale);

    TenthsWriter m_writer;
    QLocale m_locale; // the writer's, for the number of a long total's text
    // Each total in tenths, or LongTotal where it needs more than 64 bits; those are kept as
    // texts, by row * 3 + column.
    std::array<std::vector<qint64>, 3> m_tenths;
    QHash<qint64, QString> m_long;
};

// The totals of an interval list from which the volume table was built; the same exact decimals
// as there, read the same way.
BuiltTotals buildVolumeTotals(const Intervals &intervals, const QLocale &locale);

// "Save cut and fill as CSV..." and --totals: the header "Depth", "Volume", "Cut", "Fill", "Net",
// then each row's depth and volume as the volume table shows them, and its three totals.
QList<QStringList> cutFillCells(const QList<VolumeRow> &rows, const VolumeTotals &totals);

// The chart's series "cut" and "fill": each row's total against its depth, the depths as the
// volume chart's series `depths` (volumeChart) placed them; a depth that is not a number leaves
// a gap.
QList<ChartSeries> cutFillSeries(const ChartSeries &depths, const VolumeTotals &totals);
