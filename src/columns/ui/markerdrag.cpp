/*
 * Turns mouse events on the viewports of two text areas into moves of two column ends.
 * eventFilter() sorts the events: a press picks an end, moves carry it along and the release of
 * the left button lets it go. m_dragged holds that state between events, and while it is not 0,
 * presses, moves and releases are consumed instead of reaching the text area. With no drag under
 * way, moves only switch the cursor.
 */
#include "columns/ui/markerdrag.h"

#include "columns/columnlayout.h"
#include "columns/markermoves.h"
#include "columns/ui/columnends.h"
#include "platform/controls.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>

// Becomes a QObject child of `columns`, which therefore deletes it.
MarkerDrag::MarkerDrag(ColumnEnds &columns, TextArea *textEdit, TextArea *ruler)
    : QObject(&columns)
    , m_columns(columns)
    , m_textEdit(textEdit)
    , m_ruler(ruler)
{
    for (TextArea *area : {textEdit, ruler}) {
        // Moves without a button pressed show whether a marker can be taken.
        area->viewport()->setMouseTracking(true);
        area->viewport()->installEventFilter(this);
    }
    m_viewports = {textEdit->viewport(), ruler->viewport()};
}

TextArea *MarkerDrag::areaOf(QObject *watched) const
{
    // Compared by address alone: the areas may be going away while their viewports still get
    // events.
    if (watched == m_viewports[0])
        return m_textEdit;
    if (watched == m_viewports[1])
        return m_ruler;
    return nullptr;
}

int MarkerDrag::boundaryAt(const TextArea *area, double x) const
{
    // With column 0 at 5 and characters 8 wide, x = 30 gives 3.125 and so boundary 3, while x = 34
    // gives 3.625 and so 4.
    const long boundary = std::lround((x - area->columnX(0)) / area->characterWidth());
    return int(std::clamp<long>(boundary, ColumnLayout::MinEnd, ColumnLayout::MaxEnd));
}

double MarkerDrag::markerX(const TextArea *area, int i) const
{
    const QWidget *marker = m_columns.marker(i);
    const QPointF centre(marker->x() + marker->width() / 2.0, 0);
    // mapFrom() needs the marker's parent to be an ancestor of this viewport.
    return area->viewport()->mapFrom(marker->parentWidget(), centre).x();
}

int MarkerDrag::markerAt(const TextArea *area, double x) const
{
    const double distance1 = std::abs(x - markerX(area, 1));
    const double distance2 = std::abs(x - markerX(area, 2));
    if (std::min(distance1, distance2) > GrabDistance)
        return 0;
    // Distances are compared, not positions: markers at 100 and 106 with x = 103 are both 3 away
    // and also give -1.
    if (std::abs(distance1 - distance2) < 1)
        return -1;
    return distance1 < distance2 ? 1 : 2;
}

void MarkerDrag::follow(int boundary)
{
    const int i = m_dragged;
    // m_dragged must be 1 or 2 by now, since it picks the element; moved() settles -1 first.
    const int end = MarkerMoves::follow(i, boundary, {m_columns.ColEnd(1), m_columns.ColEnd(2)})[i - 1];
    if (end != m_columns.ColEnd(i))
        m_columns.moveEnd(i, end);
}

void MarkerDrag::showGrab(QWidget *viewport, bool grab)
{
    Hover &hover = m_hover[viewport == m_viewports[1] ? 1 : 0];
    if (grab == hover.shown)
        return;
    if (grab) {
        // Saved only on the change to shown; saving again on a later move would store the split
        // cursor itself.
        hover.before = viewport->cursor();
        viewport->setCursor(Qt::SplitHCursor);
    } else {
        viewport->setCursor(hover.before);
    }
    hover.shown = grab;
}

bool MarkerDrag::pressed(TextArea *area, QMouseEvent *event)
{
    const double x = event->position().x();
    const int marker = markerAt(area, x);
    const int boundary = boundaryAt(area, x);
    // Also true for -1. No end moves yet; the boundary is kept for moved() to compare with.
    if (marker != 0) {
        m_dragged = marker;
        m_pressBoundary = boundary;
        return true;
    }
    if (area != m_ruler)
        return false;
    // A click on the ruler takes the nearer end to the boundary clicked, and holds it.
    m_dragged = MarkerMoves::endForClick(boundary, {m_columns.ColEnd(1), m_columns.ColEnd(2)});
    follow(boundary);
    return true;
}

bool MarkerDrag::moved(TextArea *area, QMouseEvent *event)
{
    const double x = event->position().x();
    if (m_dragged == 0) {
        // A move with a button held, such as one selecting text, shows no grab cursor.
        showGrab(area->viewport(), event->buttons() == Qt::NoButton && markerAt(area, x) != 0);
        return false;
    }
    const int boundary = boundaryAt(area, x);
    if (m_dragged < 0) {
        // Two markers on one place: the first move off it tells which of them is taken.
        const int taken = MarkerMoves::endFromOnePlace(m_pressBoundary, boundary);
        if (taken == 0)
            return true;
        m_dragged = taken;
    }
    follow(boundary);
    return true;
}

bool MarkerDrag::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // An event type handled in the switch below must be listed here too.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove
        && type != QEvent::MouseButtonRelease && type != QEvent::Leave)
        return false;
    TextArea *area = areaOf(watched);
    if (!area)
        return false;
    switch (type) {
    case QEvent::MouseButtonPress:
    // Qt sends this in place of the second press of a quick pair, so it must be able to start a
    // drag as well.
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        return m_dragged != 0 || pressed(area, mouse);
    }
    case QEvent::MouseMove:
        return moved(area, static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Another button's release during a drag is swallowed and the drag goes on.
        if (m_dragged == 0 || mouse->button() != Qt::LeftButton)
            return m_dragged != 0 || area == m_ruler;
        m_dragged = 0;
        // Moves during the drag left the cursor alone, so it is brought up to date here.
        showGrab(area->viewport(), markerAt(area, mouse->position().x()) != 0);
        return true;
    }
    case QEvent::Leave:
        if (m_dragged == 0)
            showGrab(static_cast<QWidget *>(watched), false);
        return false;
    default:
        return false;
    }
}
