#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QCategoryAxis;
class QChart;
class QChartView;
class QLineSeries;
class QValueAxis;

// A chart that draws a table under the data-grid convention: row 1 holds the series labels from
// column 2 on, column 1 the category labels from row 2 on, and the other cells the values.
// Every type is drawn as a 2-D line chart with a marker at each point; categories are evenly
// spaced, the value axis runs downward, and a value that does not read as a number leaves a gap.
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

    // The chart type (1: 2-D line chart). Other values are kept and drawn as the line chart too.
    int chartType() const { return m_chartType; }
    void setChartType(int type) { m_chartType = type; }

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
    // The points of a series as drawn: x is the category index from 0, y the value.
    QList<QPointF> points(int series) const;
    // The unbroken runs of a series; a gap starts a new run.
    QList<QList<QPointF>> lines(int series) const;
    bool markersVisible() const { return m_markers; }
    QStringList categoryLabels() const { return m_categories; }
    // The categories whose labels are shown at the present size, in increasing order.
    QList<int> shownCategoryLabels() const { return m_shownLabels; }
    bool valueAxisReversed() const;
    // The text shown when the mouse hovers over point index of a series.
    QString pointText(int series, int index) const;

    QChart *chart() const { return m_chart; }

private:
    struct Series
    {
        QString label;
        QStringList valueTexts;          // one per category, as the table gave it
        QList<QLineSeries *> lines;      // one per unbroken run
    };

    void clearSeries();
    void addLine(int series, const QList<QPointF> &points);
    void updateCategoryLabels();
    double labelWidth(int category);
    void showPointText(int series, const QPointF &position, bool hovered);

    int m_chartType = 1;
    QChartView *m_view = nullptr;
    QChart *m_chart = nullptr;
    QCategoryAxis *m_categoryAxis = nullptr;
    QValueAxis *m_valueAxis = nullptr;
    QList<Series> m_series;
    QStringList m_categories;
    QList<double> m_labelWidths; // measured lazily; negative until measured
    QList<int> m_shownLabels;
    bool m_markers = true;
    int m_labelStep = 0; // 0 until labels are placed for the present table
};
