#pragma once

#include "report/intervals.h"

// Interval lists for tests of what is built from them.
namespace IntervalsFixture {

// An interval of the list as Fill Grid leaves it: depth, cut volume, fill volume.
inline IntervalRecord interval(const QString &depth, const QString &cut, const QString &fill)
{
    IntervalRecord record;
    record.InitialDepth = depth;
    record.CutVolume = cut;
    record.FillVolume = fill;
    return record;
}

// The list of a Fill Grid: the empty placeholder, the intervals, and the closing record.
inline Intervals intervalList(const QList<IntervalRecord> &intervals, const QString &lastDepth)
{
    Intervals list{IntervalRecord{}};
    list.append(intervals);
    list.append(interval(lastDepth, QString(), QString()));
    return list;
}

} // namespace IntervalsFixture
