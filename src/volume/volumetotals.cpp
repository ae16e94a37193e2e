/*
 * Keeps running sums of cut, fill and cut less fill, and gives them out later as text, number,
 * table cells or chart points. buildVolumeTotals reads both columns before it adds anything, then
 * stores each total compactly: as tenths in 64 bits, or as a finished text for the rare longer
 * one. text and number understand both forms, and the cell and series functions rely on those two.
 */
#include "volume/volumetotals.h"

#include "volume/exactsum.h"
#include "volume/volumetable.h"

#include <charconv>
#include <cstdlib>
#include <limits>

namespace {

// Marks a total whose text stands in m_long. No total is stored with this value itself, so text
// can negate the others without overflow.
constexpr qint64 LongTotal = std::numeric_limits<qint64>::min();
// Tenths of at most 17 whole digits fit in 64 bits with their sign.
constexpr int MaxShortWholeDigits = 17;

} // namespace

VolumeTotals::VolumeTotals()
    : m_writer(QLocale::c())
    , m_locale(QLocale::c())
{
}

QString VolumeTotals::text(Column column, int row) const
{
    // Answered before any lookup, so row 0 works even where there are no rows; a further row must
    // be below rowCount().
    if (row == 0)
        return QStringLiteral("0.0");
    const qint64 tenths = m_tenths[column][size_t(row)];
    if (tenths == LongTotal)
        return m_long.value(qint64(row) * 3 + column);
    const std::uint64_t magnitude = tenths < 0 ? std::uint64_t(-tenths) : std::uint64_t(tenths);
    char whole[24];
    const std::uint64_t wholePart = magnitude / 10;
    // A whole part of zero passes no digits: 4 tenths reach the writer as "" and 4, while 2147
    // tenths reach it as "214" and 7.
    const int digits = wholePart == 0 ? 0 : int(std::to_chars(whole, whole + sizeof whole, wholePart).ptr - whole);
    return m_writer.text(tenths < 0, std::string_view(whole, size_t(digits)), int(magnitude % 10));
}

double VolumeTotals::number(Column column, int row) const
{
    if (row == 0)
        return 0;
    const qint64 tenths = m_tenths[column][size_t(row)];
    if (tenths != LongTotal)
        return double(tenths) / 10; // both exact: the nearest double of the text
    // A long total exists only as text, so it is read back under the locale it was written for.
    return DecimalReader(m_locale).toDouble(text(column, row)).value_or(0);
}

QString VolumeTotals::summary() const
{
    const int last = rowCount() - 1;
    if (last < 0)
        return {};
    return QStringLiteral("cut %1, fill %2, net %3").arg(text(Cut, last), text(Fill, last), text(Net, last));
}

