#pragma once

#include "volume/ui/form_graph.h"

#include <QPointer>

class ChartTable;
class Services;
class WindowList;

// The program's one chart window: created when first shown, and again after it was closed.
class GraphWindow
{
public:
    GraphWindow(WindowList &windows, const ChartTable &chartTable, Services &services);

    // Shows the chart window; a new window takes the chart table as it is now, an open one is
    // only brought to the front.
    void show();
    Form_Graph *window() const { return m_window; }

private:
    WindowList &m_windows;
    const ChartTable &m_chartTable;
    Services &m_services;
    QPointer<Form_Graph> m_window;
};
