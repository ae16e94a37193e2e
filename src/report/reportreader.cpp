#include "report/reportreader.h"

#include "common/itemreader.h"
#include "report/printedtotals.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include <emmintrin.h>
#define TARVEL_REPORTREADER_SSE2 1
#endif

namespace {

// The kept items' bytes, each followed by CR LF, gathered in the room of the string that the
// report text becomes: text that is all ASCII, as nearly every report's is, is widened in place
// and needs no memory of its own for its bytes. A report keeps tens of thousands of short items,
// so they go in with a plain copy, the room growing as QString grows it.
class KeptBytes
{
public:
    void appendLine(QByteArrayView item)
    {
        const qsizetype size = item.size() + 2;
        if (2 * m_room.size() - m_size < size)
            m_room.resize(std::max(2 * m_room.size(), (m_size + size + 1) / 2));
        char *const at = data() + m_size;
        std::memcpy(at, item.data(), size_t(item.size()));
        at[item.size()] = '\r';
        at[item.size() + 1] = '\n';
        m_size += size;
    }

    char *data() { return reinterpret_cast<char *>(m_room.data()); }
    QByteArrayView bytes() const { return QByteArrayView(reinterpret_cast<const char *>(m_room.constData()), m_size); }
    void truncate(qsizetype size) { m_size = size; }
    // The text of the bytes, which must all be ASCII; they are gone then.
    QString takeAscii() { return widenedAscii(std::move(m_room), std::exchange(m_size, 0)); }

private:
    QString m_room; // two bytes for each of its characters
    qsizetype m_size = 0;
};

// Bytes are read and scanned this many at a time; a line longer than this is the only one that
// can hold an item beyond the limits.
constexpr qsizetype Chunk = 1 << 18;
static_assert(Chunk < MaxItemBytes);

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// The first CR or LF in [p, end), or end.
const char *findLineEnd(const char *p, const char *end)
{
    while (p != end && !isLineEnd(*p))
        ++p;
    return p;
}

// Past the line end at `at`: CR LF is one line end.
const char *pastLineEnd(const char *at, const char *end)
{
    return *at == '\r' && at + 1 != end && at[1] == '\n' ? at + 2 : at + 1;
}

struct Separators
{
    qsizetype commas = 0; // those that end an item: not between two digits
    qsizetype lineEnds = 0;
};

#ifdef TARVEL_REPORTREADER_SSE2
__m128i digits(__m128i bytes)
{
    const __m128i offset = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
    return _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(9)), offset);
}

qsizetype laneSum(__m128i counts)
{
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    return _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
}
#endif

// Where the keywords of printed totals start.
using Keywords = std::vector<const char *>;

// The keywords of printed totals whose three telling letters start in [from, to), within
// [begin, end): "tot" of "total" and "totaal", "umm" of "summe", "esa" of "gesamt".
void findKeywords(const char *from, const char *to, const char *begin, const char *end, Keywords &keywords)
{
    for (const char *q = std::max(from, begin); q < to && end - q >= 3; ++q) {
        const char a = char(q[0] | 0x20);
        const char b = char(q[1] | 0x20);
        const char c = char(q[2] | 0x20);
        const char *start = a == 't' && b == 'o' && c == 't' ? q
                            : ((a == 'u' && b == 'm' && c == 'm') || (a == 'e' && b == 's' && c == 'a')) && q != begin
                                ? q - 1
                                : nullptr;
        if (start && printedTotalKeyword(start, end) > 0)
            keywords.push_back(start);
    }
}

