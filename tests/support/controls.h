#pragma once

#include "platform/chartcontrol.h"
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "volume/ui/form_calculate.h"
#include "volume/ui/form_graph.h"

#include <QPushButton>
#include <QWidget>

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
