#pragma once

#include "report/intervalsource.h"
#include "volume/ui/form_graph.h"

#include <QPointer>

#include <optional>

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
    // `source` is what the table was built from, so that its rows can be matched later and its
    // report saved; none when that is not known.
    void show(std::optional<IntervalSource> source);
    Form_Graph *window() const { return m_window; }
    // The generation of the interval list that the table the chart shows was built from, as
    // show() was told; -1 while no window is open or that is not known.
    int source() const;

private:
    WindowList &m_windows;
    const ChartTable &m_chartTable;
    Services &m_services;
    QPointer<Form_Graph> m_window;
};