// The commas and line ends in [p, end), CR LF counting as one line end: on whole lines without
// quotes, each of them ends one item. [p, end) starts at the start of a line and ends at the start
// of one or at the end of the file, so no digit stands before its first byte or after its last.
// Most of a report is lines without ">" that are only counted, so where SSE2 is available this
// looks at 16 bytes at a time; with `keywords`, it notes where a printed total's keyword starts on
// the way, in the same registers.
Separators separators(const char *const begin, const char *const end, Keywords *keywords = nullptr)
{
    Separators count;
    const auto one = [&](const char *q) {
        if (*q == ',') {
            const bool joined = q != begin && q + 1 != end && isDigitByte(q[-1]) && isDigitByte(q[1]);
            count.commas += joined ? 0 : 1;
        } else if (*q == '\n' || (*q == '\r' && (q + 1 == end || q[1] != '\n'))) {
            ++count.lineEnds;
        }
    };
    const char *p = begin;
    const char *keywordsFrom = begin; // the first start of three letters not yet looked at
#ifdef TARVEL_REPORTREADER_SSE2
    if (p != end)
        one(p++); // so that every block below has a byte before it
    const __m128i commas = _mm_set1_epi8(',');
    const __m128i crs = _mm_set1_epi8('\r');
    const __m128i lfs = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    const __m128i lowerCase = _mm_set1_epi8(0x20);
    const auto is = [](__m128i bytes, char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
    // The bytes before and after each block are looked at too, for a comma between digits and a
    // CR LF that spans two blocks; per-byte counters are summed before they can overflow, after
    // at most 255 blocks.
    while (end - p >= 17) {
        const char *const runStart = p;
        const char *const stop = p + 16 * std::min<qsizetype>(255, (end - p - 1) / 16);
        __m128i separating = zero;
        __m128i ends = zero;
        __m128i pairs = zero;
        __m128i telling = zero;
        for (; p != stop; p += 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p - 1));
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 1));
            const __m128i comma = _mm_cmpeq_epi8(chunk, commas);
            const __m128i joined = _mm_and_si128(digits(before), digits(next));
            separating = _mm_sub_epi8(separating, _mm_andnot_si128(joined, comma));
            const __m128i cr = _mm_cmpeq_epi8(chunk, crs);
            ends = _mm_sub_epi8(ends, _mm_or_si128(cr, _mm_cmpeq_epi8(chunk, lfs)));
            pairs = _mm_sub_epi8(pairs, _mm_and_si128(cr, _mm_cmpeq_epi8(next, lfs)));
            if (keywords) {
                // Three letters that start at the byte before each of the block's.
                const __m128i first = _mm_or_si128(before, lowerCase);
                const __m128i second = _mm_or_si128(chunk, lowerCase);
                const __m128i third = _mm_or_si128(next, lowerCase);
                const __m128i tot = _mm_and_si128(_mm_and_si128(is(first, 't'), is(second, 'o')), is(third, 't'));
                const __m128i umm = _mm_and_si128(_mm_and_si128(is(first, 'u'), is(second, 'm')), is(third, 'm'));
                const __m128i esa = _mm_and_si128(_mm_and_si128(is(first, 'e'), is(second, 's')), is(third, 'a'));
                telling = _mm_or_si128(telling, _mm_or_si128(tot, _mm_or_si128(umm, esa)));
            }
        }
        count.commas += laneSum(separating);
        count.lineEnds += laneSum(ends) - laneSum(pairs);
        // Rare: the run is looked at again, a byte at a time, only where it holds such letters.
        if (keywords && _mm_movemask_epi8(telling) != 0)
            findKeywords(runStart - 1, stop - 1, begin, end, *keywords);
        keywordsFrom = stop - 1;
    }
#endif
    for (; p != end; ++p)
        one(p);
    if (keywords)
        findKeywords(keywordsFrom, end, begin, end, *keywords);
    return count;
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
// far as no item of its line starts with one. [p, end) starts at the start of an item.
const char *itemQuote(const char *p, const char *const end)
{
    const char *const from = p;
    while (const void *found = std::memchr(p, '"', size_t(end - p))) {
        const char *const quote = static_cast<const char *>(found);
        const char *before = quote;
        while (before != from && (before[-1] == ' ' || before[-1] == '\t'))
            --before;
        // A comma followed by blanks or a quote has no digit after it, so it ends an item.
        if (before == from || before[-1] == ',' || isLineEnd(before[-1]))
            return quote;
        p = quote + 1;
    }
    return nullptr;
}

// An item the read stops at: its own bytes, or the bytes it takes of the file with the blanks
// around it, beyond the limits.
bool beyondLimits(QByteArrayView item, qsizetype span)
{
    return item.size() > MaxItemBytes || span > MaxItemSpan;
}

