#pragma once

#include "common/linenumbers.h"
#include "report/printedtotals.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <array>

// What the interval list was built from: the report file, the report text and the column ends
// that the last accepted Fill Grid used, and the line of the text each interval was taken from.
// Fill Grid writes it where it writes Intervals.
struct IntervalOrigin
{
    QString reportPath; // the full path of the report file whose text it was; empty for none
    QString text;
    int colEnd1 = 0;
    int colEnd2 = 0;
    QList<int> sourceLines; // of each element of the list, as the division gives them
    // The lines of the text that each column end cuts, and those that hold a tab.
    std::array<LineNumbers, 2> cuts;
    LineNumbers tabs;
    // The lines of the report file that print its own total, as loading noted them.
    PrintedTotalLines printedTotals;
    // Counts the lists that accepted Fill Grids gave, a list equal to the one before counting
    // once: a table built from the list knows by it whether the list has changed since.
    int generation = 0;

    // The report file's name without its folder, as the status lines name it; empty for none.
    QString reportName() const;

    // Whether the interval table is older than the text: the report text or a column end differs
    // from what the last Fill Grid used. Before any Fill Grid, a text that holds anything is newer
    // than the empty table.
    bool olderThan(QStringView reportText, int colEnd1, int colEnd2) const;

    // The interval row taken from a line of the text; 0 when that line gave none.
    int rowOfLine(int line) const;
    // The line an interval row was taken from; the closing record's is that of the last interval,
    // whose end depth it carries. 0 for none.
    int lineOfRow(int row) const;
};
