#pragma once

#include "report/intervalchecks.h"
#include "report/intervalorigin.h"
#include "report/intervals.h"
#include "report/reportreader.h"

#include <QString>

#include <optional>

struct CommonDialog;
class FlexGrid;
class Services;
class TextArea;
class QWidget;

// What the main window's report buttons do, apart from the window that holds the controls.
namespace ReportActions {

inline constexpr auto OpenErrorMessage = "There is an error opening the file";

// What Fill Grid writes: the interval list, what it was built from, and what its checks found.
struct FilledIntervals
{
    Intervals &intervals;
    IntervalOrigin &origin;
    IntervalChecks &checks;
};

// Fill Grid: divides the report text at the column ends into the interval list, notes what it
// was built from (the report file at `reportPath`, the text, the column ends and the line of each
// interval) and checks it, and refills the interval table, whose problem cells get their notes.
// A refusal shows its message, leaves all of them as they were, and returns false.
bool fillGrid(const TextArea &textEdit, int colEnd1, int colEnd2, const QString &reportPath, FilledIntervals filled,
              FlexGrid &grid, Services &services, QWidget *window);

// The open button: sets up the File Open dialog and, unless the user cancels, loads the chosen
// report. The dialog keeps the last chosen name between calls. nullopt after a cancel.
std::optional<ReportRead> openReport(CommonDialog &dialog, TextArea &textEdit, Services &services, QWidget *window);

// A report file chosen outside the File Open dialog (dropped on the window, or named on the
// command line): loaded as if chosen in the dialog, which then starts from it the next time.
ReportRead loadChosenReport(CommonDialog &dialog, const QString &path, TextArea &textEdit, Services &services,
                            QWidget *window);

// Loads a report file into the text area and extends the window's title by " => " and the
// path; on failure shows the open error and leaves the items read before it. Returns the read,
// with its counts; its text is the text area's.
ReportRead loadReport(const QString &path, TextArea &textEdit, Services &services, QWidget *window);

} // namespace ReportActions
