#pragma once

#include "report/intervals.h"

#include <QString>

struct CommonDialog;
class FlexGrid;
class Services;
class TextArea;
class QWidget;

// What the main window's report buttons do, apart from the window that holds the controls.
namespace ReportActions {

inline constexpr auto OpenErrorMessage = "There is an error opening the file";

// Fill Grid: divides the report text at the column ends into `intervals` and refills the
// interval table. A refusal shows its message and leaves both as they were.
void fillGrid(const TextArea &textEdit, int colEnd1, int colEnd2, Intervals &intervals, FlexGrid &grid,
              Services &services, QWidget *window);

// The open button: sets up the File Open dialog and, unless the user cancels, loads the chosen
// report. The dialog keeps the last chosen name between calls.
void openReport(CommonDialog &dialog, TextArea &textEdit, Services &services, QWidget *window);

// A report file chosen outside the File Open dialog (dropped on the window, or named on the
// command line): loaded as if chosen in the dialog, which then starts from it the next time.
bool loadChosenReport(CommonDialog &dialog, const QString &path, TextArea &textEdit, Services &services,
                      QWidget *window);

// Loads a report file into the text area and extends the window's title by " => " and the
// path; on failure shows the open error and leaves the items read before it.
bool loadReport(const QString &path, TextArea &textEdit, Services &services, QWidget *window);

} // namespace ReportActions
