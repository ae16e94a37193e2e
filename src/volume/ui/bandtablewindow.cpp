#include "volume/ui/bandtablewindow.h"

#include "platform/flexgrid.h"
#include "platform/fonts.h"

#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

BandTableWindow::BandTableWindow(Services &services, QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("BandTableWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    GridBands = new FlexGrid(this);
    GridBands->setObjectName(QStringLiteral("GridBands"));
    GridBands->setAccessibleName(QStringLiteral("Volumes by band"));
    GridBands->setFont(Fonts::fixedPitch());
    GridBands->setServices(&services);
    GridBands->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    auto *save = new QPushButton(QStringLiteral("Save as CSV..."), this);
    save->setObjectName(QStringLiteral("ComSaveBands"));
    save->setAccessibleName(QStringLiteral("Save the bands as CSV"));
    connect(save, &QPushButton::clicked, GridBands, &FlexGrid::saveAsCsv);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GridBands);
    layout->addWidget(save, 0, Qt::AlignRight);
    resize(560, 420);
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &QWidget::close);
}

void BandTableWindow::showTable(std::shared_ptr<const BandTable> table, const QString &reportName)
{
    setWindowTitle(reportName.isEmpty() ? QStringLiteral("Volumes by band")
                                        : QStringLiteral("Volumes by band: %1").arg(reportName));
    const QStringList header = BandTable::header();
    GridBands->clear();
    GridBands->setCols(BandTable::ColumnCount);
    GridBands->setRows(1);
    GridBands->setFixedRows(1);
    for (int column = 0; column < BandTable::ColumnCount; ++column)
        GridBands->setTextMatrix(0, column, header[column]);
    // The grid reads the rows from the table when it shows them, and saves what --bands writes.
    GridBands->addSourceRows(table->bandCount(), [table](int row, int column) { return table->cell(row, column); });
    GridBands->setCsvContent([table] { return table->csv(); });
}