BuiltTotals buildVolumeTotals(const Intervals &intervals, const QLocale &locale)
{
    VolumeTotals totals;
    totals.m_writer = TenthsWriter(locale);
    totals.m_locale = locale;
    // Too short a list gives totals without rows, not a refusal; summary() is then empty.
    if (intervals.size() < 2)
        return totals;
    const qsizetype upper = intervals.size() - 1;

    // Both columns are read first, so that one scale holds the three sums.
    const DecimalReader reader(locale);
    std::vector<SumTerm> cuts(size_t(upper - 1));
    std::vector<SumTerm> fills(size_t(upper - 1));
    SumScale scale;
    // False for a text that is not a volume. An empty text passes as zero, so an interval with
    // only a cut does not refuse the totals.
    const auto read = [&](const QString &text, Decimal &volume) {
        if (!text.isEmpty())
            return reader.read(text, volume) && isVolume(volume);
        volume.count = 0; // an empty volume adds nothing
        volume.negative = false;
        return true;
    };
    // Element i holds the volume that ends at row i of the volume table, counted from 0, and takes
    // index i - 1 in the two lists.
    for (qsizetype i = 1; i < upper; ++i) {
        const IntervalRecord &record = intervals[i];
        Decimal volume;
        if (!read(record.CutVolume, volume))
            return VolumeRefusal{VolumeRefusal::CutNotNumber, int(i)};
        cuts[size_t(i - 1)] = scale.note(volume);
        if (!read(record.FillVolume, volume))
            return VolumeRefusal{VolumeRefusal::FillNotNumber, int(i)};
        fills[size_t(i - 1)] = scale.note(volume);
    }

    ExactSum cut(scale);
    ExactSum fill(scale);
    ExactSum net(scale);
    // Row 0 stays zero. The size must equal the number of volume rows, which cutFillCells and
    // cutFillSeries compare before they pair by index.
    for (auto &column : totals.m_tenths)
        column.resize(size_t(upper));
    // Stores a running total in the cheapest form that holds it: the tenths the sum offers, else
    // tenths put together from its shown digits, else the text.
    const auto keep = [&](VolumeTotals::Column column, qsizetype row, const ExactSum &sum) {
        // The usual total needs no digits written: its tenths are all that is kept.
        if (const std::optional<qint64> tenths = sum.tenths(); tenths && *tenths != LongTotal) {
            totals.m_tenths[column][size_t(row)] = *tenths;
            return;
        }
        const ShownTotal shown = sum.shown();
        if (shown.wholeDigits > MaxShortWholeDigits) {
            totals.m_tenths[column][size_t(row)] = LongTotal;
            // Net in row 5 gets the key 5 * 3 + 2 = 17; with three keys for each row no two totals
            // share one.
            totals.m_long.insert(qint64(row) * 3 + column,
                                 totals.m_writer.text(shown.negative, shown.wholeText(), shown.tenth));
            return;
        }
        // The digits "214" and the tenth 7 build 2, 21, 214 and then 2147; the sign is applied
        // last.
        qint64 tenths = 0;
        for (const char digit : shown.wholeText())
            tenths = tenths * 10 + (digit - '0');
        tenths = tenths * 10 + shown.tenth;
        totals.m_tenths[column][size_t(row)] = shown.negative ? -tenths : tenths;
    };
    for (qsizetype i = 1; i < upper; ++i) {
        // The three sums are made from the same scale, so cut answers for all of them.
        if (cut.isWide()) {
            const SumTerm &c = cuts[size_t(i - 1)];
            const SumTerm &f = fills[size_t(i - 1)];
            cut.add(c);
            fill.add(f);
            net.add(c);
            net.add(f.negated());
        } else {
            // The rare sum that 128 bits do not hold reads its texts again rather than keep them.
            Decimal volume;
            read(intervals[i].CutVolume, volume);
            cut.add(volume);
            net.add(volume);
            // An empty fill resets `volume`; otherwise the cut just read would be counted as the
            // fill too.
            read(intervals[i].FillVolume, volume);
            fill.add(volume);
            net.add(volume, true);
        }
        keep(VolumeTotals::Cut, i, cut);
        keep(VolumeTotals::Fill, i, fill);
        keep(VolumeTotals::Net, i, net);
    }
    return totals;
}

QList<QStringList> cutFillCells(const QList<VolumeRow> &rows, const VolumeTotals &totals)
{
    QList<QStringList> cells;
    cells.reserve(rows.size() + 1);
    cells.append({QStringLiteral("Depth"), QStringLiteral("Volume"), QStringLiteral("Cut"), QStringLiteral("Fill"),
                  QStringLiteral("Net")});
    // If the counts differ, no row gets totals and each holds two cells under the header of five.
    const bool totalled = totals.rowCount() == rows.size();
    for (int k = 0; k < int(rows.size()); ++k) {
        if (!totalled) {
            cells.append({rows[k].depth, rows[k].volume});
            continue;
        }
        cells.append({rows[k].depth, rows[k].volume, totals.text(VolumeTotals::Cut, k),
                      totals.text(VolumeTotals::Fill, k), totals.text(VolumeTotals::Net, k)});
    }
    return cells;
}

QList<ChartSeries> cutFillSeries(const ChartSeries &depths, const VolumeTotals &totals)
{
    // Points and totals are paired by index, so unequal counts give no series rather than
    // misplaced points.
    if (totals.rowCount() != depths.points.size())
        return {};
    // Cut is 0 and Fill is 1 in the enumeration, and the column serves as the index below, so this
    // order must follow it.
    QList<ChartSeries> series{{QStringLiteral("cut"), {}}, {QStringLiteral("fill"), {}}};
    for (int k = 0; k < int(depths.points.size()); ++k) {
        const ChartSeries::Point &depth = depths.points[k];
        for (const VolumeTotals::Column column : {VolumeTotals::Cut, VolumeTotals::Fill})
            series[column].points.append({totals.number(column, k), depth.y, totals.text(column, k), depth.yText});
    }
    return series;
}
