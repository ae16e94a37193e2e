#pragma once

#include <QByteArray>
#include <QList>
#include <QModelIndexList>
#include <QString>
#include <QStringList>

class FlexGridModel;

// A grid's cells for other programs, in the forms of TableText.
namespace TableExport {

// The header row and then the data rows, limited to the rows and columns that the selection
// (indexes of the grid's model) touches; the whole table when the selection is empty.
QList<QStringList> cells(const FlexGridModel &grid, const QModelIndexList &selection = {});

// Writes the whole table as CSV through QSaveFile; false when it could not be written.
bool saveCsv(const FlexGridModel &grid, const QString &path);

} // namespace TableExport
