#pragma once

#include "report/filledgrid.h"
#include "report/intervalnumbers.h"
#include "report/intervals.h"

#include <QLocale>

#include <memory>

// Interval lists for tests of what is built from them.
namespace IntervalsFixture {

// An interval of the list as Fill Grid leaves it: depth, cut volume, fill volume; its end depth
// is the next interval's depth, as intervalList() sets it.
inline IntervalRecord interval(const QString &depth, const QString &cut, const QString &fill)
{
    IntervalRecord record;
    record.InitialDepth = depth;
    record.CutVolume = cut;
    record.FillVolume = fill;
    return record;
}

// The list of a Fill Grid: the empty placeholder, the intervals, and the closing record. An
// interval without an end depth ends where the next one starts, as in a report without gaps.
inline Intervals intervalList(const QList<IntervalRecord> &intervals, const QString &lastDepth)
{
    Intervals list{IntervalRecord{}};
    list.append(intervals);
    list.append(interval(lastDepth, QString(), QString()));
    for (qsizetype k = 1; k + 1 < list.size(); ++k) {
        if (list[k].EndDepth.isEmpty())
            list[k].EndDepth = list[k + 1].InitialDepth;
    }
    return list;
}

// Intervals of their own initial and end depths, each row "initial, end, cut volume": gaps and
// falling elevations as a report gives them.
inline Intervals ownDepths(const QList<QStringList> &rows)
{
    QList<IntervalRecord> records;
    for (const QStringList &row : rows) {
        IntervalRecord record = interval(row[0], row[2], QString());
        record.EndDepth = row[1];
        records.append(record);
    }
    return intervalList(records, rows.isEmpty() ? QString() : rows.constLast()[1]);
}

// The Fill Grid of a list, its numbers read under `locale`.
inline FilledGrid filledOf(const Intervals &intervals, const QLocale &locale)
{
    FilledGrid filled;
    filled.intervals = intervals;
    filled.numbers = std::make_shared<const IntervalNumbers>(intervals, locale);
    return filled;
}

} // namespace IntervalsFixture
