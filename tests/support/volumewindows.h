#pragma once

#include "platform/windowlist.h"
#include "support/activation.h"
#include "support/controls.h"
#include "support/scriptedservices.h"
#include "volume/reportmodel.h"
#include "volume/ui/form_calculate.h"
#include "volume/ui/form_graph.h"
#include "volume/ui/graphwindow.h"

#include <QPointer>
#include <QTest>
#include <QWidget>

// The program-wide state the volume and chart windows share, with a plain window standing for
// the main window as entry 0 of the window list.
struct VolumeWindows
{
    VolumeWindows()
    {
        main.setObjectName(QStringLiteral("main"));
        main.resize(200, 100);
        windows.add(&main);
        main.show();
    }

    ~VolumeWindows()
    {
        delete calculate;
        delete graph.window();
    }

    // What the main window's "Calculate" does: the user presses it in the main window.
    Form_Calculate *pressCalculate()
    {
        if (!activate(&main))
            return nullptr;
        if (!calculate)
            calculate = new Form_Calculate(model, graph, services, windows);
        calculate->show();
        calculate->raise();
        calculate->activateWindow();
        return calculate;
    }

    // Calculate, and wait until the window is active with its table.
    bool calculateShown() { return pressCalculate() && QTest::qWaitForWindowActive(calculate); }

    // "Graph" in the volume window, and wait until the chart window is active.
    bool pressGraph()
    {
        ComGraph(calculate)->click();
        return graph.window() && QTest::qWaitForWindowActive(graph.window());
    }

    ScriptedServices services;
    ReportModel model;
    WindowList windows;
    GraphWindow graph{windows, services, model};
    QWidget main;
    QPointer<Form_Calculate> calculate;
};
