#pragma once

#include <QByteArray>
#include <QList>
#include <QModelIndexList>
#include <QString>
#include <QStringList>

class FlexGridModel;

// A grid's cells as text for other programs: tab-separated for the clipboard, CSV for a file.
// Cell texts go out exactly as the grid shows them, so a decimal comma stays a comma.
namespace TableExport {

// The header row and then the data rows, limited to the rows and columns that the selection
// (indexes of the grid's model) touches; the whole table when the selection is empty.
QList<QStringList> cells(const FlexGridModel &grid, const QModelIndexList &selection = {});

// One line per row ending in LF, cells between tabs. A cell holding a tab, a line break or a
// double quote is quoted the way spreadsheets read it back, with its quotes doubled.
QString tabSeparated(const QList<QStringList> &rows);

// Comma-separated values in UTF-8: a field holding a comma, a double quote, CR or LF is
// quoted with its quotes doubled, and every record ends in CR LF.
QByteArray csv(const QList<QStringList> &rows);

// Writes the whole table as CSV through QSaveFile; false when it could not be written.
bool saveCsv(const FlexGridModel &grid, const QString &path);

} // namespace TableExport