// Which limit an item beyond them passed, for the line it stands on.
QString beyondLimitsReason(QByteArrayView item, qsizetype line)
{
    return item.size() > MaxItemBytes
               ? QStringLiteral("line %1: an item longer than %2 MiB").arg(line).arg(MaxItemBytes >> 20)
               : QStringLiteral("line %1: an item that takes more than %2 MiB with the blanks around it")
                     .arg(line)
                     .arg(MaxItemSpan >> 20);
}

// How far the items of a line are taken.
enum class Taking {
    WholeLine,  // the line ends within the bytes given, or the file ends with them
    EndedItems, // the line's end has not come: only items whose comma is known to end them
};

// Reads the report's bytes, given a piece at a time, into the report text and its counts.
class Scanner
{
public:
    Scanner(TextEncoding encoding, qsizetype maxKept)
        : m_checkUtf8(encoding == TextEncoding::Utf8)
        , m_maxKept(maxKept)
    {
        m_read.encoding = encoding;
    }

    // Complete lines (the bytes end with a line end), or the rest of the file. Of the lines given
    // only the first may be longer than Chunk. False at an item beyond the limits, or at a kept
    // item beyond the number that may be kept, the items before it taken.
    bool feed(QByteArrayView lines);
    // The start of a line whose end has not come yet: takes the items that a comma is known to
    // end and returns how many bytes they took; the item after them waits for more bytes. -1 when
    // an item lies beyond the limits, also the one that waits, or when one is kept beyond the number.
    qsizetype feedStart(QByteArrayView start);
    // `failure` is the device's reason where reading it failed.
    ReportRead finish(bool ok, const QString &failure = {});

private:
    const char *takeItems(const char *p, const char *end, Taking taking);
    // False where the read stops: at an item beyond the limits, or one more kept than may be.
    bool takeItem(QByteArrayView item, const char *itemStart, qsizetype span);
    void stopBeyondLimits(QByteArrayView item);
    void endLine(bool lineEnd);
    // With `totals`, the lines that print a total are noted on the way.
    void countLines(const char *p, const char *end, bool totals);
    Separators countPlainLines(const char *p, const char *end, bool totals);
    bool scanLines(const char *p, const char *end);
    void checkEncoding(QByteArrayView bytes);
    // Takes the indentation that all kept lines share off them, in place.
    void removeCommonIndent();

    ReportRead m_read;
    bool m_checkUtf8;
    qsizetype m_maxKept;
    bool m_validUtf8 = true;
    KeptBytes m_kept;                    // the kept items, those at the start of a line with their indentation
    std::vector<qsizetype> m_unindented; // kept items that take no part in the common indentation
    QByteArray m_indent;                 // the indentation that every kept line at the start of its line shares
    bool m_anyIndented = false;
    qsizetype m_lines = 0;                                        // line ends read
    std::deque<std::pair<qsizetype, QByteArray>> m_printedTotals; // the last lines that print a total

    // The line being read.
    bool m_lineStarted = false; // an item of it was taken
    bool m_lineKept = false;
    bool m_lineLost = false; // a piece without ">" after a comma
};

void Scanner::checkEncoding(QByteArrayView bytes)
{
    if (m_checkUtf8 && m_validUtf8)
        m_validUtf8 = isValidUtf8(bytes);
}

void Scanner::stopBeyondLimits(QByteArrayView item)
{
    ++m_read.itemsRead;
    // No item holds a line end, so the lines before this one are all counted.
    m_read.reason = beyondLimitsReason(item, m_lines + 1);
}

