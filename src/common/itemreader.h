#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// Reads a text file's bytes as a sequence of items: comma- or line-separated values, an item
// that starts with a double quote running to the next quote. A line ends at CR LF, a lone CR or
// a lone LF. Blanks and tabs before an item and after an unquoted item are not part of it.
// The reader works on the bytes and decodes only the items asked for as text.
class ItemReader
{
public:
    // The bytes must outlive the reader.
    explicit ItemReader(QByteArrayView bytes);

    // True when no character is left; reading then is an error.
    bool atEnd() const;

    // The next item's bytes, without its quotes and surrounding blanks; nullopt past the end.
    std::optional<QByteArrayView> readRawItem();

    // The next item decoded from the system's code page; nullopt past the end.
    std::optional<QString> readItem();

    qsizetype position() const { return m_pos; }

private:
    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
};

// Decodes item bytes from the system's code page; bytes that do not decode become U+FFFD.
QString decodeItem(QByteArrayView bytes);
