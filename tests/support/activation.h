#pragma once

#include <QTest>
#include <QWidget>

// Makes the window the active one; false when it does not become active. In a real X server
// without a window manager (the tests under Xvfb), X refuses a focus request older than another
// program's; each request also brings a newer server time for the next, so a refused one is
// asked again.
inline bool activate(QWidget *window)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        window->activateWindow();
        if (QTest::qWaitForWindowActive(window, 1000))
            return true;
    }
    return false;
}
