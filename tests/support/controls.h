#pragma once

#include "platform/chartcontrol.h"
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "volume/ui/form_calculate.h"
#include "volume/ui/form_graph.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QWidget>

#include <memory>

// A control of a window by its objectName, the system's own name. A missing control is a
// broken test, not a finding: the run stops and names it.
template<typename W>
W *findControl(const QWidget &window, const QString &name)
{
    W *control = window.findChild<W *>(name);
    if (!control)
        qFatal("%s has no control %s of the type asked for", qPrintable(window.objectName()), qPrintable(name));
    return control;
}

// The volume and chart windows' controls by the system's names.
inline FlexGrid *GridCalc(const Form_Calculate *window)
{
    return findControl<FlexGrid>(*window, QStringLiteral("GridCalc"));
}

inline QPushButton *ComGraph(const Form_Calculate *window)
{
    return findControl<QPushButton>(*window, QStringLiteral("ComGraph"));
}

inline StatusLine *VolumeStatus(const Form_Calculate *window)
{
    return findControl<StatusLine>(*window, QStringLiteral("Status"));
}

inline ChartControl *ChartCalc(const Form_Graph *window)
{
    return findControl<ChartControl>(*window, QStringLiteral("ChartCalc"));
}

// The data of files dragged from a file manager.
inline std::unique_ptr<QMimeData> files(const QList<QUrl> &urls)
{
    auto mime = std::make_unique<QMimeData>();
    mime->setUrls(urls);
    return mime;
}

// Drags the data onto the widget and drops it there, as the window system delivers a drop;
// whether the widget took the drag.
inline bool dragAndDrop(QWidget *target, const QMimeData *mime)
{
    const QPointF at(target->width() / 2, target->height() / 2);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    // The file is loaded once the drop has ended.
    QCoreApplication::processEvents();
    return drop.isAccepted();
}
