#pragma once

#include "volume/depthtables.h"
#include "volume/ui/tablewindow.h"

#include <memory>

// The volumes by band in a window of their own, as "Volumes by band..." of the volume window
// asks for them: a band a row, with "Save as CSV..." as the command line's --bands writes it.
class BandTableWindow : public TableWindow
{
    Q_OBJECT

public:
    BandTableWindow(Services &services, QWidget *parent = nullptr);

    // Shows `table`, of the report named `reportName`, in place of what the window showed.
    void showTable(std::shared_ptr<const BandTable> table, const QString &reportName);
};
