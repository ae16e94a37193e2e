#include "report/intervals.h"

#include <algorithm>
#include <cstring>

namespace {

// Reports pad their columns with long runs of blanks, so they are skipped four at a time.
constexpr quint64 FourBlanks = 0x0020002000200020;

bool fourBlanksAt(const QChar *at)
{
    quint64 chars;
    std::memcpy(&chars, at, sizeof chars);
    return chars == FourBlanks;
}

// Only the space character counts as a blank; a tab is part of a value.
QStringView trimBlanks(QStringView text)
{
    const QChar *from = text.data();
    const QChar *to = from + text.size();
    while (to - from >= 4 && fourBlanksAt(from))
        from += 4;
    while (from < to && *from == u' ')
        ++from;
    while (to - from >= 4 && fourBlanksAt(to - 4))
        to -= 4;
    while (to > from && to[-1] == u' ')
        --to;
    return QStringView(from, to);
}

// Characters from..to-1 of the line (0-based), clipped to what the line holds.
QStringView columnOf(QStringView line, qsizetype from, qsizetype to)
{
    from = std::clamp<qsizetype>(from, 0, line.size());
    to = std::clamp<qsizetype>(to, from, line.size());
    return line.sliced(from, to - from);
}

// An interval usually starts where the one before it ended; sharing that text saves one of the
// few allocations per line, which are most of the cost of a large report.
QString sharedText(QStringView text, const QString &previous)
{
    return text.size() == previous.size() && text == previous ? previous : text.toString();
}

bool onlyBlanks(QStringView line)
{
    return std::all_of(line.begin(), line.end(), [](QChar c) { return c == u' '; });
}

void fillInterval(IntervalRecord &record, QStringView line, qsizetype colEnd1, qsizetype colEnd2,
                  const QString &previousEnd)
{
    // Column 1 is short: plain loops find its blanks faster than the general searches.
    const QStringView c1 = trimBlanks(columnOf(line, 0, colEnd1));
    const QChar *const begin = c1.data();
    const QChar *const end = begin + c1.size();
    const QChar *firstBlank = begin;
    while (firstBlank != end && *firstBlank != u' ')
        ++firstBlank;
    if (firstBlank == end) {
        // A single word is both ends of the interval.
        record.InitialDepth = sharedText(c1, previousEnd);
        record.EndDepth = record.InitialDepth;
    } else {
        // The words between the first and the last, such as the ">" of "from > to", drop out.
        const QChar *afterLastBlank = end;
        while (afterLastBlank[-1] != u' ')
            --afterLastBlank;
        record.InitialDepth = sharedText(QStringView(begin, firstBlank), previousEnd);
        record.EndDepth = QStringView(afterLastBlank, end).toString();
    }

    const QStringView c2 = trimBlanks(columnOf(line, colEnd1, colEnd2));
    if (!c2.isEmpty())
        record.CutVolume = c2.toString();

    if (line.size() > colEnd2)
        record.FillVolume = trimBlanks(line.sliced(colEnd2)).toString();
}

} // namespace

QString refusalMessage(FillGridRefusal refusal)
{
    switch (refusal) {
    case FillGridRefusal::ColumnsOutOfOrder:
        return QStringLiteral("Value cols NOK : Column 1 is bigger then Column 2 !");
    case FillGridRefusal::TooManyLines:
        return QStringLiteral("Too many lines: max.= %1").arg(MaxProcessedLines);
    }
    return {};
}

std::variant<Intervals, FillGridRefusal> divideReport(QStringView reportText, int colEnd1, int colEnd2)
{
    if (colEnd1 >= colEnd2)
        return FillGridRefusal::ColumnsOutOfOrder;

    const qsizetype end1 = std::max(colEnd1, 0);
    const qsizetype end2 = std::max(colEnd2, 0);

    // A line that makes an interval holds at least a character and its CR LF; a guess that is too
    // large costs memory only up to the limit.
    Intervals intervals;
    intervals.reserve(std::min<qsizetype>(reportText.size() / 3, MaxProcessedLines) + 2);
    intervals.append(IntervalRecord{});

    // The limit counts the intervals made, not the blank lines skipped: the 16-bit numbers are
    // the list's element indices, and a skipped line takes no element.
    qsizetype lineStart = 0;
    qsizetype searchFrom = 0;
    while (true) {
        const qsizetype lf = reportText.indexOf(u'\n', searchFrom);
        if (lf < 0)
            break;
        searchFrom = lf + 1;
        // A LF without a CR just before it, inside this line, is an ordinary character.
        if (lf == lineStart || reportText[lf - 1] != u'\r')
            continue;

        const QStringView line = reportText.sliced(lineStart, lf - 1 - lineStart);
        lineStart = lf + 1;
        if (onlyBlanks(line))
            continue;
        if (intervals.size() - 1 == MaxProcessedLines)
            return FillGridRefusal::TooManyLines;
        IntervalRecord &record = intervals.emplaceBack();
        fillInterval(record, line, end1, end2, intervals.at(intervals.size() - 2).EndDepth);
    }

    IntervalRecord closing;
    closing.InitialDepth = intervals.constLast().EndDepth;
    intervals.append(std::move(closing));
    return intervals;
}

QStringList intervalTableRow(const IntervalRecord &record)
{
    return {record.InitialDepth, record.EndDepth, record.CutVolume, record.FillVolume};
}
