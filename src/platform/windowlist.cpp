#include "windowlist.h"

#include <QGuiApplication>
#include <QWindow>

WindowList::WindowList(QObject *parent)
    : QObject(parent)
{
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &WindowList::focusWindowChanged);
}

void WindowList::add(QWidget *window)
{
    m_windows.append(window);
    connect(window, &QObject::destroyed, this, [this] { m_windows.removeAll(nullptr); });
}

int WindowList::count() const
{
    int n = 0;
    for (const QPointer<QWidget> &window : m_windows)
        n += window ? 1 : 0;
    return n;
}

QWidget *WindowList::at(int index) const
{
    for (const QPointer<QWidget> &window : m_windows) {
        if (!window)
            continue;
        if (index-- == 0)
            return window;
    }
    return nullptr;
}

void WindowList::unload(int index)
{
    if (QWidget *window = at(index))
        window->close();
}

void WindowList::focusWindowChanged()
{
    const QWindow *focus = QGuiApplication::focusWindow();
    if (!focus)
        return; // another program took the focus: remember who had it
    for (const QPointer<QWidget> &window : m_windows) {
        if (!window || window->windowHandle() != focus)
            continue;
        if (window != m_lastActive) {
            m_lastActive = window;
            emit activated(window);
        }
        return;
    }
    // A message box or dialog of ours: not one of the listed windows.
}
