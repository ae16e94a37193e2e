#include "volume/ui/graphwindow.h"

#include "platform/windowlist.h"
#include "volume/ui/form_graph.h"

GraphWindow::GraphWindow(WindowList &windows, const ChartTable &chartTable, Services &services)
    : m_windows(windows)
    , m_chartTable(chartTable)
    , m_services(services)
{
}

void GraphWindow::show(std::optional<IntervalSource> source)
{
    if (!m_window) {
        m_window = new Form_Graph(m_chartTable, m_services);
        m_windows.add(m_window);
    } else {
        // "Graph" has just built this table; an older picture would pass for the answer.
        m_window->showTable(m_chartTable);
    }
    m_window->setMadeFrom(std::move(source));
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

int GraphWindow::source() const
{
    return m_window && m_window->madeFrom() ? m_window->madeFrom()->origin.generation : -1;
}
