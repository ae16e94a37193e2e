#pragma once

#include <QString>

// The names that the windows' Save As dialogs propose for what they write from a report.
namespace SaveNames {

// The report's file name without its last suffix, followed by `suffix`, in the report's folder:
// "/data/r01.txt" and "-volumes.csv" give "/data/r01-volumes.csv", as --volumes {name}-volumes.csv
// names it beside the report. Without a report file (a typed text), `fallback` alone, which the
// dialog puts in the user's documents folder.
QString besideReport(const QString &reportPath, const QString &suffix, const QString &fallback);

} // namespace SaveNames
