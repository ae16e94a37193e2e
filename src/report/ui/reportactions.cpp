#include "report/ui/reportactions.h"

#include "platform/commondialog.h"
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "platform/services.h"
#include "report/reportreader.h"

#include <QCursor>
#include <QLocale>

namespace ReportActions {

bool fillGrid(const TextArea &textEdit, int colEnd1, int colEnd2, const QString &reportPath, FilledIntervals filled,
              FlexGrid &grid, Services &services, QWidget *window)
{
    const QString text = textEdit.text();
    auto result = divideReport(text, colEnd1, colEnd2);
    if (const auto *refusal = std::get_if<FillGridRefusal>(&result)) {
        services.message(window, refusalMessage(*refusal), MessageButtons::Ok);
        return false;
    }
    Division division = std::get<Division>(std::move(result));
    // A Fill Grid that gives the list it replaces leaves the tables built from it current.
    if (filled.origin.generation == 0 || division.intervals != filled.intervals)
        ++filled.origin.generation;
    filled.intervals = std::move(division.intervals);
    filled.origin.reportPath = reportPath;
    filled.origin.text = text;
    filled.origin.colEnd1 = colEnd1;
    filled.origin.colEnd2 = colEnd2;
    filled.origin.sourceLines = std::move(division.sourceLines);
    filled.checks = IntervalChecks(filled.intervals, QLocale());

    // The table reads its rows and its notes from the list and its checks when it shows them:
    // tens of thousands of rows then cost no copy of their texts. It keeps them as they are now,
    // shared copies, so it mirrors this Fill Grid until the next one replaces its rows.
    grid.setRows(1);
    grid.addSourceRows(int(filled.intervals.size() - 1), [shown = filled.intervals](int row, int col) {
        return intervalTableRow(shown[row + 1]).value(col);
    });
    grid.setNoteSource([checks = filled.checks](int row, int col) { return checks.cellNote(row, col); });
    return true;
}

std::optional<ReportRead> openReport(CommonDialog &dialog, TextArea &textEdit, Services &services, QWidget *window)
{
    dialog.CancelError = true;
    dialog.Filter = QStringLiteral("Text (.txt)|*.txt|All files (*)|*");
    dialog.InitDir = services.environment(QStringLiteral("USERPROFILE")) + QStringLiteral("/My Documents");
    dialog.DialogTitle = QStringLiteral("Open a file...");
    if (!dialog.ShowOpen(services, window))
        return std::nullopt; // a cancel changes nothing
    return loadReport(dialog.FileName, textEdit, services, window);
}

ReportRead loadChosenReport(CommonDialog &dialog, const QString &path, TextArea &textEdit, Services &services,
                            QWidget *window)
{
    dialog.FileName = path;
    return loadReport(path, textEdit, services, window);
}

ReportRead loadReport(const QString &path, TextArea &textEdit, Services &services, QWidget *window)
{
    textEdit.setText({});
    window->setCursor(Qt::WaitCursor);
    const ReportRead read = readReportFile(path);
    textEdit.setText(read.text);
    window->unsetCursor();
    if (!read.ok) {
        services.message(window, QLatin1String(OpenErrorMessage), MessageButtons::Ok);
        return read;
    }
    window->setWindowTitle(window->windowTitle() + QStringLiteral(" => ") + path);
    return read;
}

} // namespace ReportActions

