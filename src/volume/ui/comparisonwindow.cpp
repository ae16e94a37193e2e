#include "volume/ui/comparisonwindow.h"

ComparisonWindow::ComparisonWindow(Services &services, QWidget *parent)
    : TableWindow(services,
                  {QStringLiteral("ComparisonWindow"), QStringLiteral("GridCompare"),
                   QStringLiteral("Compared volumes"), QStringLiteral("ComSaveComparison"),
                   QStringLiteral("Save the compared volumes as CSV")},
                  480, parent)
{
    // Closed, it is only hidden: the volume window shows it again when the comparison changes.
    // It follows the volume window's builds, which happen as that window becomes the active one.
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void ComparisonWindow::showComparison(std::shared_ptr<const Comparison> comparison)
{
    QStringList names;
    for (int k = 0; k < comparison->reportCount(); ++k)
        names.append(comparison->name(k));
    showRows(
        QStringLiteral("Compared volumes: ") + names.join(QStringLiteral(", ")), comparison->header(),
        comparison->rowCount(), [comparison](int row, int column) { return comparison->cell(row, column); },
        [comparison] { return comparison->csv(); });
}
