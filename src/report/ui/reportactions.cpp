#include "reportactions.h"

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
    intervals = std::get<Intervals>(std::move(result));

    // All the cells in one list, handed over whole: no list per row and no second copy of the
    // texts, which counts at tens of thousands of rows. The columns are intervalTableRow's.
    QList<QString> cells;
    cells.reserve((intervals.size() - 1) * 4);
    for (qsizetype k = 1; k < intervals.size(); ++k) {
        const IntervalRecord &record = intervals[k];
        cells << record.InitialDepth << record.EndDepth << record.CutVolume << record.FillVolume;
    }
    grid.setRows(1);
    grid.addRowCells(std::move(cells));
}

void openReport(CommonDialog &dialog, TextArea &textEdit, Services &services, QWidget *window)
{
    dialog.CancelError = true;
    dialog.Filter = QStringLiteral("Text (.txt)|*.txt");
    dialog.InitDir = services.environment(QStringLiteral("USERPROFILE")) + QStringLiteral("/My Documents");
    dialog.DialogTitle = QStringLiteral("Open a file...");
    if (!dialog.ShowOpen(services, window))
        return; // a cancel changes nothing
    loadReport(dialog.FileName, textEdit, services, window);
}

bool loadDroppedReport(CommonDialog &dialog, const QString &path, TextArea &textEdit, Services &services,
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

