#pragma once

#include "common/chartseries.h"
#include "platform/depthchart.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QChartView;

// The chart on the screen: a DepthChart in a view, where hovering a point shows its texts and a
// click on a point or its line chooses its row. It also takes a table under the data-grid
// convention: row 1 holds the series labels from column 2 on, column 1 the category labels from
// row 2 on, and the other cells the values, read as numbers under the control's locale.
class ChartControl : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MaxMarkedPoints = DepthChart::MaxMarkedPoints;

    explicit ChartControl(QWidget *parent = nullptr);
    ~ChartControl() override;

    // Replaces what the chart shows.
    void setContent(const ChartContent &content);
    void setSeries(const QList<ChartSeries> &series);
    // Replaces what the chart shows by the table's contents.
    void setData(int rows, int columns, const ChartCellReader &cell);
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

    QString categoryAxisTitle() const { return m_chart->categoryAxisTitle(); }
    void setCategoryAxisTitle(const QString &title) { m_chart->setCategoryAxisTitle(title); }
    QString valueAxisTitle() const { return m_chart->valueAxisTitle(); }
    void setValueAxisTitle(const QString &title) { m_chart->setValueAxisTitle(title); }

    int seriesCount() const { return m_chart->seriesCount(); }
    QString seriesLabel(int series) const { return m_chart->seriesLabel(series); }
    QList<QPointF> points(int series) const { return m_chart->points(series); }
    QList<QList<QPointF>> lines(int series) const { return m_chart->lines(series); }
    bool markersVisible() const { return m_chart->markersVisible(); }
    // The category texts of the rows: the table's label column, or those of the first series.
    QStringList categoryLabels() const { return m_categories; }
    double categoryTickStep() const { return m_chart->categoryTickStep(); }
    bool valueAxisReversed() const { return m_chart->valueAxisReversed(); }
    QString pointText(int series, int index) const { return m_chart->pointText(series, index); }

    void setHighlightedRow(int index) { m_chart->setHighlightedRow(index); }
    int highlightedRow() const { return m_chart->highlightedRow(); }
    QList<QPointF> highlightedPoints() const { return m_chart->highlightedPoints(); }

    DepthChart *chart() const { return m_chart; }

signals:
    // The user clicked on the point of a data row (index from 0), or on the line nearest to it.
    void rowClicked(int index);

private:
    void showPointText(int series, int run, const QPointF &position, bool hovered);

    DepthChart *m_chart = nullptr; // the view's
    QChartView *m_view = nullptr;
    QStringList m_categories;
};
