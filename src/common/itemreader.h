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
    enum class Commas {
        Separate,   // every comma outside quotes ends an item: settings.ini
        DigitsJoin, // a comma with a digit on both sides belongs to its item, as in the numbers
                    // "1,204.780" and "12,35" of reports
    };
    // How the last item read ended.
    enum class Ended { Comma, LineEnd, BytesEnd };

    // The bytes must outlive the reader.
    explicit ItemReader(QByteArrayView bytes, Commas commas = Commas::Separate);

    // True when no character is left; reading then is an error.
    bool atEnd() const;

    // The next item's bytes, without its quotes and surrounding blanks; nullopt past the end.
    std::optional<QByteArrayView> readRawItem();

    // The next item decoded from the system's code page; nullopt past the end.
    std::optional<QString> readItem();

    qsizetype position() const { return m_pos; }
    Ended ended() const { return m_ended; }

private:
    const char *findStop(const char *p, const char *end, char stop) const;

    QByteArrayView m_bytes;
    Commas m_commas;
    qsizetype m_pos = 0;
    Ended m_ended = Ended::BytesEnd;
};

// An ASCII digit: the bytes on both sides of a comma that joins.
inline bool isDigitByte(char c)
{
    return c >= '0' && c <= '9';
}

// Decodes item bytes from the system's code page; bytes that do not decode become U+FFFD.
QString decodeItem(QByteArrayView bytes);
