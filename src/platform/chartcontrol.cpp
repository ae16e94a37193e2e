#include "platform/chartcontrol.h"

#include <QChartView>
#include <QCursor>
#include <QToolTip>
#include <QVBoxLayout>

ChartControl::ChartControl(QWidget *parent)
    : QWidget(parent)
    , m_chart(new DepthChart)
{
    m_view = new QChartView(m_chart, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(m_chart, &DepthChart::lineHovered, this, &ChartControl::showPointText);
    connect(m_chart, &DepthChart::rowClicked, this, &ChartControl::rowClicked);
}

ChartControl::~ChartControl() = default;

namespace {

QStringList categoriesOf(const QList<ChartSeries> &series)
{
    QStringList labels;
    if (!series.isEmpty()) {
        for (const ChartSeries::Point &point : series.constFirst().points)
            labels.append(point.xText);
    }
    return labels;
}

} // namespace

void ChartControl::setContent(const ChartContent &content)
{
    m_chart->setContent(content, locale());
    m_categories = categoriesOf(content.series);
}

void ChartControl::setSeries(const QList<ChartSeries> &series)
{
    m_chart->setSeries(series, locale());
    m_categories = categoriesOf(series);
}

void ChartControl::setData(int rows, int columns, const ChartCellReader &cell)
{
    m_chart->setSeries(chartSeriesOfTable(rows, columns, cell, locale()), locale());
    // The label column names the rows also where no column of values follows it.
    m_categories.clear();
    for (int row = 2; row <= rows; ++row)
        m_categories.append(cell(row, 1).value_or(QString()));
}

void ChartControl::showPointText(int series, int run, const QPointF &position, bool hovered)
{
    if (!hovered) {
        QToolTip::hideText();
        return;
    }
    const int row = m_chart->nearestRow(series, run, position);
    const QString text = row < 0 ? QString() : m_chart->pointText(series, row);
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(QCursor::pos(), text, m_view);
}
