#include "volume/ui/comparisonwindow.h"

#include "platform/flexgrid.h"
#include "platform/fonts.h"

#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

ComparisonWindow::ComparisonWindow(Services &services, QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("ComparisonWindow"));
    // Closed, it is only hidden: the volume window shows it again when the comparison changes.
    // It follows the volume window's builds, which happen as that window becomes the active one.
    setAttribute(Qt::WA_ShowWithoutActivating);
    GridCompare = new FlexGrid(this);
    GridCompare->setObjectName(QStringLiteral("GridCompare"));
    GridCompare->setAccessibleName(QStringLiteral("Compared volumes"));
    GridCompare->setFont(Fonts::fixedPitch());
    GridCompare->setServices(&services);
    GridCompare->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    auto *save = new QPushButton(QStringLiteral("Save as CSV..."), this);
    save->setObjectName(QStringLiteral("ComSaveComparison"));
    save->setAccessibleName(QStringLiteral("Save the compared volumes as CSV"));
    connect(save, &QPushButton::clicked, GridCompare, &FlexGrid::saveAsCsv);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GridCompare);
    layout->addWidget(save, 0, Qt::AlignRight);
    resize(560, 480);
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &QWidget::close);
}

void ComparisonWindow::showComparison(std::shared_ptr<const Comparison> comparison)
{
    QStringList names;
    for (int k = 0; k < comparison->reportCount(); ++k)
        names.append(comparison->name(k));
    setWindowTitle(QStringLiteral("Compared volumes: ") + names.join(QStringLiteral(", ")));
    const QStringList header = comparison->header();
    GridCompare->clear();
    GridCompare->setCols(int(header.size()));
    GridCompare->setRows(1);
    GridCompare->setFixedRows(1);
    for (int column = 0; column < header.size(); ++column)
        GridCompare->setTextMatrix(0, column, header[column]);
    // The grid reads the rows from the comparison when it shows them.
    GridCompare->addSourceRows(comparison->rowCount(), [comparison](int row, int column) {
        if (column == 0)
            return comparison->depthText(row);
        if (comparison->hasDifference() && column == 3)
            return comparison->differenceText(row);
        return comparison->volumeText(column - 1, row);
    });
    GridCompare->setCsvContent([comparison] { return comparison->csv(); });
}
