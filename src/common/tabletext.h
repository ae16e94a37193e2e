#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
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
    void plainField(std::string_view text)
    {
        char *out = fieldStart(text.size());
        m_size = size_t(std::copy(text.begin(), text.end(), out) - m_bytes.data());
    }
    // The same, written in place by `write(out)`, which writes at most `most` bytes at `out` and
    // returns where it ended: a figure goes in without a copy. Where `write` returns nullptr, it
    // had nothing plain to write: nothing is written, and false returned.
    template<typename Write>
    bool plainFieldWith(size_t most, Write write)
    {
        const size_t size = m_size;
        const bool recordStarted = m_recordStarted;
        const char *end = write(fieldStart(most));
        if (!end) {
            m_size = size;
            m_recordStarted = recordStarted;
            return false;
        }
        m_size = size_t(end - m_bytes.data());
        return true;
    }
    void endRecord()
    {
        char *out = room(2);
        out[0] = '\r';
        out[1] = '\n';
        m_size += 2;
        m_recordStarted = false;
    }
    // What was written; the writer is then done.
    QByteArray bytes();

private:
    // Room for `count` more bytes after those written; where they go.
    char *room(size_t count)
    {
        if (m_size + count > size_t(m_bytes.size()))
            grow(count);
        return m_bytes.data() + m_size;
    }
    void grow(size_t count);
    // The comma before a field after the first of its record, and room for `most` bytes after it.
    char *fieldStart(size_t most)
    {
        char *out = room(most + 1);
        if (m_recordStarted) {
            *out++ = ',';
            ++m_size;
        }
        m_recordStarted = true;
        return out;
    }

    // The bytes written are the first m_size; the rest is room, not yet touched, so that a large
    // table costs its pages once. Written through a pointer: QByteArray appends a byte through its
    // general insert, and a table writes hundreds of thousands of short pieces.
    QByteArray m_bytes;
    size_t m_size = 0;
    bool m_recordStarted = false;
};

} // namespace TableText
