#include "report/intervals.h"

#include "columns/columnchecks.h"
#include "common/dividedlines.h"
#include "common/tabletext.h"

#include <algorithm>
#include <cstring>

namespace {

// Reports pad their columns with long runs of blanks, so they are skipped four at a time.
constexpr quint64 FourBlanks = 0x0020002000200020;

bool fourBlanksAt(const char16_t *at)
{
    quint64 chars;
    std::memcpy(&chars, at, sizeof chars);
    return chars == FourBlanks;
}

// Narrows [from, to) to its text without the blanks at either end. Only the space character
// counts as a blank; a tab is part of a value.
void trimBlanks(const char16_t *&from, const char16_t *&to)
{
    while (to - from >= 4 && fourBlanksAt(from))
        from += 4;
    while (from < to && *from == u' ')
        ++from;
    while (to - from >= 4 && fourBlanksAt(to - 4))
        to -= 4;
    while (to > from && to[-1] == u' ')
        --to;
}

// A view into the report text, which the interval list keeps; no copy of the characters.
QString textOf(const char16_t *from, const char16_t *to)
{
    return from == to ? QString() : QString::fromRawData(reinterpret_cast<const QChar *>(from), to - from);
}

// An interval usually starts where the one before it ended; that text is shared, not copied.
QString sharedText(const char16_t *from, const char16_t *to, const QString &previous)
{
    const qsizetype size = to - from;
    if (size == previous.size()
        && (size == 0 || std::memcmp(from, previous.constData(), size_t(size) * sizeof(char16_t)) == 0))
        return previous;
    return textOf(from, to);
}

// Fills the record from the line [begin, end) divided after character colEnd1 and colEnd2.
void fillInterval(IntervalRecord &record, const char16_t *begin, const char16_t *end, qsizetype colEnd1,
                  qsizetype colEnd2, const QString &previousEnd)
{
    const qsizetype length = end - begin;

    // Column 1 is short: plain loops find its blanks faster than the general searches.
    const char16_t *c1 = begin;
    const char16_t *c1End = begin + std::min(length, colEnd1);
    trimBlanks(c1, c1End);
    const char16_t *firstBlank = c1;
    while (firstBlank != c1End && *firstBlank != u' ')
        ++firstBlank;
    if (firstBlank == c1End) {
        // A single word is both ends of the interval.
        record.InitialDepth = sharedText(c1, c1End, previousEnd);
        record.EndDepth = record.InitialDepth;
    } else {
        // The words between the first and the last, such as the ">" of "from > to", drop out.
        const char16_t *afterLastBlank = c1End;
        while (afterLastBlank[-1] != u' ')
            --afterLastBlank;
        record.InitialDepth = sharedText(c1, firstBlank, previousEnd);
        record.EndDepth = textOf(afterLastBlank, c1End);
    }

    if (length > colEnd1) {
        const char16_t *c2 = begin + colEnd1;
        const char16_t *c2End = begin + std::min(length, colEnd2);
        trimBlanks(c2, c2End);
        if (c2 != c2End)
            record.CutVolume = textOf(c2, c2End);
    }

    if (length > colEnd2) {
        const char16_t *c3 = begin + colEnd2;
        const char16_t *c3End = end;
        trimBlanks(c3, c3End);
        record.FillVolume = textOf(c3, c3End);
    }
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

std::variant<Division, FillGridRefusal> divideReport(const QString &reportText, int colEnd1, int colEnd2)
{
    if (colEnd1 >= colEnd2)
        return FillGridRefusal::ColumnsOutOfOrder;

    const qsizetype end1 = std::max(colEnd1, 0);
    const qsizetype end2 = std::max(colEnd2, 0);

    // A line that makes an interval holds at least a character and its CR LF; a guess that is too
    // large costs memory only up to the limit.
    Division division;
    Intervals &intervals = division.intervals;
    intervals.keepText(reportText);
    const qsizetype expected = std::min<qsizetype>(reportText.size() / 3, MaxProcessedLines) + 2;
    intervals.reserve(expected);
    intervals.append(IntervalRecord{});
    division.sourceLines.reserve(expected);
    division.sourceLines.append(0);

    // The limit counts the intervals made, not the blank lines skipped: the 16-bit numbers are
    // the list's element indices, and a skipped line takes no element.
    bool tooMany = false;
    const bool anyTab = reportText.contains(u'\t');
    forEachIntervalLine(reportText, [&](int line, const char16_t *begin, const char16_t *end) {
        if (intervals.size() - 1 == MaxProcessedLines) {
            tooMany = true;
            return false;
        }
        for (int i : {0, 1}) {
            if (ColumnChecks::cutsLine(begin, end - begin, i == 0 ? colEnd1 : colEnd2))
                division.cuts[size_t(i)].note(line);
        }
        if (anyTab && QStringView(begin, end).contains(u'\t'))
            division.tabs.note(line);
        IntervalRecord &record = intervals.emplaceBack();
        fillInterval(record, begin, end, end1, end2, intervals.at(intervals.size() - 2).EndDepth);
        division.sourceLines.append(line);
        return true;
    });
    if (tooMany)
        return FillGridRefusal::TooManyLines;

    IntervalRecord closing;
    closing.InitialDepth = intervals.constLast().EndDepth;
    intervals.append(std::move(closing));
    division.sourceLines.append(0);
    return division;
}

QStringList intervalTableHeader()
{
    return {QStringLiteral("Initial Depth"), QStringLiteral("End Depth"), QStringLiteral("Cut Volume"),
            QStringLiteral("Fill Volume")};
}

QStringList intervalTableRow(const IntervalRecord &record)
{
    return {record.InitialDepth, record.EndDepth, record.CutVolume, record.FillVolume};
}

QByteArray intervalsCsv(const Intervals &intervals)
{
    TableText::CsvWriter writer(intervals.size() * 24);
    for (const QString &header : intervalTableHeader())
        writer.field(header);
    writer.endRecord();
    for (qsizetype k = 1; k < intervals.size(); ++k) {
        const IntervalRecord &record = intervals[k];
        for (const QString *field : {&record.InitialDepth, &record.EndDepth, &record.CutVolume, &record.FillVolume})
            writer.field(*field);
        writer.endRecord();
    }
    return writer.bytes();
}
