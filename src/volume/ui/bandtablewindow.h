#pragma once

#include "volume/depthtables.h"

#include <QWidget>

#include <memory>

class FlexGrid;
class Services;

// The volumes by band in a window of their own, as "Volumes by band..." of the volume window
// asks for them: a band a row, with "Save as CSV..." as the command line's --bands writes it.
class BandTableWindow : public QWidget
{
    Q_OBJECT

public:
    BandTableWindow(Services &services, QWidget *parent = nullptr);

    // Shows `table`, of the report named `reportName`, in place of what the window showed.
    void showTable(std::shared_ptr<const BandTable> table, const QString &reportName);

private:
    FlexGrid *GridBands = nullptr; // also its objectName
};
