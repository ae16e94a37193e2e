#pragma once

#include "report/intervalchecks.h"
#include "report/intervalorigin.h"
#include "report/intervals.h"
#include "report/intervalsource.h"

#include <QWidget>

#include <optional>

class ChartTable;
class FlexGrid;
class GraphWindow;
class QPushButton;
class Services;
class StatusLine;
class WindowList;

// The volume window: the volume accumulated down to every depth of the interval list, rebuilt
// each time the window becomes the active one of the program.
class Form_Calculate : public QWidget
{
    Q_OBJECT

public:
    // `origin` is what the interval list was built from, and `checks` what its checks found: the
    // status line names the report, and the PDF report states both.
    Form_Calculate(const Intervals &intervals, const IntervalOrigin &origin, const IntervalChecks &checks,
                   ChartTable &chartTable, GraphWindow &graph, Services &services, WindowList &windows,
                   QWidget *parent = nullptr);

    static constexpr auto NoDataMessage = "No valid data in Grid !";

    // Rebuilds the table; on failure shows the message and closes the window.
    void Form_Activate();

    // Says in the status line what the table was built from, and whether the interval list has
    // been replaced since.
    void showStatus();
    // Whether the table was built from the interval list as it is now, so that its row k is
    // interval row k.
    bool showsCurrentIntervals() const;
    // Selects a row of the table (from 1) and highlights its point on the chart, as the interval
    // table's row of that number was chosen. Nothing else follows from it.
    void followRow(int row);

signals:
    // The user chose a row of the table (from 1), in the table or by its point on the chart.
    void rowChosen(int row);

private:
    void Form_Load();
    void InitGridCalc();
    void ComGraph_Click();
    void GridCalc_SaveAsPdf();
    void GridCalc_RowChosen(int row);
    void ChartCalc_RowClicked(int index);
    void highlightOnChart(int row);
    ChartTable gridChartTable() const;
    // Whether the chart window is open and shows the chart of this table.
    bool chartShowsTable() const;

    // The controls, each also named so by its objectName.
    FlexGrid *GridCalc = nullptr;
    QPushButton *ComGraph = nullptr;
    StatusLine *Status = nullptr;

    const Intervals &m_intervals;
    const IntervalOrigin &m_origin;
    const IntervalChecks &m_checks;
    // What the table shows was built from, as it was then, and its count of intervals; none
    // before a build.
    std::optional<IntervalSource> m_built;
    int m_builtCount = 0;
    ChartTable &m_chartTable;
    GraphWindow &m_graph;
    Services &m_services;
};
