/*
 * Turns volume rows into a single chart series, one point for each row in the same order, so that
 * cutFillSeries can pair points with totals by index.
 */
#include "volume/volumechart.h"

#include "common/decimals.h"
#include "volume/volumetable.h"

ChartContent volumeChart(const QList<VolumeRow> &rows, const QLocale &locale)
{
    const DecimalReader reader(locale);
    ChartSeries series;
    series.label = QStringLiteral("depth");
    series.points.reserve(rows.size());
    for (const VolumeRow &row : rows)
        series.points.append({row.total, reader.toDouble(row.depth), row.volume, row.depth});
    return {QStringLiteral("Volume"), QStringLiteral("Depth"), {series}};
}
