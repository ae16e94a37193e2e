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

    // Shows the chart window with the chart table as it is now: a new window takes it when it is
    // created, an open one takes it in place of the table it showed, and comes to the front.
    // `source` names what the table was made from, so that its rows can be matched later.
    void show(int source = 0);
    Form_Graph *window() const { return m_window; }
    // What the table the chart shows was made from, as show() was told.
    int source() const { return m_source; }

private:
    WindowList &m_windows;
    const ChartTable &m_chartTable;
    Services &m_services;
    QPointer<Form_Graph> m_window;
    int m_source = 0;
};
