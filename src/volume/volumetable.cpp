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

    // The locale's symbols are looked up once for the whole table; each volume text is written
    // into one buffer and copied out at its own length.
    const LocaleNumbers numbers(locale);
    QString buffer(numbers.maxTenthsSize(), Qt::Uninitialized);
    QList<VolumeRow> rows;
    rows.reserve(upper);
    rows.append({intervals[1].InitialDepth, QStringLiteral("0.0")});
    // Each row starts from the previous row's displayed text, never from a running total, so
    // the one-decimal form of every row carries into the next. The formatting tells what that
    // text reads as, which spares reading it again.
    std::optional<float> previous = numbers.textToSingle(rows.constLast().volume);

    for (qsizetype i = 2; i <= upper; ++i) {
        const IntervalRecord &above = intervals[i - 1];
        const QString &volumeText = !above.CutVolume.isEmpty() ? above.CutVolume : above.FillVolume;
        if (!previous)
            return std::nullopt;
        const std::optional<float> volume = numbers.textToSingle(volumeText);
        if (!volume)
            return std::nullopt;
        const float sum = *previous + *volume;
        if (!std::isfinite(sum))
            return std::nullopt;
        const qsizetype size = numbers.writeTenths(sum, buffer.data(), previous);
        rows.append({intervals[i].InitialDepth, QString(buffer.constData(), size)});
    }
    return rows;
}
