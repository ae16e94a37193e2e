#pragma once

#include "report/intervals.h"

#include <QWidget>

class ChartTable;
class FlexGrid;
class GraphWindow;
class QPushButton;
class Services;
class WindowList;

// The volume window: the volume accumulated down to every depth of the interval list, rebuilt
// each time the window becomes the active one of the program.
class Form_Calculate : public QWidget
{
    Q_OBJECT

public:
    Form_Calculate(const Intervals &intervals, ChartTable &chartTable, GraphWindow &graph, Services &services,
                   WindowList &windows, QWidget *parent = nullptr);

    static constexpr auto NoDataMessage = "No valid data in Grid !";

    // Rebuilds the table; on failure shows the message and closes the window.
    void Form_Activate();

private:
    void Form_Load();
    void InitGridCalc();
    void ComGraph_Click();

    // The controls, each also named so by its objectName.
    FlexGrid *GridCalc = nullptr;
    QPushButton *ComGraph = nullptr;

    const Intervals &m_intervals;
    ChartTable &m_chartTable;
    GraphWindow &m_graph;
    Services &m_services;
};
