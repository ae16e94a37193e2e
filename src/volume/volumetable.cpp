#include "volume/volumetable.h"

#include "common/numbers.h"

#include <cmath>

std::optional<QList<VolumeRow>> buildVolumeTable(const Intervals &intervals, const QLocale &locale)
{
    // Element 1 gives the first depth; without it there is nothing to start from.
    if (intervals.size() < 2)
        return std::nullopt;
    const qsizetype upper = intervals.size() - 1;
    if (upper > MaxVolumeRows)
        return std::nullopt;

    QList<VolumeRow> rows;
    rows.reserve(upper);
    rows.append({intervals[1].InitialDepth, QStringLiteral("0.0")});

    for (qsizetype i = 2; i <= upper; ++i) {
        const IntervalRecord &above = intervals[i - 1];
        const QString &volumeText = !above.CutVolume.isEmpty() ? above.CutVolume : above.FillVolume;
        // Each row starts from the previous row's displayed text, never from a running total,
        // so the one-decimal form of every row carries into the next.
        const std::optional<float> previous = textToSingle(rows.constLast().volume, locale);
        if (!previous)
            return std::nullopt;
        const std::optional<float> volume = textToSingle(volumeText, locale);
        if (!volume)
            return std::nullopt;
        const float sum = *previous + *volume;
        if (!std::isfinite(sum))
            return std::nullopt;
        rows.append({intervals[i].InitialDepth, formatTenths(sum, locale)});
    }
    return rows;
}
