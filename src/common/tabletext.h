#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <string>
#include <string_view>

// A table's cells as text for other programs: tab-separated for the clipboard, CSV for a file.
// Cell texts go out exactly as the table shows them, so a decimal comma stays a comma.
namespace TableText {

// One line per row ending in LF, cells between tabs. A cell holding a tab, a line break or a
// double quote is quoted the way spreadsheets read it back, with its quotes doubled.
QString tabSeparated(const QList<QStringList> &rows);

// Comma-separated values in UTF-8: a field holding a comma, a double quote, CR or LF is
// quoted with its quotes doubled, and every record ends in CR LF.
QByteArray csv(const QList<QStringList> &rows);

// The same, a field at a time, for a table that is not held as rows of texts.
class CsvWriter
{
public:
    // About this many bytes will be written.
    explicit CsvWriter(qsizetype expectedSize = 0);

    void field(QStringView text);
    // A field of ASCII characters that needs no quotes, such as a number.
    void plainField(std::string_view text);
    void endRecord();
    QByteArray bytes() const;

private:
    // QByteArray appends a byte through its general insert; a table writes hundreds of
    // thousands of short pieces.
    std::string m_bytes;
    bool m_recordStarted = false;
};

} // namespace TableText
