#pragma once

#include "platform/windowlist.h"
#include "volume/reportmodel.h"
#include "volume/ui/graphwindow.h"

class Services;

// What the program's windows share for as long as the program runs: the report on its way
// through the program, the list of open windows, the chart window and the outside services.
struct Program
{
    explicit Program(Services &services)
        : services(services)
        , graph(windows, services, model)
    {
    }

    Services &services;
    ReportModel model;
    WindowList windows;
    GraphWindow graph;
};
