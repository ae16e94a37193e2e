#include "common/itemreader.h"

#include <QStringDecoder>

#include <bit>

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include <emmintrin.h>
#define TARVEL_ITEMREADER_SSE2 1
#endif

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The first byte in [p, end) that is no blank or tab, or end.
const char *skipBlanks(const char *p, const char *end)
{
    while (p != end && isBlank(*p))
        ++p;
    return p;
}

// The end of [first, last) without its trailing blanks and tabs.
const char *trimBlanks(const char *first, const char *last)
{
    while (last != first && isBlank(last[-1]))
        --last;
    return last;
}

// The first byte in [p, end) that is `stop`, CR or LF, or end. Report loading spends its time
// here, so where SSE2 is available it looks at 16 bytes at a time.
const char *findAnyStop(const char *p, const char *end, char stop)
{
#ifdef TARVEL_ITEMREADER_SSE2
    const __m128i stops = _mm_set1_epi8(stop);
    const __m128i crs = _mm_set1_epi8('\r');
    const __m128i lfs = _mm_set1_epi8('\n');
    while (end - p >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i found = _mm_or_si128(_mm_cmpeq_epi8(chunk, stops),
                                           _mm_or_si128(_mm_cmpeq_epi8(chunk, crs), _mm_cmpeq_epi8(chunk, lfs)));
        const unsigned mask = unsigned(_mm_movemask_epi8(found));
        if (mask != 0)
            return p + std::countr_zero(mask);
        p += 16;
    }
#endif
    for (; p != end; ++p) {
        if (*p == stop || *p == '\r' || *p == '\n')
            return p;
    }
    return end;
}

} // namespace

ItemReader::ItemReader(QByteArrayView bytes, Commas commas)
    : m_bytes(bytes)
    , m_commas(commas)
{
}

const char *ItemReader::findStop(const char *p, const char *end, char stop) const
{
    const char *const begin = m_bytes.data();
    while (true) {
        p = findAnyStop(p, end, stop);
        // A comma between two digits is part of a number.
        if (m_commas == Commas::Separate || p == end || *p != ',' || p == begin || p + 1 == end || !isDigitByte(p[-1])
            || !isDigitByte(p[1]))
            return p;
        ++p;
    }
}

bool ItemReader::atEnd() const
{
    return m_pos >= m_bytes.size();
}

std::optional<QByteArrayView> ItemReader::readRawItem()
{
    if (atEnd())
        return std::nullopt;

    const char *const begin = m_bytes.data();
    const char *const end = begin + m_bytes.size();
    const char *const p = skipBlanks(begin + m_pos, end);

    QByteArrayView item;
    const char *separator; // the comma or line end that ends the item, or end
    if (p != end && *p == '"') {
        const char *const first = p + 1;
        // An unclosed quote ends at its line end, so one stray quote cannot swallow the file.
        const char *const close = findStop(first, end, '"');
        item = QByteArrayView(first, close - first);
        separator = (close != end && *close == '"') ? findStop(close + 1, end, ',') : close;
    } else {
        separator = findStop(p, end, ',');
        item = QByteArrayView(p, trimBlanks(p, separator) - p);
    }

    // A line end is consumed whole, so CR LF never leaves an empty item between CR and LF. Once
    // the last separator is consumed no character is left and the reader is at its end: "a\r\n"
    // and "a," both give the one item "a".
    m_ended = separator == end ? Ended::BytesEnd : *separator == ',' ? Ended::Comma : Ended::LineEnd;
    if (separator != end) {
        if (*separator == '\r' && separator + 1 != end && separator[1] == '\n')
            separator += 2;
        else
            ++separator;
    }
    m_pos = separator - begin;
    return item;
}

std::optional<QString> ItemReader::readItem()
{
    const std::optional<QByteArrayView> raw = readRawItem();
    if (!raw)
        return std::nullopt;
    return decodeItem(*raw);
}

QString decodeItem(QByteArrayView bytes)
{
    // Stateless: a multi-byte sequence cut off at the item's end becomes U+FFFD instead of being
    // held back for input that never comes.
    QStringDecoder decoder(QStringDecoder::System, QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}
