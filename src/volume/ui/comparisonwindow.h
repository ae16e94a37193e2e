#pragma once

#include "volume/comparison.h"
#include "volume/ui/tablewindow.h"

#include <memory>

// The volume table beside the reports it is compared with, in a window of its own: at each row of
// the volume table every report's volume down to its depth and, with two reports, the difference;
// with "Save as CSV..." as the command line writes a comparison.
class ComparisonWindow : public TableWindow
{
    Q_OBJECT

public:
    ComparisonWindow(Services &services, QWidget *parent = nullptr);

    // Shows `comparison` in place of what the window showed.
    void showComparison(std::shared_ptr<const Comparison> comparison);
};
