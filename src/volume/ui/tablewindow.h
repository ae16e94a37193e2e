#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class FlexGrid;
class Services;

// A table that the volume window shows in a window of its own: the grid, read from its source
// when it shows the rows, and "Save as CSV..." below it, which writes what the command line
// writes of the same table. Escape closes it.
class TableWindow : public QWidget
{
    Q_OBJECT

public:
    // The objectNames and the names screen readers read.
    struct Names
    {
        QString window;
        QString grid;
        QString gridAccessible;
        QString save;
        QString saveAccessible;
    };

    TableWindow(Services &services, const Names &names, int height, QWidget *parent = nullptr);

protected:
    // Shows the table under `title` in place of what the window showed: `header`, then `rows`
    // rows whose cells `cell` gives, and `csv` for "Save as CSV...".
    void showRows(const QString &title, const QStringList &header, int rows,
                  std::function<QString(int row, int column)> cell, std::function<QByteArray()> csv);

private:
    FlexGrid *m_grid = nullptr;
};
