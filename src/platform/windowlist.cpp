#include "platform/windowlist.h"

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
    // A widget's guards are cleared only after its destroyed signal, so the entry is matched by
    // its address as well.
    connect(window, &QObject::destroyed, this, [this](QObject *gone) {
        m_windows.removeIf([gone](const QPointer<QWidget> &entry) { return !entry || entry.data() == gone; });
    });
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
    QWidget *listed = nullptr;
    for (const QPointer<QWidget> &window : m_windows) {
        if (window && window->windowHandle() == focus) {
            listed = window;
            break;
        }
    }
    // A message box or dialog of ours is not listed and leaves the last active window as it is.
    if (!listed || listed == m_lastActive)
        return;
    m_lastActive = listed;
    // The handler may show a modal message and close windows: nothing here touches the list after.
    emit activated(listed);
}
