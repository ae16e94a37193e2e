/*
 * Makes a whole window a drop target for local files by filtering the events of the window and its
 * drop-taking controls. The constructor installs the filter; eventFilter then asks localFile
 * whether a drag carries a local file. If so, it consumes the event, and a drop ends in the
 * dropped signal; otherwise the event goes on to the control.
 */
#include "platform/filedrop.h"

#include <QAbstractScrollArea>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

FileDrop::FileDrop(QWidget *window)
    : QObject(window)
{
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    // A drag goes to the innermost widget under the mouse that takes drops, so every such
    // control (text areas take drops on their viewport) is watched as well.
    for (QWidget *child : window->findChildren<QWidget *>()) {
        if (child->acceptDrops())
            child->installEventFilter(this);
        if (auto *area = qobject_cast<QAbstractScrollArea *>(child))
            area->viewport()->installEventFilter(this);
    }
}

QString FileDrop::localFile(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls())
        return {};
    for (const QUrl &url : mime->urls()) {
        if (url.isLocalFile())
            return QDir::toNativeSeparators(url.toLocalFile());
    }
    return {};
}

bool FileDrop::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDropEvent *>(event);
        // Leaving the switch reaches the base filter, which returns false, so the control still
        // gets its text drag.
        if (localFile(drag->mimeData()).isEmpty())
            break;
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QString path = localFile(drop->mimeData());
        if (path.isEmpty())
            break;
        // A move would allow the source program to delete its file.
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // The path is captured by value because the mime data need not outlive the event.
        QMetaObject::invokeMethod(
            this, [this, path] { emit dropped(path); }, Qt::QueuedConnection);
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
