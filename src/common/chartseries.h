#pragma once

#include <QList>
#include <QLocale>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

// What a chart draws of one series: its label, and for each data row the point's two numbers
// with the texts that name them where the table shows them. A row without both numbers leaves a
// gap in the line.
struct ChartSeries
{
    struct Point
    {
        std::optional<double> x; // along the category axis
        std::optional<double> y; // along the value axis
        QString xText;
        QString yText;
    };

    QString label;
    QList<Point> points;
    // Where the points hold no texts: the texts of a point's two numbers, made only when a label
    // shows them, so that a long series costs no text for each of its points.
    std::function<std::pair<QString, QString>(int row)> texts;

    // The texts of a point, its own or those `texts` makes.
    std::pair<QString, QString> textsOf(int row) const
    {
        const Point &point = points[row];
        return texts ? texts(row) : std::pair(point.xText, point.yText);
    }
};

// What a chart shows: the titles of its two axes and its series. Reports compared on one chart
// draw in colours that read apart in print and for red-green colour blindness, each after the
// first dashed.
struct ChartContent
{
    enum class Palette { Standard, Compared };

    QString categoryAxisTitle;
    QString valueAxisTitle;
    QList<ChartSeries> series;
    Palette palette = Palette::Standard;
};

// The series of a table under the data-grid convention: row 1 holds the series labels from
// column 2 on, column 1 the category labels from row 2 on, and the other cells the values; cells
// are counted from 1, nullopt for an empty one. Labels and values are read as numbers as
// DecimalReader reads them under `locale`.
using ChartCellReader = std::function<std::optional<QString>(int row, int column)>;
QList<ChartSeries> chartSeriesOfTable(int rows, int columns, const ChartCellReader &cell, const QLocale &locale);
