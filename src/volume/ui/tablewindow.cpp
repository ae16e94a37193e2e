/*
 * Builds a top-level window around one grid and a save button, which a subclass then fills through
 * showRows(), as often as it needs. Both the cells and the CSV bytes come from functions handed on
 * to the grid; the window itself keeps neither.
 */
#include "volume/ui/tablewindow.h"

#include "platform/flexgrid.h"
#include "platform/fonts.h"

#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

TableWindow::TableWindow(Services &services, const Names &names, int height, QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(names.window);
    m_grid = new FlexGrid(this);
    m_grid->setObjectName(names.grid);
    m_grid->setAccessibleName(names.gridAccessible);
    m_grid->setFont(Fonts::fixedPitch());
    m_grid->setServices(&services);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    auto *save = new QPushButton(QStringLiteral("Save as CSV..."), this);
    save->setObjectName(names.save);
    save->setAccessibleName(names.saveAccessible);
    connect(save, &QPushButton::clicked, m_grid, &FlexGrid::saveAsCsv);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addWidget(save, 0, Qt::AlignRight);
    resize(560, height);
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &QWidget::close);
}

// `cell` is called after this returns, so whatever it captures must stay valid while the grid
// holds these rows.
void TableWindow::showRows(const QString &title, const QStringList &header, int rows,
                           std::function<QString(int row, int column)> cell, std::function<QByteArray()> csv)
{
    setWindowTitle(title);
    m_grid->clear();
    m_grid->setCols(int(header.size()));
    // Only the header row is set up here, so the source rows added below follow it from row 1.
    m_grid->setRows(1);
    m_grid->setFixedRows(1);
    for (int column = 0; column < header.size(); ++column)
        m_grid->setTextMatrix(0, column, header[column]);
    // The grid reads the rows from their source when it shows them.
    m_grid->addSourceRows(rows, std::move(cell));
    m_grid->setCsvContent(std::move(csv));
}
