#include "platform/tableexport.h"

#include "common/savefile.h"
#include "platform/flexgrid.h"

#include <algorithm>

namespace {

QString quoted(QString field)
{
    field.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + field + QLatin1Char('"');
}

template<typename NeedsQuotes>
QString joined(const QList<QStringList> &rows, QChar separator, QLatin1String recordEnd, NeedsQuotes needsQuotes)
{
    QString text;
    for (const QStringList &row : rows) {
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c > 0)
                text += separator;
            text += needsQuotes(row[c]) ? quoted(row[c]) : row[c];
        }
        text += recordEnd;
    }
    return text;
}

bool holdsAny(const QString &field, QLatin1String characters)
{
    return std::any_of(field.cbegin(), field.cend(), [&](QChar ch) { return characters.contains(ch); });
}

} // namespace

namespace TableExport {

QList<QStringList> cells(const FlexGridModel &grid, const QModelIndexList &selection)
{
    QList<int> rows; // grid rows, the header row 0 first
    QList<int> cols;
    if (selection.isEmpty()) {
        for (int r = 0; r < grid.rows(); ++r)
            rows.append(r);
        for (int c = 0; c < grid.cols(); ++c)
            cols.append(c);
    } else {
        rows.append(0);
        for (const QModelIndex &index : selection) {
            if (index.model() != &grid || !index.isValid())
                continue;
            rows.append(index.row() + 1);
            cols.append(index.column());
        }
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        std::sort(cols.begin(), cols.end());
        cols.erase(std::unique(cols.begin(), cols.end()), cols.end());
        if (cols.isEmpty())
            return {};
    }

    QList<QStringList> result;
    result.reserve(rows.size());
    for (int r : rows) {
        QStringList row;
        row.reserve(cols.size());
        for (int c : cols)
            row.append(grid.textMatrix(r, c));
        result.append(std::move(row));
    }
    return result;
}

QString tabSeparated(const QList<QStringList> &rows)
{
    return joined(rows, QLatin1Char('\t'), QLatin1String("\n"),
                  [](const QString &field) { return holdsAny(field, QLatin1String("\t\r\n\"")); });
}

QByteArray csv(const QList<QStringList> &rows)
{
    return joined(rows, QLatin1Char(','), QLatin1String("\r\n"),
                  [](const QString &field) { return holdsAny(field, QLatin1String(",\"\r\n")); })
        .toUtf8();
}

bool saveCsv(const FlexGridModel &grid, const QString &path)
{
    return SaveFile::write(path, csv(cells(grid)));
}

} // namespace TableExport
