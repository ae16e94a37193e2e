#pragma once

#include <QCursor>
#include <QObject>

#include <array>

class ColumnEnds;
class QMouseEvent;
class TextArea;
class QWidget;

// Lets the mouse place the column ends: the red and the blue marker are dragged over the text or
// the ruler, and a click on the ruler takes the nearer end to the boundary clicked. The end
// follows the character boundary nearest the pointer through its scroll bar, so every step is an
// ordinary column-end change; an end stays within 0..80 and stops at the other marker, so that
// End Column 1 stays left of End Column 2.
class MarkerDrag : public QObject
{
    Q_OBJECT

public:
    MarkerDrag(ColumnEnds &columns, TextArea *textEdit, TextArea *ruler);

    // How near a marker, in pixels either side, the pointer takes hold of it.
    static constexpr int GrabDistance = 4;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The text area whose viewport `watched` is, or nullptr.
    TextArea *areaOf(QObject *watched) const;
    // The boundary nearest the pointer, 0..80, as the area lays out its characters.
    int boundaryAt(const TextArea *area, double x) const;
    // The marker within reach of x in the area's viewport (1 or 2), 0 for none; -1 when both
    // are, on the same place.
    int markerAt(const TextArea *area, double x) const;
    double markerX(const TextArea *area, int i) const;
    void follow(int boundary);
    void showGrab(QWidget *viewport, bool grab);

    bool pressed(TextArea *area, QMouseEvent *event);
    bool moved(TextArea *area, QMouseEvent *event);

    ColumnEnds &m_columns;
    TextArea *m_textEdit;
    TextArea *m_ruler;
    std::array<const QObject *, 2> m_viewports{};
    int m_dragged = 0;       // the end being dragged, -1 while the first move decides, 0 for none
    int m_pressBoundary = 0; // where a drag of two markers on one place started
    struct Hover
    {
        bool shown = false;
        QCursor before;
    };
    Hover m_hover[2]; // text, ruler
};
