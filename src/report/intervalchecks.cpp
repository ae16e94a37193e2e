/*
 * Turns an interval list and its numbers into one bit mask per row, and words those masks on
 * demand as cell notes, warning lists and one-line summaries. The checking constructor does all
 * the judging; the const methods only read the masks, the warning total and the kept copy of the
 * list. Distances are not stored but worked out again from the depth texts when a message needs
 * one.
 */
#include "report/intervalchecks.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>
#include <vector>

namespace {

using Problem = IntervalChecks::Problem;

// The problems in the order a row states them, and the table columns each one concerns.
struct ProblemCells
{
    Problem problem;
    std::array<bool, 4> columns;
};
// This order, not the bit values, decides how a row's texts follow each other. A Problem without
// an entry here would still count as a warning but never be worded. Gap and Overlap mark only the
// lower row's Initial Depth, not the End Depth above it.
constexpr std::array<ProblemCells, 10> Problems{{
    {IntervalChecks::InitialNotNumber, {true, false, false, false}},
    {IntervalChecks::EndNotNumber, {false, true, false, false}},
    {IntervalChecks::EndNotBelowInitial, {true, true, false, false}},
    {IntervalChecks::Gap, {true, false, false, false}},
    {IntervalChecks::Overlap, {true, false, false, false}},
    {IntervalChecks::BothVolumes, {false, false, true, true}},
    {IntervalChecks::NoVolume, {false, false, true, true}},
    {IntervalChecks::CutNotNumber, {false, false, true, false}},
    {IntervalChecks::FillNotNumber, {false, false, false, true}},
    {IntervalChecks::FillTwoNumbers, {false, false, false, true}},
}};

// A depth of many characters is named by its start, so that a summary stays short.
constexpr qsizetype ShownDepth = 16;

// The result has at most 16 characters: a text of 16 stays whole, one of 17 becomes its first 15
// and the ellipsis.
QString shortened(const QString &text)
{
    return text.size() > ShownDepth ? text.first(ShownDepth - 1) + u'…' : text;
}

} // namespace

// With no masks, problems() answers 0 for every row, so no text method reaches into the empty
// list.
IntervalChecks::IntervalChecks()
    : m_locale(QLocale::c())
    , m_reader(m_locale)
{
}

IntervalChecks::IntervalChecks(const Intervals &intervals, const QLocale &locale)
    : IntervalChecks(intervals, IntervalNumbers(intervals, locale))
{
}