bool Scanner::takeItem(QByteArrayView item, const char *itemStart, qsizetype span)
{
    if (beyondLimits(item, span)) {
        stopBeyondLimits(item);
        return false;
    }
    ++m_read.itemsRead;
    if (std::memchr(item.data(), '>', size_t(item.size()))) {
        if (m_read.itemsKept == m_maxKept) {
            m_read.tooManyKept = true;
            return false;
        }
        // The line's first item keeps its indentation until the indentation that all lines share
        // is known; a quoted item starts inside its quote, an item after a comma after its blanks.
        const bool quoted = item.data() != itemStart && item.data()[-1] == '"';
        if (!m_lineStarted && !quoted) {
            const QByteArrayView indent(itemStart, item.data() - itemStart);
            if (!m_anyIndented) {
                m_indent = indent.toByteArray();
                m_anyIndented = true;
            } else {
                const auto shared = std::mismatch(m_indent.cbegin(), m_indent.cend(), indent.begin(), indent.end());
                if (shared.first != m_indent.cend())
                    m_indent.truncate(shared.first - m_indent.cbegin());
            }
            m_kept.appendLine(QByteArrayView(itemStart, item.data() + item.size()));
        } else {
            m_unindented.push_back(m_read.itemsKept);
            m_kept.appendLine(item);
        }
        ++m_read.itemsKept;
        if (!m_printedTotals.empty())
            m_printedTotals.clear(); // the totals before a kept line are not the report's own
        m_lineKept = true;
    } else if (m_lineStarted && !item.isEmpty()) {
        m_lineLost = true;
    }
    m_lineStarted = true;
    return true;
}

void Scanner::endLine(bool lineEnd)
{
    if (m_lineKept && m_lineLost)
        m_read.splitLines.note(m_lines + 1);
    m_lines += lineEnd ? 1 : 0;
    m_lineStarted = m_lineKept = m_lineLost = false;
}

// The items from `p` on, which starts an item of a line, up to and with the line's end; returns
// where the next line starts, or where the items that wait for more bytes start. nullptr where the
// read stops, as takeItem() says.
const char *Scanner::takeItems(const char *p, const char *end, Taking taking)
{
    const QByteArrayView rest(p, end - p);
    ItemReader reader(rest, ItemReader::Commas::DigitsJoin);
    while (!reader.atEnd()) {
        const qsizetype start = reader.position();
        const QByteArrayView item = *reader.readRawItem();
        const ItemReader::Ended ended = reader.ended();
        const qsizetype span = reader.position() - start;
        if (taking == Taking::EndedItems) {
            // A comma at the end of the bytes after a digit may stand before another digit.
            const bool known = ended == ItemReader::Ended::Comma
                               && (reader.position() != rest.size() || rest.size() < 2
                                   || !isDigitByte(rest[rest.size() - 2]));
            if (!known) {
                // It only grows while it waits, so one beyond the limits now stays beyond them.
                if (beyondLimits(item, span)) {
                    stopBeyondLimits(item);
                    return nullptr;
                }
                return p + start;
            }
        }
        if (!takeItem(item, p + start, span))
            return nullptr;
        if (ended == ItemReader::Ended::LineEnd) {
            endLine(true);
            return p + reader.position();
        }
    }
    if (taking == Taking::WholeLine)
        endLine(false); // the last line of the file
    return end;
}

// The items of lines without ">" in [p, end), which keep nothing. A line without quoted items has
// one item more than it has commas; a line with one is read item by item. A last line without a
// line end (at the end of the file) has no empty item after a final comma.
void Scanner::countLines(const char *p, const char *end, bool totals)
{
    const char *const lastLine = lineStartOf(end, p);
    while (p != lastLine) {
        const char *const quote = itemQuote(p, lastLine);
        const char *const quoted = quote ? lineStartOf(quote, p) : lastLine;
        const Separators counted = countPlainLines(p, quoted, totals);
        m_read.itemsRead += counted.commas + counted.lineEnds;
        m_lines += counted.lineEnds;
        if (!quote)
            break;
        p = takeItems(quoted, lastLine, Taking::WholeLine);
    }
    if (lastLine == end)
        return;
    if (itemQuote(lastLine, end)) {
        takeItems(lastLine, end, Taking::WholeLine);
    } else {
        m_read.itemsRead += 1 + countPlainLines(lastLine, end, totals).commas - (end[-1] == ',' ? 1 : 0);
        endLine(false);
    }
}

