/*
 * Shows a chart in a widget and answers the mouse over it. The setters hand new data to the chart,
 * then drop the crosshair and repaint, since its label was made for the former content. A mouse
 * move looks for a point whose text goes into a tooltip and, where a pointer text is set, stores
 * the crosshair and label that the next paint draws over the chart. The chart is kept at the
 * widget's size, because pointer positions are passed to it unconverted.
 */
#include "platform/chartcontrol.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace {

// The chart's white background stands this far inside the control, with round corners, over the
// window's colour.
constexpr qreal BackgroundInset = 9;
constexpr qreal BackgroundRadius = 5;
// How near the pointer must come to a line or a marker for its texts to show.
constexpr qreal HoverRoom = 4;

const QColor CrosshairColour(0x60, 0x60, 0x60);
const QColor LabelFill(0xff, 0xff, 0xe8);
const QColor LabelBorder(0x90, 0x90, 0x90);
constexpr qreal LabelPadding = 3;

} // namespace

ChartControl::ChartControl(QWidget *parent)
    : QWidget(parent)
{
    // Without tracking, Qt sends move events only while a button is held, and hovering would show
    // nothing.
    setMouseTracking(true);
    m_chart.resize(size());
}

void ChartControl::setContent(const ChartContent &content)
{
    m_chart.setContent(content, locale());
    m_categories.clear();
    // With no series, value(0) gives a default-constructed one instead of failing.
    m_named = content.series.value(0);
    showAnew();
}

void ChartControl::setSeries(const QList<ChartSeries> &series)
{
    m_chart.setSeries(series, locale());
    m_categories.clear();
    m_named = series.value(0);
    showAnew();
}

void ChartControl::setData(int rows, int columns, const ChartCellReader &cell)
{
    m_chart.setSeries(chartSeriesOfTable(rows, columns, cell, locale()), locale());
    // The label column names the rows also where no column of values follows it.
    m_named = {};
    m_categories.clear();
    // Row 1 holds the series labels, so four rows give three categories. A cell without a text
    // adds an empty one, which keeps the later labels at their rows.
    for (int row = 2; row <= rows; ++row)
        m_categories.append(cell(row, 1).value_or(QString()));
    showAnew();
}

QStringList ChartControl::categoryLabels() const
{
    // At most one of the two sources is filled, as each setter clears the one it does not use; the
    // labels of a table and of a series never mix.
    QStringList labels = m_categories;
    for (int row = 0; row < m_named.points.size(); ++row)
        labels.append(m_named.textsOf(row).first);
    return labels;
}

void ChartControl::setCategoryAxisTitle(const QString &title)
{
    m_chart.setCategoryAxisTitle(title);
    showAnew();
}

void ChartControl::setValueAxisTitle(const QString &title)
{
    m_chart.setValueAxisTitle(title);
    showAnew();
}

void ChartControl::setHighlightedRow(int index)
{
    // Unlike a change of content, this leaves the crosshair and its label standing.
    m_chart.setHighlightedRow(index);
    update();
}

void ChartControl::showAnew()
{
    hidePointer();
    update();
}

void ChartControl::setPointerText(PointerText text)
{
    m_pointerText = std::move(text);
    // The label on show came from the former function, so it goes until the next mouse move.
    hidePointer();
}

std::optional<QPointF> ChartControl::crosshair() const
{
    return m_pointer ? std::optional(m_pointer->at) : std::nullopt;
}

bool ChartControl::event(QEvent *event)
{
    // The context menu takes the mouse: the crosshair would stand still beside it, and after it,
    // as if the pointer were still there.
    if (event->type() == QEvent::ContextMenu)
        hidePointer();
    return QWidget::event(event);
}

void ChartControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath background;
    background.addRoundedRect(
        QRectF(rect()).adjusted(BackgroundInset, BackgroundInset, -BackgroundInset, -BackgroundInset), BackgroundRadius,
        BackgroundRadius);
    painter.fillPath(background, Qt::white);
    m_chart.paint(painter, DepthChart::Target::Screen);
    paintPointer(painter);
}

