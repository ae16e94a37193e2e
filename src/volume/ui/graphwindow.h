#pragma once

#include "volume/ui/form_graph.h"

#include <QPointer>

#include <memory>

class ReportModel;
class Services;
class WindowList;
struct VolumeTable;

// The program's one chart window: created when first shown, and again after it was closed.
class GraphWindow
{
public:
    GraphWindow(WindowList &windows, Services &services, const ReportModel &model);

    // Shows the chart window with the chart of the chart table: a new window takes it when it is
    // created, an open one takes it in place of the table it showed, and comes to the front.
    void show(const ChartTable &table);
    Form_Graph *window() const { return m_window; }
    // The generation of the interval list that the table the chart shows was built from; -1
    // while no window is open or that is not known.
    int source() const;

private:
    WindowList &m_windows;
    Services &m_services;
    const ReportModel &m_model;
    QPointer<Form_Graph> m_window;
};
