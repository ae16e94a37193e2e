#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The encodings that reports come in: UTF-8 (with or without a byte order mark), UTF-16 with its
// mark, and Windows-1252, the code page of the systems where most reports are written, for a
// report that is not valid UTF-8.
enum class TextEncoding { Utf8, Utf16LE, Utf16BE, Windows1252 };

// "UTF-8", "UTF-16 LE", "UTF-16 BE", "Windows-1252".
QString encodingName(TextEncoding encoding);

// What the first bytes of a file say of its encoding, and how many of them are its byte order
// mark. Without a mark, text whose every other byte is NUL, and only those, is UTF-16 all the
// same: no text in an 8-bit encoding looks like that. Anything else is UTF-8 as far as its start
// tells; whether it is Windows-1252 instead only its bytes as a whole can say.
struct EncodingMark
{
    TextEncoding encoding = TextEncoding::Utf8;
    qsizetype markBytes = 0;
};
// How many of the first bytes the decision looks at: give that many, or the whole file when it is
// shorter.
inline constexpr qsizetype EncodingProbeBytes = 256;
EncodingMark detectEncoding(QByteArrayView start);

// Whether the bytes are valid UTF-8: no stray continuation byte, no overlong form, no surrogate,
// nothing beyond U+10FFFF, no sequence cut off at the end.
bool isValidUtf8(QByteArrayView bytes);

// Windows-1252 as browsers read it: the five bytes it leaves undefined stand for the C1 controls
// of the same number, so no byte is lost.
QString fromWindows1252(QByteArrayView bytes);

// Whether every byte is ASCII, which reads the same in each encoding that reports come in.
bool isAscii(QByteArrayView bytes);

// `room` with its first `size` bytes, all ASCII, turned in place into its `size` characters:
// text gathered in the room of a string becomes that string without a second buffer.
QString widenedAscii(QString room, qsizetype size);

// Turns UTF-16 of either byte order into UTF-8 a piece at a time: a code unit or a surrogate pair
// cut at the end of one piece is completed by the next. What cannot be decoded (a lone
// surrogate, an odd byte left at the end) becomes U+FFFD.
class Utf16ToUtf8
{
public:
    explicit Utf16ToUtf8(bool bigEndian);

    // Appends the UTF-8 of `bytes` to `out`; at most 3 bytes of it for every 2 bytes given, plus
    // 4 for what the previous piece left.
    void convert(QByteArrayView bytes, QByteArray &out);
    // Appends what the last piece left undecoded, as U+FFFD.
    void finish(QByteArray &out);

private:
    void unit(char16_t unit, QByteArray &out);

    bool m_bigEndian;
    bool m_haveByte = false;
    char m_byte = 0;
    char16_t m_highSurrogate = 0; // waiting for its low half
};