// The separators of [p, end), whole lines without quotes and without ">", or the last line of the
// file; with `totals`, the lines among them that print a total are noted, the last ones kept.
Separators Scanner::countPlainLines(const char *p, const char *end, bool totals)
{
    if (!totals)
        return separators(p, end);
    Keywords keywords;
    const Separators counted = separators(p, end, &keywords);
    const char *countedTo = p;
    qsizetype lineEnds = m_lines; // before countedTo
    const char *noted = nullptr;
    for (const char *keyword : keywords) {
        const char *const lineStart = lineStartOf(keyword, p);
        const char *const lineEnd = findLineEnd(keyword, end);
        const char *const after = keyword + printedTotalKeyword(keyword, lineEnd);
        if (lineStart == noted || lineEnd - lineStart > MaxPrintedTotalBytes
            || std::none_of(after, lineEnd, isDigitByte))
            continue;
        lineEnds += separators(countedTo, lineStart).lineEnds;
        countedTo = noted = lineStart;
        m_printedTotals.emplace_back(lineEnds + 1, QByteArray(lineStart, lineEnd - lineStart));
        if (m_printedTotals.size() > size_t(MaxPrintedTotalLines))
            m_printedTotals.pop_front();
    }
    return counted;
}

// Whole lines of bytes, or the last bytes of the file, each line short enough that no item of it
// can be beyond the limits; false where the read stops all the same.
bool Scanner::scanLines(const char *p, const char *end)
{
    // No item spans a line end, so a line without ">" gives nothing to keep: the scan jumps from
    // one ">" to the next and runs the item reader only over the lines that hold one, and counts
    // the items of the lines between.
    while (p != end) {
        const void *found = std::memchr(p, '>', size_t(end - p));
        if (!found)
            break;
        const char *lineStart = lineStartOf(static_cast<const char *>(found), p);
        countLines(p, lineStart, false);
        p = takeItems(lineStart, end, Taking::WholeLine);
        if (!p)
            return false;
    }
    // A report prints its own total after its table: the lines after the last one kept are looked
    // at, and only those, so that the dropped lines between kept ones cost no more than before.
    countLines(p, end, m_read.itemsKept > 0);
    return true;
}

bool Scanner::feed(QByteArrayView lines)
{
    checkEncoding(lines);
    const char *p = lines.data();
    const char *const end = p + lines.size();
    // The first line is read item by item when it goes on from items taken before, or when it is
    // long enough to hold an item beyond the limits.
    if (p != end && (m_lineStarted || findLineEnd(p, end) - p > Chunk)) {
        p = takeItems(p, end, Taking::WholeLine);
        if (!p)
            return false;
    }
    return scanLines(p, end);
}

qsizetype Scanner::feedStart(QByteArrayView start)
{
    const char *const taken = takeItems(start.data(), start.data() + start.size(), Taking::EndedItems);
    if (!taken)
        return -1;
    const qsizetype size = taken - start.data();
    checkEncoding(start.first(size));
    return size;
}

void Scanner::removeCommonIndent()
{
    if (m_indent.isEmpty())
        return;
    char *const begin = m_kept.data();
    const char *const end = begin + m_kept.bytes().size();
    char *to = begin;
    auto unindented = m_unindented.cbegin();
    qsizetype item = 0;
    for (const char *from = begin; from != end; ++item) {
        // Items hold no line end, so each one ends at the next LF, that of its CR LF.
        const char *const lineEnd = static_cast<const char *>(std::memchr(from, '\n', size_t(end - from))) + 1;
        const bool indented = unindented == m_unindented.cend() || *unindented != item;
        if (!indented)
            ++unindented;
        const char *const start = from + (indented ? m_indent.size() : 0);
        std::memmove(to, start, size_t(lineEnd - start));
        to += lineEnd - start;
        from = lineEnd;
    }
    m_kept.truncate(to - begin);
}

