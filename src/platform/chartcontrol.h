#pragma once

#include "common/chartseries.h"
#include "draw/depthchart.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

// The chart on the screen: a DepthChart painted at the control's size, where hovering a point
// shows its texts and a click on a point or its line chooses its row. It also takes a table under
// the data-grid convention: row 1 holds the series labels from column 2 on, column 1 the category
// labels from row 2 on, and the other cells the values, read as numbers under the control's
// locale.
class ChartControl : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MaxMarkedPoints = DepthChart::MaxMarkedPoints;

    explicit ChartControl(QWidget *parent = nullptr);

    // Replaces what the chart shows.
    void setContent(const ChartContent &content);
    void setSeries(const QList<ChartSeries> &series);
    // Replaces what the chart shows by the table's contents.
    void setData(int rows, int columns, const ChartCellReader &cell);
    // Any table with rows(), columns() and a cell(row, column) that gives an optional text.
    template<typename Table>
    requires requires(const Table &table)
    {
        table.rows();
        table.columns();
        table.cell(1, 1);
    }
    void setData(const Table &table)
    {
        setData(table.rows(), table.columns(),
                [&table](int row, int column) -> std::optional<QString> { return table.cell(row, column); });
    }

    QString categoryAxisTitle() const { return m_chart.categoryAxisTitle(); }
    void setCategoryAxisTitle(const QString &title);
    QString valueAxisTitle() const { return m_chart.valueAxisTitle(); }
    void setValueAxisTitle(const QString &title);

    int seriesCount() const { return m_chart.seriesCount(); }
    QString seriesLabel(int series) const { return m_chart.seriesLabel(series); }
    QList<QPointF> points(int series) const { return m_chart.points(series); }
    QList<QList<QPointF>> lines(int series) const { return m_chart.lines(series); }
    bool markersVisible() const { return m_chart.markersVisible(); }
    // The category texts of the rows: the table's label column, or those of the first series.
    QStringList categoryLabels() const;
    double categoryTickStep() const { return m_chart.categoryTickStep(); }
    bool valueAxisReversed() const { return m_chart.valueAxisReversed(); }
    QString pointText(int series, int index) const { return m_chart.pointText(series, index); }

    void setHighlightedRow(int index);
    int highlightedRow() const { return m_chart.highlightedRow(); }
    QList<QPointF> highlightedPoints() const { return m_chart.highlightedPoints(); }

    // What the pointer shows over the plot, beside a crosshair through it: the text for the
    // numbers under it along the category and the value axis. Where it gives an empty text, only
    // the crosshair is shown. Without it the pointer shows neither.
    using PointerText = std::function<QString(double category, double value)>;
    void setPointerText(PointerText text);
    // The label the pointer shows now, and its box in the control; empty while there is none.
    QString pointerLabel() const { return m_pointer ? m_pointer->label : QString(); }
    QRectF pointerLabelBox() const { return m_pointer ? m_pointer->box : QRectF(); }
    // Where the crosshair crosses, in the control's coordinates; nullopt while it is not shown.
    std::optional<QPointF> crosshair() const;

    // The chart as shown, laid out at the control's size.
    DepthChart *chart() { return &m_chart; }
    const DepthChart *chart() const { return &m_chart; }

signals:
    // The user clicked on the point of a data row (index from 0), or on the line nearest to it.
    void rowClicked(int index);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct Pointer
    {
        QPointF at;
        QString label;
        QRectF box; // empty without a label
    };

    // After a change of what the chart shows: drawn anew, without what the pointer showed.
    void showAnew();
    void showPointText(QPointF position, QPoint global);
    // `position` in the control; outside the plot the crosshair goes.
    void showPointer(QPointF position);
    void hidePointer();
    void paintPointer(QPainter &painter) const;

    DepthChart m_chart;
    QStringList m_categories; // set by a table
    ChartSeries m_named;      // else the series whose points name the rows, asked only when shown
    PointerText m_pointerText;
    std::optional<Pointer> m_pointer;
};
