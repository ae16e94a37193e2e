/*
 * Shows a DepthChart in a view and lets the pointer read values from it. The chart gets the
 * content while the category texts are kept here, so setContent(), setSeries() and setData() renew
 * both together. The chart's signals drive the tooltip and pass on the chosen row. Mouse events of
 * the viewport come through eventFilter(), which moves or hides the crosshair and its label once
 * setPointerText() has supplied a function.
 */
#include "platform/chartcontrol.h"

#include <QChartView>
#include <QCursor>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QMouseEvent>
#include <QPen>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>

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

    // The crosshair and its label, over the series.
    QPen cross(QColor(0x60, 0x60, 0x60));
    cross.setStyle(Qt::DashLine);
    // A cosmetic pen keeps its width on the screen whatever the view's scale.
    cross.setCosmetic(true);
    m_crossAcross = new QGraphicsLineItem(m_chart);
    m_crossDown = new QGraphicsLineItem(m_chart);
    m_labelBox = new QGraphicsRectItem(m_chart);
    // As a child of the box the text moves, hides and stacks with it, so the loop below that sets
    // up the items leaves it out.
    m_label = new QGraphicsSimpleTextItem(m_labelBox);
    for (QGraphicsLineItem *line : {m_crossAcross, m_crossDown})
        line->setPen(cross);
    m_labelBox->setBrush(QColor(0xff, 0xff, 0xe8));
    m_labelBox->setPen(QPen(QColor(0x90, 0x90, 0x90)));
    for (QGraphicsItem *item : std::initializer_list<QGraphicsItem *>{m_crossAcross, m_crossDown, m_labelBox}) {
        item->setZValue(100);
        item->setAcceptedMouseButtons(Qt::NoButton);
        item->hide();
    }
    // Without tracking, a widget gets mouse moves only while a button is held down.
    m_view->viewport()->setMouseTracking(true);
    m_view->viewport()->installEventFilter(this);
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
    // A cell without a text still adds an empty category, so that table row r stays at index r -
    // 2.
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

void ChartControl::setPointerText(PointerText text)
{
    m_pointerText = std::move(text);
    // A label made by the former function must not stay; the next mouse move shows the new one.
    hidePointer();
}

QString ChartControl::pointerLabel() const
{
    return m_labelBox->isVisible() ? m_label->text() : QString();
}

std::optional<QPointF> ChartControl::crosshair() const
{
    if (!m_crossAcross->isVisible())
        return std::nullopt;
    // The upright line has one x at both ends and the level line one y, so either end will do.
    return QPointF(m_crossDown->line().x1(), m_crossAcross->line().y1());
}

bool ChartControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport() && m_pointerText) {
        switch (event->type()) {
        case QEvent::MouseMove:
            showPointer(static_cast<QMouseEvent *>(event)->position().toPoint());
            break;
        // A picture or a report saved from the context menu must not hold the crosshair.
        case QEvent::Leave:
        case QEvent::ContextMenu:
            hidePointer();
            break;
        default:
            break;
        }
    }
    // The event is not consumed, so the view still handles it and the chart's own hovering and
    // clicks go on working.
    return QWidget::eventFilter(watched, event);
}

void ChartControl::showPointer(const QPoint &position)
{
    // Goes from viewport pixels through the scene to the chart's own coordinates, which the plot
    // area and the crosshair items use.
    const QPointF at = m_chart->mapFromScene(m_view->mapToScene(position));
    const QRectF plot = m_chart->plotArea();
    // mapToValue() below is given no series and goes by the chart's first one, so there has to be
    // one.
    if (!plot.contains(at) || m_chart->series().isEmpty()) {
        hidePointer();
        return;
    }
    m_crossAcross->setLine(plot.left(), at.y(), plot.right(), at.y());
    m_crossDown->setLine(at.x(), plot.top(), at.x(), plot.bottom());
    m_crossAcross->show();
    m_crossDown->show();
    const QPointF value = m_chart->mapToValue(at);
    const QString text = m_pointerText(value.x(), value.y());
    if (text.isEmpty()) {
        m_labelBox->hide();
        return;
    }
    m_label->setText(text);
    if (const QList<QAbstractAxis *> axes = m_chart->axes(Qt::Horizontal); !axes.isEmpty())
        m_label->setFont(axes.constFirst()->labelsFont());
    // Measured after the text and the font are set, as both change the size.
    const QRectF textRect = m_label->boundingRect();
    constexpr qreal Padding = 3;
    const QSizeF box(textRect.width() + 2 * Padding, textRect.height() + 2 * Padding);
    // Right of and above the pointer, inside the plot where there is room.
    QPointF corner(at.x() + 10, at.y() - box.height() - 6);
    // In a plot ending at x = 400, a box 80 wide for a pointer at 350 would reach 440, so it goes
    // to the left, from 260 to 340. The test against the top is separate, so in the upper right
    // corner both moves apply.
    if (corner.x() + box.width() > plot.right())
        corner.setX(at.x() - 10 - box.width());
    if (corner.y() < plot.top())
        corner.setY(at.y() + 10);
    m_labelBox->setRect(0, 0, box.width(), box.height());
    m_labelBox->setPos(corner);
    m_label->setPos(Padding, Padding);
    m_labelBox->show();
}

void ChartControl::hidePointer()
{
    m_crossAcross->hide();
    m_crossDown->hide();
    m_labelBox->hide();
}