ReportRead Scanner::finish(bool ok, const QString &failure)
{
    m_read.ok = ok;
    // A stop at the limits that came before the failure says why the read ended.
    if (m_read.reason.isEmpty())
        m_read.reason = failure;
    // The mark was taken off the file's start; a U+FEFF at the start of the kept text is a
    // character of it.
    QStringDecoder utf8(QStringConverter::Utf8,
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    const auto decoded = [&](QByteArrayView bytes) -> QString {
        return m_validUtf8 ? utf8.decode(bytes) : fromWindows1252(bytes);
    };
    if (!m_validUtf8)
        m_read.encoding = TextEncoding::Windows1252;
    removeCommonIndent();
    // ASCII reads the same in either encoding.
    m_read.text = isAscii(m_kept.bytes()) ? m_kept.takeAscii() : decoded(m_kept.bytes());
    for (const auto &[line, bytes] : m_printedTotals)
        m_read.printedTotals.append({line, decoded(bytes)});
    return std::move(m_read);
}

// Scans bytes that are all in memory: a window at a time, so that only a line longer than a
// window is read item by item.
ReportRead scanBytes(QByteArrayView bytes, TextEncoding encoding, qsizetype maxKept)
{
    Scanner scanner(encoding, maxKept);
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    while (end - p > Chunk) {
        const char *const windowEnd = p + Chunk;
        const char *cut = windowEnd;
        while (cut != p && !isLineEnd(cut[-1]))
            --cut;
        if (cut == p) {
            // A line longer than the window: on to its end.
            const char *const lineEnd = findLineEnd(windowEnd, end);
            cut = lineEnd == end ? end : pastLineEnd(lineEnd, end);
        } else if (cut[-1] == '\r' && cut != end && *cut == '\n') {
            ++cut; // CR LF across the window's end
        }
        if (!scanner.feed(QByteArrayView(p, cut - p)))
            return scanner.finish(false);
        p = cut;
    }
    return scanner.finish(scanner.feed(QByteArrayView(p, end - p)));
}

// The bytes of a device as the scanner takes them: UTF-8 or 8-bit text as it is, UTF-16 turned
// into UTF-8, without the byte order mark either way.
class Source
{
public:
    explicit Source(QIODevice &device)
        : m_device(device)
    {
    }

    // Reads the first bytes and decides the encoding by them. A device that fails meanwhile fails
    // the read once they have been handed out.
    void start()
    {
        QByteArray probe(EncodingProbeBytes, Qt::Uninitialized);
        qsizetype have = 0;
        while (have < probe.size()) {
            const qint64 got = m_device.read(probe.data() + have, probe.size() - have);
            m_failed = got < 0;
            if (got <= 0)
                break;
            have += got;
        }
        probe.truncate(have);
        const EncodingMark mark = detectEncoding(probe);
        m_encoding = mark.encoding;
        if (m_encoding != TextEncoding::Utf8)
            m_utf16.emplace(m_encoding == TextEncoding::Utf16BE);
        m_pending = probe.sliced(mark.markBytes);
    }

    TextEncoding encoding() const { return m_encoding; }

    // Up to `max` bytes (at least 16) into `out`; 0 at the end, -1 when the device fails.
    qint64 read(char *out, qint64 max)
    {
        if (!m_utf16)
            return readRaw(out, max);
        // Each two bytes of UTF-16 give at most three of UTF-8, and what the last piece left four.
        QByteArray raw((max - 4) / 3 * 2, Qt::Uninitialized);
        m_converted.clear();
        // A piece that gives nothing (half a code unit) is no end: on to the next.
        while (m_converted.isEmpty() && !m_finished) {
            const qint64 got = readRaw(raw.data(), raw.size());
            if (got < 0)
                return got;
            if (got > 0) {
                m_utf16->convert(QByteArrayView(raw.constData(), got), m_converted);
            } else {
                m_utf16->finish(m_converted);
                m_finished = true;
            }
        }
        std::memcpy(out, m_converted.constData(), size_t(m_converted.size()));
        return m_converted.size();
    }

private:
    qint64 readRaw(char *out, qint64 max)
    {
        if (!m_pending.isEmpty()) {
            const qint64 n = std::min<qint64>(max, m_pending.size());
            std::memcpy(out, m_pending.constData(), size_t(n));
            m_pending.remove(0, n);
            return n;
        }
        return m_failed ? -1 : m_device.read(out, max);
    }

    QIODevice &m_device;
    TextEncoding m_encoding = TextEncoding::Utf8;
    QByteArray m_pending; // read while deciding the encoding, not yet handed out
    std::optional<Utf16ToUtf8> m_utf16;
    QByteArray m_converted;
    bool m_finished = false;
    bool m_failed = false;
};

} // namespace

