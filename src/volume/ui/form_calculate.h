#pragma once

#include "report/intervalorigin.h"
#include "report/intervals.h"

#include <QWidget>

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
    // `origin` is what the interval list was built from; the status line names it.
    Form_Calculate(const Intervals &intervals, const IntervalOrigin &origin, ChartTable &chartTable, GraphWindow &graph,
                   Services &services, WindowList &windows, QWidget *parent = nullptr);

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
    void GridCalc_RowChosen(int row);
    void ChartCalc_RowClicked(int index);
    void highlightOnChart(int row);

    // The controls, each also named so by its objectName.
    FlexGrid *GridCalc = nullptr;
    QPushButton *ComGraph = nullptr;
    StatusLine *Status = nullptr;

    const Intervals &m_intervals;
    const IntervalOrigin &m_origin;
    // What the table shows: the report and the intervals it was built from; -1 before a build.
    QString m_builtName;
    int m_builtCount = 0;
    int m_builtGeneration = -1;
    ChartTable &m_chartTable;
    GraphWindow &m_graph;
    Services &m_services;
};
