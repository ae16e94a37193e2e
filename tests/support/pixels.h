#pragma once

// Reading a real window's pixels, for the tests that need real glyphs under Xvfb.
#include "platform/controls.h"

#include <QCoreApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QWidget>

#include <functional>
#include <utility>

namespace Pixels {

// What the window shows on the screen now, with its children: once it is exposed, the events
// that its last changes posted (layouts, the checks after a change) are handled and it is painted
// at once, so the grab reads the window as it stands, however busy the machine; a null image
// when the window is never exposed.
inline QImage shown(QWidget &window)
{
    if (!QTest::qWaitForWindowExposed(&window))
        return {};
    QCoreApplication::processEvents();
    window.repaint();
    return window.screen()->grabWindow(window.winId()).toImage();
}

// The dark pixels of the text, and the pure red and blue of the markers.
inline bool isInk(QRgb p)
{
    return qMax(qMax(qRed(p), qGreen(p)), qBlue(p)) < 110;
}

inline bool isRed(QRgb p)
{
    return qRed(p) > 200 && qGreen(p) < 70 && qBlue(p) < 70;
}

inline bool isBlue(QRgb p)
{
    return qBlue(p) > 200 && qRed(p) < 70 && qGreen(p) < 70;
}

// The first and one past the last x in row y, between x0 and x1, whose pixel passes the test;
// {-1, 0} for none.
inline std::pair<int, int> span(const QImage &image, int y, int x0, int x1, const std::function<bool(QRgb)> &test)
{
    int first = -1;
    int last = -1;
    for (int x = x0; x < x1; ++x) {
        if (test(image.pixel(x, y))) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return {first, last + 1};
}

// The middle of a span; -1 for none.
inline double middle(const std::pair<int, int> &span)
{
    return span.first < 0 ? -1 : (span.first + span.second) / 2.0;
}

// The y, in the window's pixels, through the middle of a line of the text area.
inline int lineMiddle(const TextArea *area, const QWidget *window, int block)
{
    const QTextCursor cursor(area->document()->findBlockByNumber(block));
    return area->viewport()->mapTo(window, area->cursorRect(cursor).center()).y();
}

} // namespace Pixels
