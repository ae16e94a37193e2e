#include "platform/screenfit.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace ScreenFit {

namespace {

// Where a window of `size` starts along one axis of an area from `first` to `first + room`.
int fittedStart(int start, int size, int first, int room)
{
    return std::max(std::min(start, first + room - size), first);
}

// Fits its window once, at the window's first expose: the window system has placed the window
// and its frame by then, and the user has not yet had a chance to move it.
class FitWhenPlaced : public QObject
{
public:
    explicit FitWhenPlaced(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        QWindow *handle = m_window->windowHandle();
        if (watched == m_window && event->type() == QEvent::Show && handle && !m_watching) {
            handle->installEventFilter(this);
            m_watching = true;
        } else if (watched == handle && event->type() == QEvent::Expose && handle->isExposed()) {
            fit();
            handle->removeEventFilter(this);
            m_window->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    void fit()
    {
        const QRect frame = m_window->frameGeometry();
        const QRect place = fitted(frame, m_window->screen()->availableGeometry());
        if (place.topLeft() != frame.topLeft())
            m_window->move(place.topLeft());
    }

    QWidget *m_window;
    bool m_watching = false;
};

} // namespace

QRect fitted(const QRect &frame, const QRect &available)
{
    return QRect(fittedStart(frame.x(), frame.width(), available.x(), available.width()),
                 fittedStart(frame.y(), frame.height(), available.y(), available.height()), frame.width(),
                 frame.height());
}

void keepOnScreen(QWidget *window)
{
    new FitWhenPlaced(window);
}

} // namespace ScreenFit
