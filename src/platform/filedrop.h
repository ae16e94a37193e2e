#pragma once

#include <QObject>
#include <QString>

class QMimeData;
class QWidget;

// Lets a window take a file dropped anywhere on it, also over its controls that take drops of
// text themselves: a drag that carries a local file is the window's, any other drag goes to
// the control under the mouse as before.
class FileDrop : public QObject
{
    Q_OBJECT

public:
    // Watches the window and those of its controls that exist now.
    explicit FileDrop(QWidget *window);

    // The first local file among the dragged URLs, in the system's notation; empty when the
    // drag carries none.
    static QString localFile(const QMimeData *mime);

signals:
    // After the drop has ended, so that a message shown for the file does not hold up the
    // program that the file was dragged from.
    void dropped(const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
