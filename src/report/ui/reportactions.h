#pragma once

#include "report/filledgrid.h"
#include "report/reportreader.h"

#include <QString>

#include <memory>
#include <optional>

struct CommonDialog;
class FlexGrid;
class Services;
class TextArea;
class QWidget;

// What the main window's report buttons do, apart from the window that holds the controls.
namespace ReportActions {

// The interval table after an accepted Fill Grid: one row per element from the first interval to
// the closing record, and the problem cells with their notes; "Save as CSV..." proposes a file
// named after the report, in its folder.
void showIntervals(FlexGrid &grid, std::shared_ptr<const FilledGrid> filled);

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

// "Save text as...": asks for a file, proposing one beside the report loaded last (`reportPath`, empty for
// none), and writes the text as the text area shows it, its lines ended by CR LF, in UTF-8, whole
// or not at all. The path written; nullopt after a cancel, and after a failed write, which shows
// its message.
std::optional<QString> saveText(const TextArea &textEdit, const QString &reportPath, Services &services,
                                QWidget *window);

} // namespace ReportActions