// The reader is built from m_locale and m_mark, so both must stay declared before it in the class.
IntervalChecks::IntervalChecks(const Intervals &intervals, const IntervalNumbers &numbers)
    : m_intervals(intervals)
    , m_locale(numbers.locale())
    , m_mark(numbers.mark())
    , m_reader(m_locale, m_mark)
    , m_elevations(numbers.direction() == IntervalNumbers::Direction::Up)
{
    using N = IntervalNumbers;
    // One mask per element keeps row numbers and list indexes equal; element 0 and the closing
    // record are never checked and stay 0.
    m_problems.resize(intervals.size(), 0);
    const int count = intervalCount();
    // A depth is a number to the checks also where an answer could not carry it.
    const auto isNumber = [&](int row, N::Field field) {
        return numbers.state(row, field) == N::Read || numbers.state(row, field) == N::TooLong;
    };
    // -1, 0 or 1 as depth a lies before, at or after depth b in the report's direction.
    const auto order = [&](int rowA, N::Field a, int rowB, N::Field b) {
        int c;
        const ExactColumn &columnA = numbers.column(a);
        const ExactColumn &columnB = numbers.column(b);
        // The common case compares plain 64-bit units. Columns count from 0 here, hence row - 1.
        // Units are compared without rescaling, so both depth columns must hold them at the same
        // scale.
        if (numbers.isRead(rowA, a) && numbers.isRead(rowB, b) && columnA.isSmall() && columnB.isSmall()) {
            const std::int64_t x = columnA.smallAt(rowA - 1);
            const std::int64_t y = columnB.smallAt(rowB - 1);
            c = x < y ? -1 : x > y ? 1 : 0;
        } else if (numbers.isRead(rowA, a) && numbers.isRead(rowB, b)) {
            c = ExactInt::compare(numbers.units(rowA, a), numbers.units(rowB, b));
        } else {
            // The rare depth of more digits than the units hold is compared as written.
            Decimal x;
            Decimal y;
            m_reader.read(a == N::Initial ? intervals[rowA].InitialDepth : intervals[rowA].EndDepth, x);
            m_reader.read(b == N::Initial ? intervals[rowB].InitialDepth : intervals[rowB].EndDepth, y);
            c = compareDecimals(x, y);
        }
        // Elevations fall along the report: an end of 130 under a start of 132 compares as -1 and
        // is turned into 1, "after", so the checks below need no second form.
        return m_elevations ? -c : c;
    };
    for (int row = 1; row <= count; ++row) {
        const IntervalRecord &record = intervals[row];
        const bool initialRead = isNumber(row, N::Initial);
        const bool endRead = isNumber(row, N::End);
        quint16 found = 0;
        if (!initialRead)
            found |= InitialNotNumber;
        if (!endRead)
            found |= EndNotNumber;
        // Equal depths are caught too: an interval of no thickness is a problem.
        if (initialRead && endRead && order(row, N::End, row, N::Initial) <= 0)
            found |= EndNotBelowInitial;
        if (row > 1 && initialRead && isNumber(row - 1, N::End)) {
            // With depths that grow and a row above ending at 101.00, a start at 101.50 gives 1
            // and Gap, 100.50 gives -1 and Overlap, 101.00 gives neither. An unreadable depth on
            // either side skips the test.
            const int o = order(row, N::Initial, row - 1, N::End);
            found |= o > 0 ? Gap : o < 0 ? Overlap : 0;
        }

        const bool cut = countsCutVolume(record);
        const bool fill = !record.FillVolume.isEmpty();
        const bool twoInFill = numbers.state(row, N::Fill) == N::TwoNumbers;
        if (cut && fill)
            found |= BothVolumes;
        // Only the volume that counts is tested for being a number: the fill is judged here only
        // where no cut volume counts.
        if (!cut && !fill)
            found |= NoVolume;
        else if (cut && !numbers.isRead(row, N::Cut))
            found |= CutNotNumber;
        else if (!cut && !numbers.isRead(row, N::Fill))
            found |= twoInFill ? FillTwoNumbers : FillNotNumber;
        // The chain above looks at the fill only without a cut volume, so two numbers beside a
        // counted cut are noted here.
        if (cut && twoInFill)
            found |= FillTwoNumbers;

        m_problems[row] = found;
        // Counts problems, not rows: a row with a gap and both volumes adds 2.
        m_warnings += std::popcount(unsigned(found));
    }
}

int IntervalChecks::intervalCount() const
{
    // Element 0 and the closing record are no intervals: 24 elements give 22. The lower bound
    // keeps a list of 0 or 1 elements from giving a negative count.
    return int(std::max<qsizetype>(m_intervals.size() - 2, 0));
}

// Needs a row with a row above it and both depths readable, as Gap and Overlap ensure; the results
// of the reads are not tested.
QString IntervalChecks::distance(int row) const
{
    const QString &initialText = m_intervals[row].InitialDepth;
    const QString &aboveText = m_intervals[row - 1].EndDepth;
    Decimal initial;
    Decimal above;
    m_reader.read(initialText, initial);
    m_reader.read(aboveText, above);
    // Written with the decimal separator of the depths, and as many places as they have.
    return decimalDistance(initial, above, std::max(initial.places, above.places),
                           IntervalNumbers::depthPointOf(m_mark, m_locale, {initialText, aboveText}));
}

