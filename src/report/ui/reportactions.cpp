#include "report/ui/reportactions.h"

#include "common/savefile.h"
#include "common/savenames.h"
#include "platform/commondialog.h"
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "platform/services.h"
#include "report/reportreader.h"

#include <QCursor>

namespace ReportActions {

void showIntervals(FlexGrid &grid, std::shared_ptr<const FilledGrid> filled)
{
    // The table reads its rows and its notes from the list and its checks when it shows them:
    // tens of thousands of rows then cost no copy of their texts. It keeps the list as it is now,
    // a shared copy, so it mirrors this Fill Grid until the next one replaces its rows.
    grid.setRows(1);
    grid.addSourceRows(int(filled->intervals.size() - 1), [filled](int row, int col) {
        // A cell's text outlives nothing of the list, but what the widget does with it may.
        return ownedText(intervalTableRow(filled->intervals[row + 1]).value(col));
    });
    grid.setNoteSource([filled](int row, int col) { return filled->source.checks.cellNote(row, col); });
    grid.setCsvContent([filled] { return intervalsCsv(filled->intervals); });
    grid.setCsvFileName(SaveNames::besideReport(filled->source.origin.reportPath, QStringLiteral("-intervals.csv"),
                                                QStringLiteral("intervals.csv")));
}

std::optional<ReportRead> openReport(CommonDialog &dialog, TextArea &textEdit, Services &services, QWidget *window)
{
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

std::optional<QString> saveText(const TextArea &textEdit, const QString &reportPath, Services &services,
                                QWidget *window)
{
    const std::optional<QString> path = services.saveFile(
        window, {QStringLiteral("Save text as"), QStringLiteral("Text (.txt)|*.txt|All files (*)|*"),
                 // Beside the report, not over it: the report holds lines the text area never shows.
                 SaveNames::besideReport(reportPath, QStringLiteral("-text.txt"), QStringLiteral("report.txt")),
                 QStringLiteral("txt")});
    if (!path)
        return std::nullopt;
    // UTF-8 holds every character that can be typed into the text, and the report reader takes
    // it back as it was shown, whatever encoding the report had.
    if (!SaveFile::write(*path, textEdit.text().toUtf8())) {
        services.message(window, QLatin1String(SaveFile::ErrorMessage), MessageButtons::Ok);
        return std::nullopt;
    }
    return path;
}

} // namespace ReportActions
