/*
 * Shows a band table through the generic TableWindow, which gets the title, header and row count,
 * and two functions for the cells and the CSV.
 */
#include "volume/ui/bandtablewindow.h"

BandTableWindow::BandTableWindow(Services &services, QWidget *parent)
    : TableWindow(services,
                  {QStringLiteral("BandTableWindow"), QStringLiteral("GridBands"), QStringLiteral("Volumes by band"),
                   QStringLiteral("ComSaveBands"), QStringLiteral("Save the bands as CSV")},
                  420, parent)
{
    // Closing deletes the window, so a pointer kept to it must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
}

// Both lambdas capture the shared pointer, which keeps the table alive while they exist.
void BandTableWindow::showTable(std::shared_ptr<const BandTable> table, const QString &reportName)
{
    // --bands writes the same CSV.
    showRows(
        reportName.isEmpty() ? QStringLiteral("Volumes by band")
                             : QStringLiteral("Volumes by band: %1").arg(reportName),
        BandTable::header(), table->bandCount(), [table](int row, int column) { return table->cell(row, column); },
        [table] { return table->csv(); });
}
