#include "report/reportreader.h"

#include "common/itemreader.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include <emmintrin.h>
#define TARVEL_REPORTREADER_SSE2 1
#endif

namespace {

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// The commas and line ends in [p, end), CR LF counting as one line end: on whole lines without
// quotes, each of them ends one item. Most of a report is lines without ">" that are only
// counted, so where SSE2 is available this looks at 16 bytes at a time.
qsizetype separators(const char *p, const char *end)
{
    qsizetype count = 0;
#ifdef TARVEL_REPORTREADER_SSE2
    const __m128i commas = _mm_set1_epi8(',');
    const __m128i crs = _mm_set1_epi8('\r');
    const __m128i lfs = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    // The byte after each block is looked at too, for a CR LF that spans two blocks; per-byte
    // counters are summed before they can overflow, after at most 255 blocks.
    while (end - p >= 17) {
        const char *const stop = p + 16 * std::min<qsizetype>(255, (end - p - 1) / 16);
        __m128i ends = zero;
        __m128i pairs = zero;
        for (; p != stop; p += 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 1));
            const __m128i cr = _mm_cmpeq_epi8(chunk, crs);
            const __m128i separator =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, commas), _mm_cmpeq_epi8(chunk, lfs)), cr);
            ends = _mm_sub_epi8(ends, separator);
            pairs = _mm_sub_epi8(pairs, _mm_and_si128(cr, _mm_cmpeq_epi8(next, lfs)));
        }
        const __m128i endSums = _mm_sad_epu8(ends, zero);
        const __m128i pairSums = _mm_sad_epu8(pairs, zero);
        count += _mm_cvtsi128_si32(endSums) + _mm_cvtsi128_si32(_mm_srli_si128(endSums, 8));
        count -= _mm_cvtsi128_si32(pairSums) + _mm_cvtsi128_si32(_mm_srli_si128(pairSums, 8));
    }
#endif
    for (; p != end; ++p) {
        if (*p == ',' || *p == '\n' || (*p == '\r' && (p + 1 == end || p[1] != '\n')))
            ++count;
    }
    return count;
}

// Appends the item with its CR LF when it holds ">". False, appending nothing, for a kept item
// beyond the limit.
bool appendKept(ReportRead &read, QByteArrayView item)
{
    ++read.itemsRead;
    if (!item.contains('>'))
        return true;
    if (item.size() > MaxKeptItemBytes)
        return false;
    read.text += decodeItem(item);
    read.text += u"\r\n";
    ++read.itemsKept;
    return true;
}

// The items of the line that starts at `lineStart`; returns where the next line starts, or
// nullptr at a kept item beyond the limit. The reader is run over the rest of the bytes and
// stopped after the line end it consumes, so the line ends are the reader's own.
const char *takeLine(ReportRead &read, const char *lineStart, const char *end)
{
    const QByteArrayView rest(lineStart, end - lineStart);
    ItemReader reader(rest);
    while (!reader.atEnd()) {
        const std::optional<QByteArrayView> item = reader.readRawItem();
        if (!item)
            break;
        if (!appendKept(read, *item))
            return nullptr;
        // No item holds a CR or LF, so one just before the position is the consumed line end.
        if (isLineEnd(rest[reader.position() - 1]))
            break;
    }
    return lineStart + reader.position();
}

// The start of the line that holds `at`, not before `from`.
const char *lineStartOf(const char *at, const char *from)
{
    while (at != from && !isLineEnd(at[-1]))
        --at;
    return at;
}

// The first double quote in [p, end) that starts an item: one with nothing but blanks and tabs
// between it and the start of its line or a comma. Any other quote is an ordinary character, so
// far as no item of its line starts with one. [p, end) starts at the start of a line.
const char *itemQuote(const char *p, const char *const end)
{
    const char *const from = p;
    while (const void *found = std::memchr(p, '"', size_t(end - p))) {
        const char *const quote = static_cast<const char *>(found);
        const char *before = quote;
        while (before != from && (before[-1] == ' ' || before[-1] == '\t'))
            --before;
        if (before == from || before[-1] == ',' || isLineEnd(before[-1]))
            return quote;
        p = quote + 1;
    }
    return nullptr;
}

