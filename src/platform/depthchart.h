#pragma once

#include "common/chartseries.h"

#include <QChart>
#include <QList>
#include <QLocale>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class QAbstractSeries;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

// The chart of depths over cumulative volumes, drawn whether it is shown or not: the window
// shows it, and a picture or a PDF report draws it without any window. It is drawn as a 2-D line
// chart with a marker at each point. The category axis is a value axis too: each point stands at
// its number along it. Both axes span their values, with room for a point's marker at either
// end, and are marked in round steps whose labels fit at the present size. The value axis runs
// downward. A row without both numbers leaves a gap. Points whose numbers span more than a double
// holds along either axis cannot be placed: the chart then draws none, and axes without points
// carry no numbers.
class DepthChart : public QChart
{
    Q_OBJECT

public:
    // Below this many points each point gets a marker; beyond, markers would merge into a solid
    // band anyway and only slow the drawing down.
    static constexpr int MaxMarkedPoints = 2000;

    DepthChart();

    // Replaces what the chart shows; its axes' numbers take the form of `locale`, without grouping.
    void setSeries(const QList<ChartSeries> &series, const QLocale &locale);
    // The titles and the series.
    void setContent(const ChartContent &content, const QLocale &locale);

    QString categoryAxisTitle() const;
    void setCategoryAxisTitle(const QString &title);
    QString valueAxisTitle() const;
    void setValueAxisTitle(const QString &title);

    int seriesCount() const { return int(m_series.size()); }
    QString seriesLabel(int series) const;
    // The points of a series as drawn: x along the category axis, y along the value axis.
    QList<QPointF> points(int series) const;
    // The unbroken runs of a series; a gap starts a new run.
    QList<QList<QPointF>> lines(int series) const;
    bool markersVisible() const { return m_markers; }
    // The distance between two marked values of the category axis at the present size; 0 before
    // the chart is first laid out.
    double categoryTickStep() const { return m_tickStep; }
    bool valueAxisReversed() const;
    // The text of the point of data row index (from 0) of a series, as hovering shows it; empty
    // where the row has no point.
    QString pointText(int series, int index) const;
    // The data row of the point of a series' run nearest on the screen to `position` (in the
    // chart's values); -1 for none.
    int nearestRow(int series, int run, const QPointF &position) const;

    // Shows the points of one data row (index from 0) in every series as highlighted; -1 shows
    // none. New series show none.
    void setHighlightedRow(int index);
    int highlightedRow() const { return m_highlighted; }
    // Where the highlighted points stand, as points() gives them.
    QList<QPointF> highlightedPoints() const;

signals:
    // The mouse came onto (or left) the line of a series' run at `position`.
    void lineHovered(int series, int run, const QPointF &position, bool hovered);
    // A click on the point of a data row (index from 0), or on the line nearest to it.
    void rowClicked(int index);

private:
    struct Series
    {
        ChartSeries data;
        QList<QLineSeries *> lines; // one per unbroken run
        QList<QList<QPointF>> runs; // the points of each run
        QList<QList<int>> rows;     // the data row of each point of each run
    };

    void clearSeries();
    void addLine(int series, const QList<QPointF> &points, const QList<int> &rows);
    // Hands the lines their points, once the axes are marked for a laid-out plot.
    void fillLines();
    // Marks both axes in round steps for the present size of the plot.
    void updateAxisMarks();
    // Marks both axes for a plot of this size; false where they cannot be marked.
    bool markAxes(QSizeF plot);
    void keepOutOfLegend(QAbstractSeries *series);
    std::optional<QPointF> pointOfRow(int series, int index) const;

    QValueAxis *m_categoryAxis = nullptr;
    QValueAxis *m_valueAxis = nullptr;
    QList<Series> m_series;
    QScatterSeries *m_highlight = nullptr; // the chart's; null after the series were cleared
    int m_highlighted = -1;
    bool m_numbered = true; // whether the axes are marked with numbers: not while no point is drawn
    // The values each axis shows: those of the placed points, or 0 to 1 where none is placed.
    std::pair<double, double> m_across{0, 1};
    std::pair<double, double> m_down{0, 1};
    bool m_markers = true;
    double m_tickStep = 0; // 0 until the category axis is marked for the present series and size
    QSizeF m_markedFor;    // the plot size the marks were chosen for
    QSizeF m_settledAt;    // the plot size the layout gave with those marks
    bool m_marking = false;
    // Whether the lines still wait for their points: each change of an axis' range makes the
    // chart place every point of every line again, so they get them after the marks settle.
    bool m_linesPending = false;
};
