/*
 * Recognises the encoding of a run of bytes and converts bytes to UTF-8 or to a QString. Detection
 * looks for a mark first, then for the zero bytes of UTF-16, and otherwise returns a default
 * EncodingMark. The UTF-8 and ASCII checks share one scan over ASCII runs. The UTF-16 converter
 * keeps state between calls, a split byte and a waiting high surrogate, so pieces must go in
 * order, with finish() after the last.
 */
#include "common/textencodings.h"

#include <array>

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include <emmintrin.h>
#define TARVEL_TEXTENCODINGS_SSE2 1
#endif

namespace {

// Text without a mark is taken for UTF-16 only on this much evidence.
constexpr qsizetype MinUnmarkedUtf16Bytes = 4;

// Each pair must have a zero high byte and a non-zero low one, so a single character above U+00FF,
// or a NUL, rules UTF-16 out. The bytes 41 00 42 00 pass as little endian and fail as big endian,
// where the first high byte is 41.
bool looksLikeUtf16(QByteArrayView start, bool bigEndian)
{
    // An odd last byte is half a unit and is left out: 5 bytes are judged by their first 4.
    const qsizetype size = start.size() & ~qsizetype(1);
    if (size < MinUnmarkedUtf16Bytes)
        return false;
    for (qsizetype i = 0; i < size; i += 2) {
        const char high = start[bigEndian ? i : i + 1];
        const char low = start[bigEndian ? i + 1 : i];
        if (high != 0 || low == 0)
            return false;
    }
    return true;
}

// The first byte at or after `p` that is not ASCII, or `end`.
const unsigned char *skipAscii(const unsigned char *p, const unsigned char *end)
{
#ifdef TARVEL_TEXTENCODINGS_SSE2
    while (end - p >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        // The mask holds the top bit of each of the 16 bytes; when one is set, the loop below
        // finds which.
        if (_mm_movemask_epi8(chunk) != 0)
            break;
        p += 16;
    }
#endif
    while (p != end && *p < 0x80)
        ++p;
    return p;
}

// U+20AC takes the three-byte form: e2, 82, ac. Surrogates are not caught here, so the caller must
// replace them first.
void appendUtf8(char32_t c, QByteArray &out)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xc0 | (c >> 6));
        out += char(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += char(0xe0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    } else {
        out += char(0xf0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3f));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    }
}

constexpr char32_t Replacement = 0xfffd;

// The characters of the bytes 0x80 to 0x9f; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> Windows1252High{0x20ac, 0x0081, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021,
                                                   0x02c6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008d, 0x017d, 0x008f,
                                                   0x0090, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014,
                                                   0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x009d, 0x017e, 0x0178};

} // namespace

QString encodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case TextEncoding::Utf16LE:
        return QStringLiteral("UTF-16 LE");
    case TextEncoding::Utf16BE:
        return QStringLiteral("UTF-16 BE");
    case TextEncoding::Windows1252:
        return QStringLiteral("Windows-1252");
    }
    return {};
}

// The number returned with the encoding is the mark's length in bytes, 0 where the content alone
// decided.
EncodingMark detectEncoding(QByteArrayView start)
{
    if (start.startsWith("\xef\xbb\xbf"))
        return {TextEncoding::Utf8, 3};
    if (start.startsWith("\xff\xfe"))
        return {TextEncoding::Utf16LE, 2};
    if (start.startsWith("\xfe\xff"))
        return {TextEncoding::Utf16BE, 2};
    if (looksLikeUtf16(start, false))
        return {TextEncoding::Utf16LE, 0};
    if (looksLikeUtf16(start, true))
        return {TextEncoding::Utf16BE, 0};
    return {};
}

bool isValidUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = p + bytes.size();
    while ((p = skipAscii(p, end)) != end) {
        const unsigned char lead = *p;
        int continuation;
        unsigned char low = 0x80; // the range of the first continuation byte
        unsigned char high = 0xbf;
        // The leads c0 and c1 could only begin overlong forms, so they fall through to the
        // refusal, as do stray continuation bytes and f5 upwards.
        if (lead >= 0xc2 && lead <= 0xdf) {
            continuation = 1;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            continuation = 2;
            if (lead == 0xe0)
                low = 0xa0; // overlong
            else if (lead == 0xed)
                high = 0x9f; // surrogates
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            continuation = 3;
            if (lead == 0xf0)
                low = 0x90; // overlong
            else if (lead == 0xf4)
                high = 0x8f; // beyond U+10FFFF
        } else {
            return false;
        }
        // A character cut off by the end is invalid: e2 82 leaves 2 bytes where 3 are needed. This
        // also keeps the reads below inside the buffer.
        if (end - p <= continuation)
            return false;
        if (p[1] < low || p[1] > high)
            return false;
        for (int k = 2; k <= continuation; ++k) {
            if ((p[k] & 0xc0) != 0x80)
                return false;
        }
        p += continuation + 1;
    }
    return true;
}

