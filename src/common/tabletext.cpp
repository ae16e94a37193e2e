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
    m_bytes.reserve(size_t(expectedSize));
}

void CsvWriter::field(QStringView text)
{
    if (m_recordStarted)
        m_bytes.push_back(',');
    m_recordStarted = true;
    // Most fields are ASCII and need no quotes: they go in a byte at a time, and the rare other
    // field is taken back and written again.
    const size_t at = m_bytes.size();
    m_bytes.resize(at + size_t(text.size()));
    char *out = m_bytes.data() + at;
    // Without a branch per character, so that the loop runs on many at a time.
    bool special = false;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        special |= (c >= 0x80) | (c == u',') | (c == u'"') | (c == u'\r') | (c == u'\n');
        *out++ = char(c);
    }
    if (!special)
        return;
    m_bytes.resize(at);
    const bool quote = holdsAny(text, u",\"\r\n");
    const QByteArray utf8 = quote ? quoted(text.toString()).toUtf8() : text.toUtf8();
    m_bytes.append(utf8.constData(), size_t(utf8.size()));
}

void CsvWriter::plainField(std::string_view text)
{
    if (m_recordStarted)
        m_bytes.push_back(',');
    m_recordStarted = true;
    m_bytes.append(text);
}

void CsvWriter::endRecord()
{
    m_bytes.append("\r\n");
    m_recordStarted = false;
}

QByteArray CsvWriter::bytes() const
{
    return QByteArray(m_bytes.data(), qsizetype(m_bytes.size()));
}

} // namespace TableText
