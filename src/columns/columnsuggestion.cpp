#include "columns/columnsuggestion.h"

#include "columns/columnlayout.h"
#include "common/dividedlines.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <limits>

namespace ColumnSuggestion {

namespace {

using ColumnLayout::MaxEnd;

// Places from 0 to MaxEnd stand for themselves; every character beyond is kept in one cell after
// them, since no end can stand there. So the work per line does not grow with its length.
constexpr int Beyond = MaxEnd + 1;
constexpr int Cells = MaxEnd + 2;
constexpr int None = std::numeric_limits<int>::max();

bool isPadding(char16_t c)
{
    return c == u' ' || c == u'\t';
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isSign(char16_t c)
{
    return c == u'-' || c == u'+' || c == u'\u2212';
}

// Where a volume word that opens a number grouped by single blanks ends, as the volume reader
// reads one: one to three digits, groups of a blank and three digits, then a decimal mark and a
// digit ("1 112,14"). Anything else ends where it stands, at `stop`.
const char16_t *groupedEnd(const char16_t *start, const char16_t *stop, const char16_t *end)
{
    const char16_t *const digits = start + (isSign(*start) ? 1 : 0);
    if (stop - digits < 1 || stop - digits > 3 || !std::all_of(digits, stop, isDigit))
        return stop;
    const char16_t *p = stop;
    while (end - p >= 4 && p[0] == u' ' && isDigit(p[1]) && isDigit(p[2]) && isDigit(p[3])) {
        p += 4;
        if (end - p >= 2 && (p[0] == u',' || p[0] == u'.') && isDigit(p[1])) {
            while (p != end && !isPadding(*p))
                ++p;
            return p;
        }
    }
    return stop;
}

// Whether a word starts as a number does: a header's "Cut" or "(m3)" does not.
bool looksLikeNumber(QStringView word)
{
    const qsizetype at = !word.isEmpty() && isSign(word.front().unicode()) ? 1 : 0;
    if (at < word.size() && isDigit(word[at].unicode()))
        return true;
    return at + 1 < word.size() && (word[at] == u',' || word[at] == u'.') && isDigit(word[at + 1].unicode());
}

// The runs of places that volume words fill, between from and to: the volume columns there.
template<typename Cover>
int columnsIn(const Cover &cover, int from, int to)
{
    int columns = 0;
    for (int cell = from; cell < to; ++cell)
        columns += cover[cell] > 0 && (cell == from || cover[cell - 1] == 0);
    return columns;
}

int startCell(qsizetype at)
{
    return int(std::min<qsizetype>(at, Beyond));
}

int endCell(qsizetype at)
{
    return int(std::min<qsizetype>(at, Cells));
}

// One line's depth field and the first two of its volume words, in cells; None where absent.
struct Shape
{
    int depthEnd = None; // None: the line holds no word
    int firstVolume = None;
    int firstVolumeEnd = None;
    int secondVolume = None;
};

// A volume word: its places in cells, [from, to), and its characters.
struct Word
{
    int from = 0;
    int to = 0;
    QStringView text;
};

// Reads the words of one line and hands each volume word to `volumeWord`.
template<typename VolumeWord>
Shape readLine(const char16_t *begin, const char16_t *end, VolumeWord volumeWord)
{
    const qsizetype arrow = QStringView(begin, end).indexOf(u'>');
    enum class Phase { Depth, EndDepth, Volumes } phase = Phase::Depth;
    Shape shape;
    const char16_t *p = begin;
    while (true) {
        while (p != end && isPadding(*p))
            ++p;
        if (p == end)
            break;
        const char16_t *const first = p;
        while (p != end && !isPadding(*p))
            ++p;
        if (phase == Phase::Volumes)
            p = groupedEnd(first, p, end);
        const qsizetype start = first - begin;
        const qsizetype stop = p - begin;
        switch (phase) {
        case Phase::Depth:
            // Without a ">" the first word is the whole depth field; words before the ">" are
            // all depth words.
            if (arrow < 0 || (start <= arrow && arrow < stop)) {
                shape.depthEnd = endCell(stop);
                phase = arrow < 0 || stop > arrow + 1 ? Phase::Volumes : Phase::EndDepth;
            }
            break;
        case Phase::EndDepth:
            shape.depthEnd = endCell(stop);
            phase = Phase::Volumes;
            break;
        case Phase::Volumes: {
            const int from = startCell(start);
            const int to = endCell(stop);
            if (shape.firstVolume == None) {
                shape.firstVolume = from;
                shape.firstVolumeEnd = to;
            } else if (shape.secondVolume == None) {
                shape.secondVolume = from;
            }
            volumeWord(Word{from, to, QStringView(first, p)});
            break;
        }
        }
    }
    return shape;
}

template<typename Each>
void forEachShape(QStringView text, Each each)
{
    forEachIntervalLine(text, [&](int line, const char16_t *begin, const char16_t *end) {
        each(line, readLine(begin, end, [](const Word &) {}));
        return true;
    });
}

// The middle of the places from..to, rounded down.
int middle(int from, int to)
{
    return from + (to - from) / 2;
}

Result refused(Result::Kind kind, qsizetype lines, LineNumbers inTheWay)
{
    Result result;
    result.kind = kind;
    result.lines = lines;
    result.inTheWay = std::move(inTheWay);
    return result;
}

} // namespace

Result suggest(QStringView reportText)
{
    // Per cell: how many lines hold a volume character there (as differences while reading), and
    // how many lines End Column 1 at that place would leave whole (the same).
    std::array<int, Cells + 1> volumeCover{};
    std::array<int, Cells + 2> endOneFits{};
    qsizetype lines = 0;
    int widestDepth = None;     // the greatest depthEnd; None while no line holds a word
    int firstVolume = None;     // the least firstVolume
    int secondVolume = None;    // the least secondVolume
    bool acrossLastEnd = false; // a volume word holds characters 80 and 81

    forEachIntervalLine(reportText, [&](int, const char16_t *begin, const char16_t *end) {
        ++lines;
        const Shape shape = readLine(begin, end, [&](const Word &word) {
            ++volumeCover[word.from];
            --volumeCover[word.to];
            acrossLastEnd = acrossLastEnd || (word.from < MaxEnd && word.to > MaxEnd);
        });
        if (shape.depthEnd == None)
            return true;
        widestDepth = widestDepth == None ? shape.depthEnd : std::max(widestDepth, shape.depthEnd);
        firstVolume = std::min(firstVolume, shape.firstVolume);
        secondVolume = std::min(secondVolume, shape.secondVolume);
        ++endOneFits[shape.depthEnd];
        --endOneFits[std::min(shape.firstVolume, Cells) + 1];
        return true;
    });
    for (int cell = 1; cell <= Cells; ++cell) {
        volumeCover[cell] += volumeCover[cell - 1];
        endOneFits[cell] += endOneFits[cell - 1];
    }

    if (widestDepth == None)
        return refused(Result::Kind::NoLines, lines, {});

    // End Column 1 after every depth field and before every volume word; where no place is, the
    // lines in the way are those that the place leaving the most lines whole still cuts.
    if (firstVolume != None && widestDepth > firstVolume) {
        const int best = int(std::max_element(endOneFits.begin(), endOneFits.end()) - endOneFits.begin());
        LineNumbers inTheWay;
        forEachShape(reportText, [&](int line, const Shape &shape) {
            if (shape.depthEnd != None && (shape.depthEnd > best || std::min(shape.firstVolume, Cells) < best))
                inTheWay.note(line);
        });
        return refused(Result::Kind::NoGap, lines, inTheWay);
    }
    // End Column 2 must stand right of End Column 1, at MaxEnd at most.
    if (widestDepth > MaxEnd - 1) {
        LineNumbers inTheWay;
        forEachShape(reportText, [&](int line, const Shape &shape) {
            if (shape.depthEnd != None && shape.depthEnd > MaxEnd - 1)
                inTheWay.note(line);
        });
        return refused(Result::Kind::PastEnd, lines, inTheWay);
    }

    // The suggestion, with the volume columns that each field gets from it.
    const auto suggested = [&](int end1, int end2) {
        Result result;
        result.kind = Result::Kind::Suggested;
        result.lines = lines;
        result.end1 = end1;
        result.end2 = end2;
        result.cutColumns = columnsIn(volumeCover, end1, end2);
        result.fillColumns = columnsIn(volumeCover, end2, Cells);
        if (result.cutColumns == 1 && result.fillColumns == 0) {
            // End Column 2 just after End Column 1 leaves a cut field of one character, which
            // every line holds in the gap: empty where it is a blank, not where it is a tab.
            result.fillByMovingEnd2 = true;
            if (reportText.contains(u'\t')) {
                forEachIntervalLine(reportText, [&](int, const char16_t *begin, const char16_t *end) {
                    result.fillByMovingEnd2 = end - begin <= end1 || begin[end1] != u'\t';
                    return result.fillByMovingEnd2;
                });
            }
        }
        return result;
    };
    if (firstVolume == None)
        return suggested(widestDepth, widestDepth + 1);
    if (firstVolume >= MaxEnd) {
        // Every volume stands past the last end: all of them fall in the last column.
        return suggested(middle(widestDepth, MaxEnd - 1), MaxEnd);
    }
    const int end1 = middle(widestDepth, firstVolume);

    // The volume columns: the first runs from firstVolume to the first cell no line fills.
    int firstEnd = firstVolume;
    while (firstEnd < Cells && volumeCover[firstEnd] > 0)
        ++firstEnd;
    int next = firstEnd;
    while (next < Cells && volumeCover[next] == 0)
        ++next;

    if (firstEnd > MaxEnd) {
        if (acrossLastEnd) {
            // The first volume column goes on past the last place an end can take.
            LineNumbers inTheWay;
            forEachIntervalLine(reportText, [&](int line, const char16_t *begin, const char16_t *end) {
                bool across = false;
                readLine(begin, end,
                         [&](const Word &word) { across = across || (word.from < MaxEnd && word.to > MaxEnd); });
                if (across)
                    inTheWay.note(line);
                return true;
            });
            return refused(Result::Kind::PastEnd, lines, inTheWay);
        }
        // Words beyond the last end only touch the column: the last end parts them from it.
        firstEnd = MaxEnd;
        next = MaxEnd;
    }
    if (secondVolume < firstEnd) {
        // A line holds two volumes inside the one column that the words of all lines make. Where
        // such a line holds a word that is no number, as a header does, that line is in the way:
        // it is the odd one out, and it is the line to name.
        LineNumbers headers;
        forEachIntervalLine(reportText, [&](int line, const char16_t *begin, const char16_t *end) {
            bool word = false;
            const Shape shape = readLine(begin, end, [&](const Word &volume) {
                word = word || (volume.from < firstEnd && !looksLikeNumber(volume.text));
            });
            if (word && shape.secondVolume < firstEnd)
                headers.note(line);
            return true;
        });
        if (headers.count > 0)
            return refused(Result::Kind::NoGap, lines, headers);
        // Else the gap between its two volumes is crossed by other lines. Those in the way are
        // the lines that fill the place, among the gaps of such lines, that the fewest lines fill.
        std::array<int, Cells + 1> inGap{};
        forEachShape(reportText, [&](int, const Shape &shape) {
            if (shape.secondVolume < firstEnd) {
                ++inGap[shape.firstVolumeEnd];
                --inGap[shape.secondVolume];
            }
        });
        int place = -1;
        for (int cell = 0, gaps = 0; cell < Cells; ++cell) {
            gaps += inGap[cell];
            if (gaps > 0 && (place < 0 || volumeCover[cell] < volumeCover[place]))
                place = cell;
        }
        LineNumbers inTheWay;
        forEachIntervalLine(reportText, [&](int line, const char16_t *begin, const char16_t *end) {
            bool fills = false;
            readLine(begin, end, [&](const Word &word) { fills = fills || (word.from <= place && place < word.to); });
            if (fills)
                inTheWay.note(line);
            return true;
        });
        return refused(Result::Kind::NoGap, lines, inTheWay);
    }
    return suggested(end1, next < Cells ? middle(firstEnd, std::min(next, MaxEnd)) : firstEnd);
}

QString spokenLines(const LineNumbers &lines)
{
    if (lines.count > lines.firstLines.size() || lines.firstLines.size() < 2)
        return lines.listed();
    QStringList numbers;
    for (const qsizetype line : lines.firstLines)
        numbers.append(QString::number(line));
    const QString last = numbers.takeLast();
    return numbers.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

QString statusText(const Result &result)
{
    const auto inTheWay = [&](const char *one, const char *several) {
        const bool single = result.inTheWay.count == 1;
        return QStringLiteral("No pair of column ends divides every line: %1 %2 %3")
            .arg(single ? QStringLiteral("line") : QStringLiteral("lines"), spokenLines(result.inTheWay),
                 QLatin1String(single ? one : several));
    };
    switch (result.kind) {
    case Result::Kind::Suggested: {
        const QString columns = volumeColumnsText(result);
        return QStringLiteral("Column ends suggested: %1 and %2, from %3 %4")
                   .arg(result.end1)
                   .arg(result.end2)
                   .arg(result.lines)
                   .arg(result.lines == 1 ? QStringLiteral("line") : QStringLiteral("lines"))
               + (columns.isEmpty() ? QString() : QStringLiteral("; ") + columns);
    }
    case Result::Kind::NoLines:
        return QStringLiteral("No line to suggest column ends from");
    case Result::Kind::NoGap:
        return inTheWay("runs across the gap", "run across the gap");
    case Result::Kind::PastEnd:
        return inTheWay("runs past character 80", "run past character 80");
    }
    return {};
}

QString volumeColumnsText(const Result &result)
{
    if (!result.found())
        return {};
    if (result.cutColumns == 1 && result.fillColumns == 0) {
        return result.fillByMovingEnd2
                   ? QStringLiteral("one volume column, counted as cut volume: move End Column 2 before it for fill")
                   : QStringLiteral("one volume column, counted as cut volume");
    }
    if (result.cutColumns == 0 && result.fillColumns == 1)
        return QStringLiteral("one volume column, counted as fill volume");
    const int beyondFill = result.fillColumns - 1;
    if (result.cutColumns == 1 && beyondFill == 1)
        return QStringLiteral("a third volume column falls into the fill field");
    if (result.cutColumns == 1 && beyondFill > 1)
        return QStringLiteral("%1 volume columns after the fill column fall into the fill field").arg(beyondFill);
    if (result.cutColumns == 0 && result.fillColumns > 1)
        return QStringLiteral("%1 volume columns fall into the fill field").arg(result.fillColumns);
    return {};
}

QString hintText(const QString &key, const Result &result)
{
    if (!result.found())
        return {};
    return QStringLiteral("%1 suggests %2 and %3").arg(key).arg(result.end1).arg(result.end2);
}

} // namespace ColumnSuggestion