void ChartControl::resizeEvent(QResizeEvent *)
{
    // The stored crosshair and label box were placed for the former size, so they are dropped
    // along with it.
    m_chart.resize(size());
    hidePointer();
}

void ChartControl::mouseMoveEvent(QMouseEvent *event)
{
    showPointText(event->position(), event->globalPosition().toPoint());
    // showPointer calls the function unchecked, and calling an empty std::function throws.
    if (m_pointerText)
        showPointer(event->position());
}

void ChartControl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A negative row means that the click chose none, and no signal is sent.
    const int row = m_chart.rowClickedAt(event->position());
    if (row >= 0)
        emit rowClicked(row);
}

void ChartControl::leaveEvent(QEvent *)
{
    QToolTip::hideText();
    hidePointer();
}

void ChartControl::showPointText(QPointF position, QPoint global)
{
    const std::optional<DepthChart::Hit> hit = m_chart.hitTest(position, HoverRoom);
    const QString text = hit ? m_chart.pointText(hit->series, hit->row) : QString();
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(global, text, this);
}

void ChartControl::showPointer(QPointF position)
{
    const QRectF plot = m_chart.plotArea();
    if (!plot.contains(position) || m_chart.seriesCount() == 0) {
        hidePointer();
        return;
    }
    const QPointF value = m_chart.mapToValue(position);
    // The label is made here, once per move, and kept, so that a repaint does not call the
    // function again.
    Pointer pointer{position, m_pointerText(value.x(), value.y()), {}};
    if (!pointer.label.isEmpty()) {
        const QFontMetricsF metrics(m_chart.labelFont());
        const QSizeF box(metrics.horizontalAdvance(pointer.label) + 2 * LabelPadding,
                         metrics.height() + 2 * LabelPadding);
        // Right of and above the pointer, inside the plot where there is room.
        QPointF corner(position.x() + 10, position.y() - box.height() - 6);
        // With the plot's right edge at 400, a pointer at 380 and a box 60 wide, the box would end
        // at 450, so it goes to the left and starts at 310.
        if (corner.x() + box.width() > plot.right())
            corner.setX(position.x() - 10 - box.width());
        if (corner.y() < plot.top())
            corner.setY(position.y() + 10);
        pointer.box = QRectF(corner, box);
    }
    m_pointer = pointer;
    update();
}

void ChartControl::hidePointer()
{
    // Moves outside the plot come here again and again; without a crosshair there is nothing to
    // repaint.
    if (!m_pointer)
        return;
    m_pointer.reset();
    update();
}

void ChartControl::paintPointer(QPainter &painter) const
{
    if (!m_pointer)
        return;
    const QRectF plot = m_chart.plotArea();
    QPen cross(CrosshairColour);
    cross.setStyle(Qt::DashLine);
    cross.setCosmetic(true);
    // Level and upright lines stay sharp without antialiasing, which is turned on again for the
    // label's text.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(cross);
    painter.drawLine(QPointF(plot.left(), m_pointer->at.y()), QPointF(plot.right(), m_pointer->at.y()));
    painter.drawLine(QPointF(m_pointer->at.x(), plot.top()), QPointF(m_pointer->at.x(), plot.bottom()));
    if (m_pointer->label.isEmpty())
        return;
    painter.setPen(LabelBorder);
    painter.setBrush(LabelFill);
    painter.drawRect(m_pointer->box);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    painter.setFont(m_chart.labelFont());
    const QFontMetricsF metrics(m_chart.labelFont());
    // drawText takes the baseline, not the top of the text, hence the ascent added to the padding.
    painter.drawText(m_pointer->box.topLeft() + QPointF(LabelPadding, LabelPadding + metrics.ascent()),
                     m_pointer->label);
}