ReportRead readReportBytes(QByteArrayView bytes, qsizetype maxKept)
{
    const EncodingMark mark = detectEncoding(bytes.first(std::min(bytes.size(), EncodingProbeBytes)));
    const QByteArrayView text = bytes.sliced(mark.markBytes);
    if (mark.encoding == TextEncoding::Utf8)
        return scanBytes(text, mark.encoding, maxKept);
    QByteArray utf8;
    utf8.reserve(text.size() / 2 * 3 + 4);
    Utf16ToUtf8 converter(mark.encoding == TextEncoding::Utf16BE);
    converter.convert(text, utf8);
    converter.finish(utf8);
    return scanBytes(utf8, mark.encoding, maxKept);
}

ReportRead readReport(QIODevice &device, qsizetype maxKept)
{
    if (!device.isOpen() && !device.open(QIODevice::ReadOnly))
        return {};
    if (!device.isReadable())
        return {};
    Source source(device);
    source.start();
    Scanner scanner(source.encoding(), maxKept);

    // The report is read and scanned a chunk at a time through one buffer that stays in the
    // processor's cache: a report of many megabytes is never held whole. No item spans a line
    // end, so the complete lines of a chunk are scanned at once, and only the line cut off at
    // its end waits for the next chunk. A line that does not end takes the buffer no further than
    // an item beyond the limits needs.
    constexpr qsizetype Capacity = MaxItemSpan + 2 * Chunk;
    QByteArray buffer(2 * Chunk, Qt::Uninitialized);
    qsizetype have = 0; // bytes of a line not yet complete, at the start of the buffer
    const auto drop = [&](qsizetype taken) {
        std::memmove(buffer.data(), buffer.constData() + taken, size_t(have - taken));
        have -= taken;
    };
    while (true) {
        if (buffer.size() - have < Chunk)
            buffer.resize(std::min(Capacity, std::max(2 * buffer.size(), have + Chunk)));
        const qint64 got = source.read(buffer.data() + have, std::min(Chunk, buffer.size() - have));
        if (got < 0) {
            // The items whose end was read: those of the complete lines, and those ended by a
            // comma on the line cut off after them.
            const char *const bytes = buffer.constData();
            qsizetype complete = have;
            while (complete > 0 && !isLineEnd(bytes[complete - 1]))
                --complete;
            if (scanner.feed(QByteArrayView(bytes, complete)))
                scanner.feedStart(QByteArrayView(bytes + complete, have - complete));
            return scanner.finish(false, device.errorString());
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
            if (!scanner.feed(QByteArrayView(bytes, complete)))
                return scanner.finish(false);
            drop(complete);
        } else if (have > MaxItemSpan + Chunk) {
            const qsizetype taken = scanner.feedStart(QByteArrayView(bytes, have));
            if (taken < 0)
                return scanner.finish(false);
            drop(taken);
        }
    }
    return scanner.finish(scanner.feed(QByteArrayView(buffer.constData(), have)));
}

ReportRead readReportFile(const QString &path, ReportFiles files, qsizetype maxKept)
{
    const QFileInfo info(path);
    if (files == ReportFiles::RegularOnly ? !info.isFile() : info.isDir()) {
        ReportRead refused;
        if (info.isDir())
            refused.reason = QString::fromLocal8Bit(std::strerror(EISDIR));
        else if (!info.exists())
            refused.reason = QString::fromLocal8Bit(std::strerror(ENOENT));
        return refused;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        ReportRead refused;
        refused.reason = file.errorString();
        return refused;
    }

    // Read, not mapped: a mapped file that another program cuts short while it is scanned
    // would end the program with a bus error.
    return readReport(file, maxKept);
}
