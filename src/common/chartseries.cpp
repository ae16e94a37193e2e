/*
 * Parses the category column once into a list of points, then copies it for each value column and
 * fills in y, so one index means the same table row in every series.
 */
#include "common/chartseries.h"

#include "common/decimals.h"

QList<ChartSeries> chartSeriesOfTable(int rows, int columns, const ChartCellReader &cell, const QLocale &locale)
{
    const DecimalReader reader(locale);
    const int count = qMax(rows - 1, 0);
    QList<ChartSeries::Point> categories;
    categories.reserve(count);
    for (int row = 2; row <= rows; ++row) {
        // Added even when the label is empty, so that index row - 2 exists for every row below.
        ChartSeries::Point &point = categories.emplaceBack();
        if (const std::optional<QString> label = cell(row, 1)) {
            point.xText = *label;
            point.x = reader.toDouble(*label);
        }
    }
    QList<ChartSeries> series;
    for (int column = 2; column <= columns; ++column) {
        ChartSeries &s = series.emplaceBack();
        s.label = cell(1, column).value_or(QString());
        s.points = categories;
        for (int row = 2; row <= rows; ++row) {
            // Row 2 is index 0; the first access detaches this copy, leaving categories unchanged.
            ChartSeries::Point &point = s.points[row - 2];
            if (const std::optional<QString> text = cell(row, column)) {
                point.yText = *text;
                point.y = reader.toDouble(*text);
            }
        }
    }
    return series;
}
