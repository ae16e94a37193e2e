#pragma once

#include <QList>
#include <QString>
#include <QStringList>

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
// carries the heading even when the table starts on page 2 or has no rows. A page takes as few
// columns as its rows need and shares its rows evenly among them, the first columns taking one
// more where they do not share evenly: 45 rows in columns of 43 stand as 23 and 22, not 43 and 2.
QList<Page> layOut(int rows, Room first, Room later);

// Where a column group stands across a page.
struct Slot
{
    qreal left = 0;
    qreal width = 0;

    bool operator==(const Slot &) const = default;
};

// The places of `count` column groups that share the page's width between them, with `gap`
// between neighbours: the columns of a page are laid out over the whole width.
QList<Slot> slotsAcross(qreal width, int count, qreal gap);

// The right edges of the cells of a group's columns, whose widths are `widths` with `gap`
// between neighbours, in a slot: the room the slot has beyond them goes to the columns in equal
// shares, so that the group fills its slot. Columns wider than the slot keep their widths.
QList<qreal> cellRights(const Slot &slot, const QList<qreal> &widths, qreal gap);

// The line under a PDF report's heading, from the rows of its volume table (the header row, then
// one row per depth: the depth and the volume down to it): "22 intervals from 100.00 to 132.00,
// total 314.7". Depths longer than 15 characters are cut to their first 15 and "…", as the status
// line cuts them; the total stands whole. A table summed from the bottom holds its total in its
// first row, and says so: "..., total 314.7, summed from the bottom". Empty for a table without
// data rows.
QString tableSummary(const QList<QStringList> &table, bool fromBottom = false);

// True where Letter is the paper in use: the territories that keep to it, and US customary
// measures; A4 everywhere else.
bool usesLetterPaper(const QLocale &locale);

} // namespace PdfPages
