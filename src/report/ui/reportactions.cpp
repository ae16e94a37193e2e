#include "report/ui/reportactions.h"

#include "platform/commondialog.h"
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "platform/services.h"
#include "report/reportreader.h"

#include <QCursor>

namespace ReportActions {

void fillGrid(const TextArea &textEdit, int colEnd1, int colEnd2, Intervals &intervals, FlexGrid &grid,
              Services &services, QWidget *window)
{
    auto result = divideReport(textEdit.text(), colEnd1, colEnd2);
    if (const auto *refusal = std::get_if<FillGridRefusal>(&result)) {
        services.message(window, refusalMessage(*refusal), MessageButtons::Ok);
        return;
    }
    intervals = std::get<Division>(std::move(result)).intervals;

    // The table reads its rows from the list when it shows them: tens of thousands of rows then
    // cost no copy of their texts. It keeps the list as it is now, a shared copy, so it mirrors
    // this Fill Grid until the next one replaces its rows.
    grid.setRows(1);
    grid.addSourceRows(int(intervals.size() - 1), [shown = intervals](int row, int col) {
        return intervalTableRow(shown[row + 1]).value(col);
    });
}

void openReport(CommonDialog &dialog, TextArea &textEdit, Services &services, QWidget *window)
{
    dialog.CancelError = true;
    dialog.Filter = QStringLiteral("Text (.txt)|*.txt|All files (*)|*");
    dialog.InitDir = services.environment(QStringLiteral("USERPROFILE")) + QStringLiteral("/My Documents");
    dialog.DialogTitle = QStringLiteral("Open a file...");
    if (!dialog.ShowOpen(services, window))
        return; // a cancel changes nothing
    loadReport(dialog.FileName, textEdit, services, window);
}

bool loadChosenReport(CommonDialog &dialog, const QString &path, TextArea &textEdit, Services &services,
                      QWidget *window)
{
    dialog.FileName = path;
    return loadReport(path, textEdit, services, window);
}

bool loadReport(const QString &path, TextArea &textEdit, Services &services, QWidget *window)
{
    textEdit.setText({});
    window->setCursor(Qt::WaitCursor);
    const ReportRead read = readReportFile(path);
    textEdit.setText(read.text);
    window->unsetCursor();
    if (!read.ok) {
        services.message(window, QLatin1String(OpenErrorMessage), MessageButtons::Ok);
        return false;
    }
    window->setWindowTitle(window->windowTitle() + QStringLiteral(" => ") + path);
    return true;
}

} // namespace ReportActions

