#pragma once

#include <QList>

class QLocale;

// How the volume table of a PDF report runs over its pages: down a column, then down the next
// column to its right, then on to the next page. Page 1 has less room (the heading and the
// chart stand above the table), possibly none.
namespace PdfPages {

// The room for the table on a page: columns side by side, and data rows in each below its header.
struct Room
{
    int columns = 0;
    int rowsPerColumn = 0;
};

// One column of a page: the data rows firstRow .. firstRow + rows - 1, counted from 0.
struct Column
{
    int firstRow = 0;
    int rows = 0;

    bool operator==(const Column &) const = default;
};

using Page = QList<Column>;

// How many column groups of `groupWidth` stand side by side across `width`, with `gap` between
// neighbours and none after the last one.
int groupsAcross(qreal width, qreal groupWidth, qreal gap);

// The pages for `rows` data rows, page 1 with the room `first` and every further page with
// `later` (at least one column of one row is assumed there). Always at least one page: page 1
// carries the heading even when the table starts on page 2 or has no rows.
QList<Page> layOut(int rows, Room first, Room later);

// True where Letter is the paper in use: the territories that keep to it, and US customary
// measures; A4 everywhere else.
bool usesLetterPaper(const QLocale &locale);

} // namespace PdfPages