// Does not test that the row has the problem; the caller must pass one found there, as Gap and
// Overlap also read the row above.
QString IntervalChecks::problemText(int row, Problem problem) const
{
    switch (problem) {
    case InitialNotNumber:
        return QStringLiteral("row %1: Initial Depth is not a number").arg(row);
    case EndNotNumber:
        return QStringLiteral("row %1: End Depth is not a number").arg(row);
    case EndNotBelowInitial:
        return m_elevations ? QStringLiteral("row %1: End Depth is not less than Initial Depth").arg(row)
                            : QStringLiteral("row %1: End Depth is not greater than Initial Depth").arg(row);
    case Gap:
        return QStringLiteral("row %1 starts %2 below row %3").arg(row).arg(distance(row)).arg(row - 1);
    case Overlap:
        return QStringLiteral("row %1 starts %2 above the end of row %3").arg(row).arg(distance(row)).arg(row - 1);
    case BothVolumes:
        return QStringLiteral("row %1 has both volumes (fill not counted)").arg(row);
    case NoVolume:
        return QStringLiteral("row %1 has no volume: Calculate will refuse").arg(row);
    case CutNotNumber:
        return QStringLiteral("row %1: Cut Volume is not a number: Calculate will refuse").arg(row);
    case FillNotNumber:
        return QStringLiteral("row %1: Fill Volume is not a number: Calculate will refuse").arg(row);
    case FillTwoNumbers:
        // Beside a counted cut volume the fill is not used, so only the other wording warns of a
        // refusal.
        return countsCutVolume(m_intervals[row])
                   ? QStringLiteral("row %1: Fill Volume holds two numbers: a third volume column falls into it")
                         .arg(row)
                   : QStringLiteral("row %1: Fill Volume holds two numbers: a third volume column falls into it: "
                                    "Calculate will refuse")
                         .arg(row);
    }
    return {};
}

template<typename Each>
void IntervalChecks::forEachProblem(int row, Each each) const
{
    const quint16 found = problems(row);
    for (const ProblemCells &p : Problems) {
        if (found & p.problem)
            each(p);
    }
}

QString IntervalChecks::cellNote(int row, int column) const
{
    // The column test guards the array index below; rows out of range have no problems and also
    // end here.
    if (column < 0 || column > 3 || problems(row) == 0)
        return {};
    QStringList texts;
    forEachProblem(row, [&](const ProblemCells &p) {
        if (p.columns[size_t(column)])
            texts.append(problemText(row, p.problem));
    });
    return texts.join(u'\n');
}

QStringList IntervalChecks::warnings(qsizetype most) const
{
    QStringList texts;
    for (int row = 1; row < m_problems.size() && (most < 0 || texts.size() < most); ++row) {
        forEachProblem(row, [&](const ProblemCells &p) {
            // The limit is tested again because the walk over one row's problems cannot be stopped
            // midway.
            if (most < 0 || texts.size() < most)
                texts.append(problemText(row, p.problem));
        });
    }
    return texts;
}

QString IntervalChecks::intervalsSummary() const
{
    const int count = intervalCount();
    const QString counted = count == 1 ? QStringLiteral("1 interval") : QStringLiteral("%1 intervals").arg(count);
    if (count == 0)
        return counted;
    const QString &from = m_intervals[1].InitialDepth;
    // The closing record carries the last end depth in its InitialDepth field.
    const QString &to = m_intervals.constLast().InitialDepth;
    if (from.isEmpty() || to.isEmpty())
        return counted;
    // One arg() call with all three texts fills the places in a single pass, so a "%2" within a
    // depth text is not replaced.
    return QStringLiteral("%1 from %2 to %3").arg(counted, shortened(from), shortened(to));
}

QString IntervalChecks::warningsSummary() const
{
    if (m_warnings == 0)
        return {};
    QStringList named;
    for (int row = 1; row < m_problems.size() && named.size() < ShownWarnings; ++row) {
        forEachProblem(row, [&](const ProblemCells &p) {
            if (named.size() < ShownWarnings)
                named.append(problemText(row, p.problem));
        });
    }
    // The total covers all rows, the names just the first three: 5 warnings show three texts and
    // then ", …".
    if (m_warnings > named.size())
        named.append(QStringLiteral("…"));
    const QString counted = m_warnings == 1 ? QStringLiteral("1 warning")
                                            : QStringLiteral("%1 warnings").arg(m_warnings);
    return counted + QStringLiteral(": ") + named.join(QStringLiteral(", "));
}
