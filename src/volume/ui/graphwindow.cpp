/*
 * Keeps a single chart window behind a QPointer, which turns null when the window is destroyed, so
 * show() either creates one or refills the one still open.
 */
#include "volume/ui/graphwindow.h"

#include "platform/windowlist.h"
#include "volume/ui/form_graph.h"

GraphWindow::GraphWindow(WindowList &windows, Services &services, const ReportModel &model)
    : m_windows(windows)
    , m_services(services)
    , m_model(model)
{
}

void GraphWindow::show(const ChartTable &table)
{
    if (!m_window) {
        m_window = new Form_Graph(table, m_services);
        m_window->setModel(&m_model);
        m_windows.add(m_window);
    } else {
        // "Graph" has just built this table; an older picture would pass for the answer.
        m_window->showTable(table);
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

int GraphWindow::source() const
{
    // The table is tested as well, since an open window can hold a null one.
    return m_window && m_window->shownTable() ? m_window->shownTable()->source.origin.generation : -1;
}
