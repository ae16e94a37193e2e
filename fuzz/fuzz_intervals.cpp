// The division of a report text at two column ends, on any text and any ends: the first two
// bytes give the ends (as signed bytes, so also beyond 0..80), the rest is the text. The result
// is a refusal, or the list laid out as placeholder, intervals and closing record, each interval
// as the plain reading of its line gives it, with the number of that line beside it. The lines
// each end cuts are those the plain rule finds, and the checks of the list state every problem
// they count and leave the closing record alone.
#include "columns/columnchecks.h"
#include "fuzzcheck.h"
#include "report/intervalchecks.h"
#include "report/intervals.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

QStringView trimBlanks(QStringView text)
{
    while (!text.isEmpty() && text.front() == u' ')
        text = text.sliced(1);
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
    return text;
}

// Characters from..to-1 of the line, as far as the line reaches.
QStringView part(QStringView line, qsizetype from, qsizetype to)
{
    if (from >= line.size() || to <= from)
        return {};
    return line.sliced(from, std::min(to, line.size()) - from);
}

IntervalRecord plainInterval(QStringView line, qsizetype e1, qsizetype e2)
{
    IntervalRecord record;
    const QStringView c1 = trimBlanks(part(line, 0, e1));
    const qsizetype first = c1.indexOf(u' ');
    record.InitialDepth = (first < 0 ? c1 : c1.first(first)).toString();
    record.EndDepth = c1.sliced(c1.lastIndexOf(u' ') + 1).toString();
    record.CutVolume = trimBlanks(part(line, e1, e2)).toString();
    if (line.size() > e2)
        record.FillVolume = trimBlanks(line.sliced(e2)).toString();
    return record;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 3)
        return 0;
    const int colEnd1 = std::int8_t(data[0]);
    const int colEnd2 = std::int8_t(data[1]);
    // The third byte picks how the rest becomes text: byte for byte (CR, LF and blanks are easy
    // to hit), or as UTF-16 (any character, lone surrogates too).
    const char *rest = reinterpret_cast<const char *>(data + 3);
    const qsizetype restSize = qsizetype(size - 3);
    const QString text = data[2] & 1 ? QString::fromUtf16(reinterpret_cast<const char16_t *>(rest), restSize / 2)
                                     : QString::fromLatin1(rest, restSize);

    // An end cuts a line where the characters on both sides of it are there and neither is a
    // blank or a tab.
    const std::array<ColumnChecks::Cuts, 2> cuts = ColumnChecks::findCuts(text, colEnd1, colEnd2);
    const QList<QStringView> textLines = QStringView(text).split(u"\r\n");
    for (int i = 0; i < 2; ++i) {
        const int end = i == 0 ? colEnd1 : colEnd2;
        int count = 0;
        for (qsizetype k = 0; k + 1 < textLines.size(); ++k) {
            const QStringView line = textLines[k];
            const auto separates = [](QChar c) { return c == u' ' || c == u'\t'; };
            const bool cut = end > 0 && end < line.size() && !separates(line[end - 1]) && !separates(line[end]);
            count += cut ? 1 : 0;
            FUZZ_CHECK(cut == ColumnChecks::cutRun(line, end).has_value());
        }
        FUZZ_CHECK_EQUAL(cuts[size_t(i)].count, count);
    }

    const auto result = divideReport(text, colEnd1, colEnd2);
    if (colEnd1 >= colEnd2) {
        FUZZ_CHECK(std::get_if<FillGridRefusal>(&result)
                   && std::get<FillGridRefusal>(result) == FillGridRefusal::ColumnsOutOfOrder);
        return 0;
    }

    // The plain way: the pieces between CR LF pairs, all but the last, blank ones skipped.
    const qsizetype e1 = std::max(colEnd1, 0);
    const qsizetype e2 = std::max(colEnd2, 0);
    Intervals expected{IntervalRecord{}};
    QList<int> expectedLines{0};
    const QList<QStringView> lines = QStringView(text).split(u"\r\n");
    for (qsizetype k = 0; k + 1 < lines.size(); ++k) {
        if (trimBlanks(lines[k]).isEmpty())
            continue;
        expected.append(plainInterval(lines[k], e1, e2));
        expectedLines.append(int(k + 1));
    }
    expectedLines.append(0);
    IntervalRecord closing;
    closing.InitialDepth = expected.constLast().EndDepth;
    expected.append(closing);

    if (expected.size() - 2 > MaxProcessedLines) {
        FUZZ_CHECK(std::get_if<FillGridRefusal>(&result)
                   && std::get<FillGridRefusal>(result) == FillGridRefusal::TooManyLines);
        return 0;
    }
    const Division *division = std::get_if<Division>(&result);
    FUZZ_CHECK(division);
    const Intervals *intervals = &division->intervals;
    FUZZ_CHECK_EQUAL(intervals->size(), expected.size());
    // Each interval knows the line it was taken from.
    FUZZ_CHECK(division->sourceLines == expectedLines);
    // Placeholder, intervals, closing record.
    FUZZ_CHECK(intervals->constFirst() == IntervalRecord{});
    const IntervalRecord &last = intervals->constLast();
    FUZZ_CHECK(last.EndDepth.isEmpty() && last.CutVolume.isEmpty() && last.FillVolume.isEmpty());
    FUZZ_CHECK_EQUAL(last.InitialDepth, intervals->at(intervals->size() - 2).EndDepth);
    const IntervalChecks checks(*intervals, data[2] & 2 ? QLocale(QLocale::German) : QLocale::c());
    FUZZ_CHECK_EQUAL(checks.warnings().size(), checks.warningCount());
    FUZZ_CHECK_EQUAL(int(checks.problems(int(intervals->size() - 1))), 0);
    for (int row = 1; row + 1 < intervals->size(); ++row) {
        const IntervalRecord &record = intervals->at(row);
        const bool neither = record.CutVolume.isEmpty() && record.FillVolume.isEmpty();
        FUZZ_CHECK(bool(checks.problems(row) & IntervalChecks::NoVolume) == neither);
    }

    for (qsizetype k = 0; k < intervals->size(); ++k) {
        const IntervalRecord &got = intervals->at(k);
        const IntervalRecord &want = expected.at(k);
        FUZZ_CHECK_EQUAL(got.InitialDepth, want.InitialDepth);
        FUZZ_CHECK_EQUAL(got.EndDepth, want.EndDepth);
        FUZZ_CHECK_EQUAL(got.CutVolume, want.CutVolume);
        FUZZ_CHECK_EQUAL(got.FillVolume, want.FillVolume);
        const QStringList row = intervalTableRow(got);
        FUZZ_CHECK((row == QStringList{got.InitialDepth, got.EndDepth, got.CutVolume, got.FillVolume}));
        // No field of a line holds a line's own CR LF.
        for (const QString &cell : row)
            FUZZ_CHECK(!cell.contains(u"\r\n"));
    }
    return 0;
}
