#pragma once

#include "common/axismarks.h"
#include "common/chartseries.h"

#include <QFont>
#include <QList>
#include <QLocale>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTransform>

#include <optional>
#include <utility>

class QPainter;

// The chart of depths over cumulative volumes as a plain object, shown or not: the window paints
// it, and a picture or a PDF report draws it without any window. It is laid out at a size and
// painted onto any painter as a 2-D line chart with a marker at each point. Both axes are value
// axes that span their values, with room for a point's marker at either end, marked in round
// steps whose labels fit at the present size. The depth axis runs from the first depth towards
// the last: depths that grow run downward, elevations that fall run upward. A row without both
// numbers leaves a gap. Points whose numbers span more than a double holds along either axis
// cannot be placed: the chart then draws none, and axes without points carry no numbers. Its texts
// take the application's font, so a QGuiApplication must exist.
class DepthChart
{
public:
    // Below this many points each point gets a marker; beyond, markers would merge into a solid
    // band anyway and only slow the drawing down.
    static constexpr int MaxMarkedPoints = 2000;

    // What a painting is for: a picture is drawn over white and leaves out what marks a choice on
    // the screen (the highlighted point); the screen's background is the window's to draw.
    enum class Target { Picture, Screen };

    // A text the chart draws, with its place.
    struct Text
    {
        enum class Kind { Title, VolumeLabel, DepthLabel, Legend };
        QString text;
        QRectF box;
        Kind kind;
    };

    DepthChart();

    // Replaces what the chart shows, drawn in the colours of `palette`; its axes' numbers take the
    // form of `locale`, without grouping.
    void setSeries(const QList<ChartSeries> &series, const QLocale &locale,
                   ChartContent::Palette palette = ChartContent::Palette::Standard);
    // The titles and the series.
    void setContent(const ChartContent &content, const QLocale &locale);

    QString categoryAxisTitle() const { return m_acrossTitle; }
    void setCategoryAxisTitle(const QString &title);
    QString valueAxisTitle() const { return m_downTitle; }
    void setValueAxisTitle(const QString &title);

    int seriesCount() const { return int(m_series.size()); }
    QString seriesLabel(int series) const;
    // The points of a series as drawn: x along the category axis, y along the value axis.
    QList<QPointF> points(int series) const;
    // The unbroken runs of a series; a gap starts a new run.
    QList<QList<QPointF>> lines(int series) const;
    bool markersVisible() const { return m_markers; }
    // Whether depths grow downward, as they do where the first point's depth is no greater than
    // the last's.
    bool valueAxisReversed() const { return m_reversed; }
    // The text of the point of data row index (from 0) of a series, as hovering shows it; empty
    // where the row has no point.
    QString pointText(int series, int index) const;

    // Shows the points of one data row (index from 0) in every series as highlighted, on the
    // screen only; -1 shows none. New series show none.
    void setHighlightedRow(int index);
    int highlightedRow() const { return m_highlighted; }
    // Where the highlighted points stand, as points() gives them.
    QList<QPointF> highlightedPoints() const;

    // Lays the chart out anew at `size`, in pixels.
    void resize(QSizeF size);
    QSizeF size() const { return m_size; }
    // Where the series are drawn; empty while the chart is too small for it.
    QRectF plotArea() const { return m_layout.plot; }
    // The marks of an axis at the present size; nullopt while the chart is too small for them.
    std::optional<AxisMarks::Marks> volumeMarks() const { return m_layout.across; }
    std::optional<AxisMarks::Marks> depthMarks() const { return m_layout.down; }
    // The distance between two marked values of the category axis at the present size; 0 while
    // there are no marks.
    double categoryTickStep() const { return m_layout.across ? m_layout.across->step : 0; }
    // The place of a pair of numbers in the chart, and the numbers at a place.
    QPointF mapToPosition(QPointF value) const;
    QPointF mapToValue(QPointF position) const;
    // Every text the chart draws at its present size: the titles, the axes' numbers, the legend.
    const QList<Text> &texts() const { return m_layout.texts; }

    // The data row of the point that a pointer at `position` is on: the nearest point of the
    // line or the marker within `within` pixels of it, in whichever series is nearest there; the
    // series and the row, or nullopt. Every row takes part, however few of them are drawn.
    struct Hit
    {
        int series = -1;
        int row = -1;
    };
    std::optional<Hit> hitTest(QPointF position, double within) const;
    // The data row that a click at `position` chooses: the highlighted one on its marker, else
    // that of the line or marker under it; -1 for none.
    int rowClickedAt(QPointF position) const;

    // The font of the axes' numbers and the legend, as the chart draws them.
    const QFont &labelFont() const { return m_labelFont; }

    // Whether only the points that change the picture at its resolution are drawn (the default),
    // or every one of them, as the picture those are chosen for is drawn.
    void setDecimated(bool decimated);
    bool decimated() const { return m_decimated; }
    // How many points the last painting joined by its lines; 0 before the first.
    qsizetype drawnPoints() const;

    // Draws the chart at its size, from the painter's origin; a picture fills its size with white.
    void paint(QPainter &painter, Target target) const;

private:
    struct Run
    {
        QList<QPointF> points;
        QList<int> rows; // the data row of each point
    };
    struct Series
    {
        ChartSeries data;
        QList<Run> runs;
    };
    struct Layout
    {
        QRectF plot;
        std::optional<AxisMarks::Marks> across;
        std::optional<AxisMarks::Marks> down;
        QList<double> acrossAt; // the places of the marks, in pixels
        QList<double> downAt;
        QList<Text> texts;
        QList<QRectF> legendMarkers; // beside the legend's texts, one per series
    };
    // The lines as they are drawn at one resolution: the points of each run that show.
    struct Drawn
    {
        QTransform toDevice;
        QList<QList<QPolygonF>> runs;
    };

    void layOut();
    void layOutLegend(QRectF &content);
    void layOutAxes(const QRectF &content);
    double toX(double value) const;
    double toY(double value) const;
    std::optional<QPointF> pointOfRow(int series, int index) const;
    int nearestInRun(const Run &run, QPointF position) const;
    const Drawn &drawnFor(const QTransform &toDevice) const;

    void paintAxes(QPainter &painter) const;
    void paintTexts(QPainter &painter) const;
    void paintLegendMarkers(QPainter &painter) const;
    void paintSeries(QPainter &painter, const QTransform &toDevice) const;
    void paintHighlight(QPainter &painter) const;

    QString m_acrossTitle;
    QString m_downTitle;
    QLocale m_locale = QLocale::c();
    QList<Series> m_series;
    ChartContent::Palette m_palette = ChartContent::Palette::Standard;
    int m_highlighted = -1;
    bool m_markers = true;
    bool m_reversed = true;
    bool m_numbered = false; // whether the axes carry numbers: not while no point is drawn
    // The values each axis shows: those of the placed points, or 0 to 1 where none is placed.
    std::pair<double, double> m_across{0, 1};
    std::pair<double, double> m_down{0, 1};
    bool m_decimated = true;

    QFont m_labelFont;
    QFont m_titleFont;
    QSizeF m_size;
    Layout m_layout;
    mutable std::optional<Drawn> m_drawn;
};
