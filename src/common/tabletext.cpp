#include "common/tabletext.h"

#include <algorithm>

namespace {

bool holdsAny(QStringView field, std::u16string_view characters)
{
    return std::any_of(field.begin(), field.end(),
                       [&](QChar ch) { return characters.find(ch.unicode()) != std::u16string_view::npos; });
}

QString quoted(QString field)
{
    field.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + field + QLatin1Char('"');
}

} // namespace

namespace TableText {

QString tabSeparated(const QList<QStringList> &rows)
{
    QString text;
    for (const QStringList &row : rows) {
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c > 0)
                text += QLatin1Char('\t');
            text += holdsAny(row[c], u"\t\r\n\"") ? quoted(row[c]) : row[c];
        }
        text += QLatin1Char('\n');
    }
    return text;
}

QByteArray csv(const QList<QStringList> &rows)
{
    // Most tables are short numbers: about eight bytes a field.
    CsvWriter writer(rows.size() * (rows.isEmpty() ? 0 : rows.constFirst().size()) * 8);
    for (const QStringList &row : rows) {
        for (const QString &cell : row)
            writer.field(cell);
        writer.endRecord();
    }
    return writer.bytes();
}

CsvWriter::CsvWriter(qsizetype expectedSize)
{
    // QByteArray leaves the bytes it grows by as they are.
    m_bytes.resize(std::max<qsizetype>(expectedSize, 0));
}

void CsvWriter::grow(size_t count)
{
    m_bytes.resize(qsizetype(std::max(size_t(m_bytes.size()) * 2, m_size + count + 4096)));
}

void CsvWriter::field(QStringView text)
{
    char *out = fieldStart(size_t(text.size()));
    // Most fields are ASCII and need no quotes: they go in a byte at a time, and the rare other
    // field is taken back and written again.
    const size_t at = size_t(out - m_bytes.data());
    // Without a branch per character, so that the loop runs on many at a time.
    bool special = false;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        special |= (c >= 0x80) | (c == u',') | (c == u'"') | (c == u'\r') | (c == u'\n');
        *out++ = char(c);
    }
    m_size = size_t(out - m_bytes.data());
    if (!special)
        return;
    m_size = at;
    const bool quote = holdsAny(text, u",\"\r\n");
    const QByteArray utf8 = quote ? quoted(text.toString()).toUtf8() : text.toUtf8();
    out = room(size_t(utf8.size()));
    m_size += size_t(std::copy(utf8.begin(), utf8.end(), out) - out);
}

QByteArray CsvWriter::bytes()
{
    m_bytes.truncate(qsizetype(m_size));
    return std::move(m_bytes);
}

} // namespace TableText
