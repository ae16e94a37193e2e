#pragma once

#include "report/intervalchecks.h"
#include "report/intervalorigin.h"

#include <QStringList>

// What a table built from the interval list came from: the list's origin and what its checks
// found, as Fill Grid left them. A table keeps them as they were when it was built, so that it
// still says where it came from after the list has been replaced.
struct IntervalSource
{
    IntervalOrigin origin;
    IntervalChecks checks;

    // The warnings of the checks for the list, one short line each, in the words of the signs,
    // the status lines and --checks: the lines of the list's text that its column ends cut, End
    // Column 1 first with the lines that hold tabs after it, then the problems of its intervals,
    // row by row.
    QStringList warnings() const;
};
