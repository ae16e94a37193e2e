#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class QChart;
class QAbstractSeries;
class QChartView;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

// A chart that draws a table under the data-grid convention: row 1 holds the series labels from
// column 2 on, column 1 the category labels from row 2 on, and the other cells the values.
// It is drawn as a 2-D line chart with a marker at each point. Category labels are numbers here
// (the cumulative volumes), so the category axis is a value axis too: each point stands at its
// label's number. Both axes span their values, with room for a point's marker at either end, and
// are marked in round steps whose labels fit at the present size. The value axis runs downward. A row whose label or value does not read as a
// number leaves a gap. Points whose numbers span more than a double holds along either axis
// cannot be placed: the chart then draws none, and axes without points carry no numbers.
class ChartControl : public QWidget
{
    Q_OBJECT

public:
    // Cell (row, column) of a table counted from 1; nullopt for an empty cell.
    using CellReader = std::function<std::optional<QString>(int row, int column)>;

    // Below this many points each point gets a marker; beyond, markers would merge into a solid
    // band anyway and only slow the drawing down.
    static constexpr int MaxMarkedPoints = 2000;

    explicit ChartControl(QWidget *parent = nullptr);
    ~ChartControl() override;

    // Replaces what the chart shows by the table's contents.
    void setData(int rows, int columns, const CellReader &cell);
    // Any table with rows(), columns() and a cell(row, column) that gives an optional text.
    template <typename Table>
        requires requires(const Table &table) {
            table.rows();
            table.columns();
            table.cell(1, 1);
        }
    void setData(const Table &table)
    {
        setData(table.rows(), table.columns(),
                [&table](int row, int column) -> std::optional<QString> { return table.cell(row, column); });
    }

    QString categoryAxisTitle() const;
    void setCategoryAxisTitle(const QString &title);
    QString valueAxisTitle() const;
    void setValueAxisTitle(const QString &title);

    int seriesCount() const { return int(m_series.size()); }
    QString seriesLabel(int series) const;
    // The points of a series as drawn: x is the number of the category label, y the value.
    QList<QPointF> points(int series) const;
    // The unbroken runs of a series; a gap starts a new run.
    QList<QList<QPointF>> lines(int series) const;
    bool markersVisible() const { return m_markers; }
    QStringList categoryLabels() const { return m_categories; }
    // The distance between two marked values of the category axis at the present size; 0 before
    // the chart is first laid out.
    double categoryTickStep() const { return m_tickStep; }
    bool valueAxisReversed() const;
    // The text shown when the mouse hovers over the point of data row index (from 0) of a series;
    // empty where the row has no point.
    QString pointText(int series, int index) const;

    // Shows the points of one data row (index from 0) in every series as highlighted; -1 shows
    // none. A new table shows none.
    void setHighlightedRow(int index);
    int highlightedRow() const { return m_highlighted; }
    // Where the highlighted points stand, as points() gives them.
    QList<QPointF> highlightedPoints() const;

    QChart *chart() const { return m_chart; }

signals:
    // The user clicked on the point of a data row (index from 0), or on the line nearest to it.
    void rowClicked(int index);

private:
    struct Series
    {
        QString label;
        QStringList valueTexts;          // one per category, as the table gave it
        QList<QLineSeries *> lines;      // one per unbroken run
        QList<QList<int>> rows;          // the data row of each point of each run
    };

    void clearSeries();
    void addLine(int series, const QList<QPointF> &points, const QList<int> &rows);
    // Marks both axes in round steps for the present size of the plot.
    void updateAxisMarks();
    // Marks both axes for a plot of this size; false where they cannot be marked.
    bool markAxes(QSizeF plot);
    void keepOutOfLegend(QAbstractSeries *series);
    void showPointText(int series, int run, const QPointF &position, bool hovered);
    // The data row of the point of a run nearest on the screen to `position`; -1 for none.
    int nearestRow(int series, int run, const QPointF &position) const;
    std::optional<QPointF> pointOfRow(int series, int index) const;

    QChartView *m_view = nullptr;
    QChart *m_chart = nullptr;
    QValueAxis *m_categoryAxis = nullptr;
    QValueAxis *m_valueAxis = nullptr;
    QList<Series> m_series;
    QScatterSeries *m_highlight = nullptr; // the chart's; null after the series were cleared
    int m_highlighted = -1;
    QStringList m_categories;
    bool m_numbered = true; // whether the axes are marked with numbers: not while no point is drawn
    // The values each axis shows: those of the placed points, or 0 to 1 where none is placed.
    std::pair<double, double> m_across{0, 1};
    std::pair<double, double> m_down{0, 1};
    bool m_markers = true;
    double m_tickStep = 0; // 0 until the category axis is marked for the present table and size
    QSizeF m_markedFor;    // the plot size the marks were chosen for
    QSizeF m_settledAt;    // the plot size the layout gave with those marks
    bool m_marking = false;
};
