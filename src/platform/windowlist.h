#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

// The program's open windows in the order they were created (the main window is entry 0),
// and their Activate event: a window becoming the active one among the program's own windows.
// Coming back from another program to the window that was active does not activate it again.
class WindowList : public QObject
{
    Q_OBJECT

public:
    explicit WindowList(QObject *parent = nullptr);

    // Adds a window; it leaves the list when it is destroyed.
    void add(QWidget *window);
    int count() const;
    QWidget *at(int index) const;
    // Closes entry index; a window that deletes itself on close is destroyed.
    void unload(int index);

signals:
    void activated(QWidget *window);

private:
    void focusWindowChanged();

    QList<QPointer<QWidget>> m_windows;
    QPointer<QWidget> m_lastActive;
};