// Counts the items of lines without ">" in [p, end), which keep nothing. A line without quoted
// items has one item more than it has commas; a line with one is read item by item. A last line
// without a line end (at the end of the file) has no empty item after a final comma.
void countLines(ReportRead &read, const char *p, const char *end)
{
    const char *const lastLine = lineStartOf(end, p);
    while (p != lastLine) {
        const char *const quote = itemQuote(p, lastLine);
        const char *const quoted = quote ? lineStartOf(quote, p) : lastLine;
        read.itemsRead += separators(p, quoted);
        if (!quote)
            break;
        p = takeLine(read, quoted, lastLine);
    }
    if (lastLine == end)
        return;
    if (itemQuote(lastLine, end))
        takeLine(read, lastLine, end);
    else
        read.itemsRead += 1 + separators(lastLine, end) - (end[-1] == ',' ? 1 : 0);
}

// Appends the report text of whole lines of bytes, or of the last bytes of the file; false at a
// kept item beyond the limit.
bool appendReportText(ReportRead &read, QByteArrayView bytes)
{
    // No item spans a line end, so a line without ">" gives nothing to keep: the scan jumps from
    // one ">" to the next and runs the item reader only over the lines that hold one, and counts
    // the items of the lines between.
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    while (p != end) {
        const void *found = std::memchr(p, '>', size_t(end - p));
        if (!found)
            break;
        const char *lineStart = lineStartOf(static_cast<const char *>(found), p);
        countLines(read, p, lineStart);
        p = takeLine(read, lineStart, end);
        if (!p)
            return false;
    }
    countLines(read, p, end);
    return true;
}

// After a failed read: the items whose end was read, that is those of the complete lines and
// those ended by a comma on the cut-off line after them, up to a kept item beyond the limit.
void appendReadPart(ReportRead &read, QByteArrayView bytes)
{
    qsizetype tailStart = bytes.size();
    while (tailStart > 0 && !isLineEnd(bytes[tailStart - 1]))
        --tailStart;
    if (!appendReportText(read, bytes.first(tailStart)))
        return;

    const QByteArrayView tail = bytes.sliced(tailStart);
    ItemReader reader(tail);
    while (!reader.atEnd()) {
        const std::optional<QByteArrayView> item = reader.readRawItem();
        if (!item)
            break;
        const qsizetype separator = reader.position() - 1;
        const qsizetype itemEnd = item->data() + item->size() - tail.data();
        if (tail[separator] != ',' || separator < itemEnd) // cut off inside the item or before its comma
            return;
        if (!appendKept(read, *item))
            return;
    }
}

} // namespace

ReportRead readReportBytes(QByteArrayView bytes)
{
    ReportRead result;
    result.ok = appendReportText(result, bytes);
    return result;
}

ReportRead readReport(QIODevice &device)
{
    ReportRead result;
    if (!device.isOpen() && !device.open(QIODevice::ReadOnly))
        return result;
    if (!device.isReadable())
        return result;

    // The report is read and scanned a chunk at a time through one buffer that stays in the
    // processor's cache: a report of many megabytes is never held whole. No item spans a line
    // end, so the complete lines of a chunk are scanned at once, and only the line cut off at
    // its end waits for the next chunk.
    constexpr qsizetype Chunk = 1 << 18;
    QByteArray buffer(Chunk, Qt::Uninitialized);
    qsizetype have = 0; // bytes of a line not yet complete, at the start of the buffer
    while (true) {
        if (buffer.size() - have < Chunk / 2) // a long line: room to read on
            buffer.resize(std::max(2 * buffer.size(), have + Chunk));
        const qint64 got = device.read(buffer.data() + have, buffer.size() - have);
        if (got < 0) {
            appendReadPart(result, QByteArrayView(buffer.constData(), have));
            return result;
        }
        if (got == 0)
            break;
        // The bytes before these hold no line end, so only these are searched for the last one.
        const qsizetype before = have;
        have += got;
        const char *const bytes = buffer.constData();
        qsizetype complete = have;
        // A CR at the end may be the first half of a CR LF whose LF the next read brings.
        if (bytes[complete - 1] == '\r')
            --complete;
        while (complete > before && !isLineEnd(bytes[complete - 1]))
            --complete;
        if (complete > before) {
            if (!appendReportText(result, QByteArrayView(bytes, complete)))
                return result;
            std::memmove(buffer.data(), buffer.constData() + complete, size_t(have - complete));
            have -= complete;
        }
    }
    result.ok = appendReportText(result, QByteArrayView(buffer.constData(), have));
    return result;
}

ReportRead readReportFile(const QString &path)
{
    if (QFileInfo(path).isDir())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};

    // Read, not mapped: a mapped file that another program cuts short while it is scanned
    // would end the program with a bus error.
    return readReport(file);
}