QString fromWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = byte >= 0x80 && byte < 0xa0 ? Windows1252High[byte - 0x80] : char16_t(byte);
    }
    return text;
}

bool isAscii(QByteArrayView bytes)
{
    const auto *const p = reinterpret_cast<const unsigned char *>(bytes.data());
    return skipAscii(p, p + bytes.size()) == p + bytes.size();
}

// Expects the ASCII bytes packed at the start of the string's own storage, one per byte, and
// spreads them to 16-bit units in place.
QString widenedAscii(QString room, qsizetype size)
{
    if (size == 0)
        return {};
    // Resizing keeps the first `size` characters or all of them, and so the first `size` bytes.
    room.resize(size);
    char16_t *const units = reinterpret_cast<char16_t *>(room.data());
    const auto *const bytes = reinterpret_cast<const unsigned char *>(units);
    // From the end: each byte's character takes the two bytes at twice its place, which hold only
    // the byte itself and bytes after it, already widened.
    qsizetype at = size;
#ifdef TARVEL_TEXTENCODINGS_SSE2
    const __m128i zero = _mm_setzero_si128();
    while (at >= 16) {
        at -= 16;
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + at));
        // Both halves come from the loaded chunk, so overwriting its source does no harm. With 20
        // bytes, this pass reads bytes 4 to 19 and writes from byte 8 on, leaving bytes 0 to 3 for
        // the loop below.
        _mm_storeu_si128(reinterpret_cast<__m128i *>(units + at + 8), _mm_unpackhi_epi8(chunk, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(units + at), _mm_unpacklo_epi8(chunk, zero));
    }
#endif
    while (at > 0) {
        --at;
        units[at] = bytes[at];
    }
    return room;
}

Utf16ToUtf8::Utf16ToUtf8(bool bigEndian)
    : m_bigEndian(bigEndian)
{
}

void Utf16ToUtf8::convert(QByteArrayView bytes, QByteArray &out)
{
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    // Completes a unit split between two calls: in little endian, 41 and then 00 42 00 give U+0041
    // and U+0042. An empty piece leaves the kept byte waiting.
    if (m_haveByte && p != end) {
        const char pair[2] = {m_byte, *p++};
        m_haveByte = false;
        unit(m_bigEndian ? char16_t((uchar(pair[0]) << 8) | uchar(pair[1]))
                         : char16_t((uchar(pair[1]) << 8) | uchar(pair[0])),
             out);
    }
    for (; end - p >= 2; p += 2) {
        unit(m_bigEndian ? char16_t((uchar(p[0]) << 8) | uchar(p[1])) : char16_t((uchar(p[1]) << 8) | uchar(p[0])),
             out);
    }
    if (p != end) {
        m_haveByte = true;
        m_byte = *p;
    }
}

void Utf16ToUtf8::unit(char16_t unit, QByteArray &out)
{
    const bool high = unit >= 0xd800 && unit < 0xdc00;
    const bool low = unit >= 0xdc00 && unit < 0xe000;
    // Zero can mean that none is waiting, since it is no surrogate itself.
    if (m_highSurrogate != 0) {
        const char16_t first = m_highSurrogate;
        m_highSurrogate = 0;
        if (low) {
            // d83d and de00 give 0x10000 + 0xf400 + 0x200, which is U+1F600.
            appendUtf8(0x10000 + ((char32_t(first) - 0xd800) << 10) + (char32_t(unit) - 0xdc00), out);
            return;
        }
        // The high surrogate had no partner; the current unit is still handled below, and may
        // itself be a high one that waits.
        appendUtf8(Replacement, out);
    }
    if (high)
        m_highSurrogate = unit;
    else
        appendUtf8(low ? Replacement : unit, out);
}

// Input that ends halfway gives one replacement for a waiting surrogate and another for a lone
// byte. Clearing both lets the converter start on a new text.
void Utf16ToUtf8::finish(QByteArray &out)
{
    if (m_highSurrogate != 0)
        appendUtf8(Replacement, out);
    if (m_haveByte)
        appendUtf8(Replacement, out);
    m_highSurrogate = 0;
    m_haveByte = false;
}
