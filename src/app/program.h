#pragma once

#include "platform/windowlist.h"
#include "report/intervalchecks.h"
#include "report/intervalorigin.h"
#include "report/intervals.h"
#include "volume/charttable.h"
#include "volume/ui/graphwindow.h"

class Services;

// What the program's windows share for as long as the program runs: the interval list with what
// it was built from and what its checks found, the chart table, the list of open windows, the
// chart window and the outside services.
struct Program
{
    explicit Program(Services &services)
        : services(services)
        , graph(windows, chartTable, services)
    {
    }

    Services &services;
    Intervals intervals;
    IntervalOrigin intervalOrigin; // written with `intervals`, by Fill Grid alone
    IntervalChecks intervalChecks; // likewise
    ChartTable chartTable;
    WindowList windows;
    GraphWindow graph;
};
