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
constexpr std::array<ProblemCells, 9> Problems{{
    {IntervalChecks::InitialNotNumber, {true, false, false, false}},
    {IntervalChecks::EndNotNumber, {false, true, false, false}},
    {IntervalChecks::EndNotBelowInitial, {true, true, false, false}},
    {IntervalChecks::Gap, {true, false, false, false}},
    {IntervalChecks::Overlap, {true, false, false, false}},
    {IntervalChecks::BothVolumes, {false, false, true, true}},
    {IntervalChecks::NoVolume, {false, false, true, true}},
    {IntervalChecks::CutNotNumber, {false, false, true, false}},
    {IntervalChecks::FillNotNumber, {false, false, false, true}},
}};

// A depth of many characters is named by its start, so that a summary stays short.
constexpr qsizetype ShownDepth = 16;

QString shortened(const QString &text)
{
    return text.size() > ShownDepth ? text.first(ShownDepth - 1) + u'…' : text;
}

// A gap is stated to the digit when it takes no more digits than this; a longer one (depths of
// many digits, or far apart in size) is stated to six significant digits.
constexpr qint64 ExactDigits = 30;

int compareMagnitude(const Decimal &a, const Decimal &b)
{
    // Zero has no first digit whose place top() could tell.
    if (a.isZero() || b.isZero())
        return int(!a.isZero()) - int(!b.isZero());
    if (a.top() != b.top())
        return a.top() < b.top() ? -1 : 1;
    for (int k = 0; k < std::max(a.count, b.count); ++k) {
        const int da = k < a.count ? a.digits[k] : 0;
        const int db = k < b.count ? b.digits[k] : 0;
        if (da != db)
            return da < db ? -1 : 1;
    }
    // Digits beyond those kept make a number the larger.
    return int(a.truncated) - int(b.truncated);
}

int compare(const Decimal &a, const Decimal &b)
{
    if (a.isZero() || b.isZero()) {
        const int signA = a.isZero() ? 0 : a.negative ? -1 : 1;
        const int signB = b.isZero() ? 0 : b.negative ? -1 : 1;
        return signA < signB ? -1 : signA > signB ? 1 : 0;
    }
    if (a.negative != b.negative)
        return a.negative ? -1 : 1;
    const int magnitude = compareMagnitude(a, b);
    return a.negative ? -magnitude : magnitude;
}

// The digits of a number at the powers of ten from top - 1 down to -decimals, the most
// significant first.
std::vector<int> aligned(const Decimal &number, qint64 top, qint64 decimals)
{
    std::vector<int> digits(size_t(top + decimals), 0);
    for (int k = 0; k < number.count; ++k) {
        const qint64 power = number.exponent + (number.count - 1 - k);
        digits[size_t(top - 1 - power)] = number.digits[k];
    }
    return digits;
}

// |a - b| written with `decimals` places after the point, or nullopt when that takes more than
// ExactDigits digits.
std::optional<QString> exactDistance(const Decimal &a, const Decimal &b, qint64 decimals, const QString &point)
{
    for (const Decimal *number : {&a, &b}) {
        if (!number->isZero())
            decimals = std::max(decimals, -number->exponent);
    }
    const qint64 top = std::max<qint64>({a.isZero() ? 1 : a.top(), b.isZero() ? 1 : b.top(), 1});
    if (a.truncated || b.truncated || top + decimals > ExactDigits)
        return std::nullopt;

    // The larger magnitude first; the magnitudes add when the signs differ.
    const bool sameSign = a.isZero() || b.isZero() || a.negative == b.negative;
    const bool aLarger = compareMagnitude(a, b) >= 0;
    std::vector<int> x = aligned(aLarger ? a : b, top + 1, decimals);
    const std::vector<int> y = aligned(aLarger ? b : a, top + 1, decimals);
    int carry = 0;
    for (size_t k = x.size(); k-- > 0;) {
        int digit = sameSign ? x[k] - y[k] - carry : x[k] + y[k] + carry;
        carry = 0;
        if (digit < 0) {
            digit += 10;
            carry = 1;
        } else if (digit > 9) {
            digit -= 10;
            carry = 1;
        }
        x[k] = digit;
    }

    QString text;
    const size_t whole = x.size() - size_t(decimals);
    size_t first = 0;
    while (first + 1 < whole && x[first] == 0)
        ++first;
    for (size_t k = first; k < whole; ++k)
        text += QChar(u'0' + x[k]);
    if (decimals > 0) {
        text += point;
        for (size_t k = whole; k < x.size(); ++k)
            text += QChar(u'0' + x[k]);
    }
    return text;
}

// Room for all the digits of two numbers whose digits overlap, and one for a carry.
constexpr qint64 DistanceWindow = 2 * qint64(Decimal::MaxDigits) + 2;
constexpr int SignificantDigits = 6;

// |a - b| to six significant digits, a half away from zero, written as "%g" writes a number:
// from the exact digits, since depths of many digits differ where no double holds a digit, or
// lie beyond the double range. Digits of the smaller number further below the larger one's than
// the window reaches count as one unit just below it: they are far too small to show, but they
// still decide which way a half rounds.
QString roundedDistance(const Decimal &a, const Decimal &b, const QString &point)
{
    const bool aLarger = compareMagnitude(a, b) >= 0;
    const Decimal &larger = aLarger ? a : b;
    const Decimal &smaller = aLarger ? b : a;
    if (larger.isZero())
        return QStringLiteral("0");
    const qint64 high = larger.top() + 1;
    const qint64 lowest = smaller.isZero() ? larger.exponent : std::min(larger.exponent, smaller.exponent);
    const qint64 low = std::max(lowest, high - DistanceWindow);
    const size_t size = size_t(high - low) + 1; // the last place stands below `low`
    const auto place = [&](const Decimal &number) {
        std::vector<int> digits(size, 0);
        for (int k = 0; k < number.count; ++k) {
            const qint64 power = number.exponent + (number.count - 1 - k);
            if (power < low) {
                digits[size - 1] = 1;
                break;
            }
            digits[size_t(high - 1 - power)] = number.digits[k];
        }
        return digits;
    };
    std::vector<int> x = place(larger);
    const std::vector<int> y = place(smaller);
    const bool sameSign = smaller.isZero() || a.negative == b.negative;
    int carry = 0;
    for (size_t k = size; k-- > 0;) {
        int digit = sameSign ? x[k] - y[k] - carry : x[k] + y[k] + carry;
        carry = digit < 0 || digit > 9;
        x[k] = digit < 0 ? digit + 10 : digit > 9 ? digit - 10 : digit;
    }

    const auto first = std::find_if(x.begin(), x.end(), [](int d) { return d != 0; });
    if (first == x.end())
        return QStringLiteral("0");
    qint64 power = high - 1 - (first - x.begin());
    std::array<int, SignificantDigits> shown{};
    for (int k = 0; k < SignificantDigits && first + k < x.end(); ++k)
        shown[size_t(k)] = first[k];
    if (x.end() - first > SignificantDigits && first[SignificantDigits] >= 5) {
        int k = SignificantDigits - 1;
        for (; k >= 0 && shown[size_t(k)] == 9; --k)
            shown[size_t(k)] = 0;
        if (k >= 0) {
            ++shown[size_t(k)];
        } else {
            shown[0] = 1;
            ++power;
        }
    }
    int digits = SignificantDigits;
    while (digits > 1 && shown[size_t(digits - 1)] == 0)
        --digits;
    const auto digitsFrom = [&](int from, int to) {
        QString text;
        for (int k = from; k < to; ++k)
            text += QChar(u'0' + (k < digits ? shown[size_t(k)] : 0));
        return text;
    };

    if (power < -4 || power >= SignificantDigits) {
        QString text = digitsFrom(0, 1);
        if (digits > 1)
            text += point + digitsFrom(1, digits);
        const QString exponent = QString::number(power < 0 ? -power : power);
        return text + (power < 0 ? QStringLiteral("e-") : QStringLiteral("e+"))
            + (exponent.size() < 2 ? QStringLiteral("0") : QString()) + exponent;
    }
    if (power < 0)
        return QStringLiteral("0") + point + QString(qsizetype(-power - 1), u'0') + digitsFrom(0, digits);
    const int whole = int(power) + 1;
    QString text = digitsFrom(0, whole);
    if (digits > whole)
        text += point + digitsFrom(whole, digits);
    return text;
}

} // namespace

IntervalChecks::IntervalChecks()
    : m_locale(QLocale::c())
    , m_reader(m_locale)
{
}

IntervalChecks::IntervalChecks(const Intervals &intervals, const QLocale &locale)
    : m_intervals(intervals)
    , m_locale(locale)
    , m_reader(locale)
{
    m_problems.resize(intervals.size(), 0);
    const int count = intervalCount();
    // The depths of two rows in turn; a row that starts where the one above ends holds the same
    // text, which reads the same.
    std::array<Decimal, 2> ends;
    bool aboveEndRead = false;
    for (int row = 1; row <= count; ++row) {
        const IntervalRecord &record = intervals[row];
        Decimal &end = ends[row % 2];
        const Decimal &aboveEnd = ends[(row + 1) % 2];
        Decimal initial;
        bool initialRead;
        if (row > 1 && record.InitialDepth == intervals[row - 1].EndDepth) {
            initialRead = aboveEndRead;
            initial = aboveEnd;
        } else {
            initialRead = m_reader.read(record.InitialDepth, initial);
        }
        const bool endRead = m_reader.read(record.EndDepth, end);

        quint16 found = 0;
        if (!initialRead)
            found |= InitialNotNumber;
        if (!endRead)
            found |= EndNotNumber;
        if (initialRead && endRead && compare(end, initial) <= 0)
            found |= EndNotBelowInitial;
        if (row > 1 && initialRead && aboveEndRead) {
            const int order = compare(initial, aboveEnd);
            found |= order > 0 ? Gap : order < 0 ? Overlap : 0;
        }

        // Calculate takes the cut volume where there is one, else the fill volume.
        const bool cut = !record.CutVolume.isEmpty();
        const bool fill = !record.FillVolume.isEmpty();
        if (cut && fill)
            found |= BothVolumes;
        if (!cut && !fill) {
            found |= NoVolume;
        } else {
            Decimal volume;
            if (!m_reader.read(cut ? record.CutVolume : record.FillVolume, volume) || !isVolume(volume))
                found |= cut ? CutNotNumber : FillNotNumber;
        }

        m_problems[row] = found;
        m_warnings += std::popcount(unsigned(found));
        aboveEndRead = endRead;
    }
}

int IntervalChecks::intervalCount() const
{
    return int(std::max<qsizetype>(m_intervals.size() - 2, 0));
}

QString IntervalChecks::distance(int row) const
{
    const QString &initialText = m_intervals[row].InitialDepth;
    const QString &aboveText = m_intervals[row - 1].EndDepth;
    Decimal initial;
    Decimal above;
    m_reader.read(initialText, initial);
    m_reader.read(aboveText, above);
    // Written with the decimal separator of the depths, and as many places as they have.
    const QString localePoint = m_locale.decimalPoint();
    const bool localeWritten = localePoint != QLatin1String(".")
        && (initialText.contains(localePoint) || aboveText.contains(localePoint));
    const QString point = localeWritten ? localePoint : QStringLiteral(".");
    if (const std::optional<QString> exact = exactDistance(initial, above, std::max(initial.places, above.places), point))
        return *exact;
    return roundedDistance(initial, above, point);
}

QString IntervalChecks::problemText(int row, Problem problem) const
{
    switch (problem) {
    case InitialNotNumber:
        return QStringLiteral("row %1: Initial Depth is not a number").arg(row);
    case EndNotNumber:
        return QStringLiteral("row %1: End Depth is not a number").arg(row);
    case EndNotBelowInitial:
        return QStringLiteral("row %1: End Depth is not greater than Initial Depth").arg(row);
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
    if (column < 0 || column > 3 || problems(row) == 0)
        return {};
    QStringList texts;
    forEachProblem(row, [&](const ProblemCells &p) {
        if (p.columns[size_t(column)])
            texts.append(problemText(row, p.problem));
    });
    return texts.join(u'\n');
}

QStringList IntervalChecks::warnings() const
{
    QStringList texts;
    for (int row = 1; row < m_problems.size(); ++row)
        forEachProblem(row, [&](const ProblemCells &p) { texts.append(problemText(row, p.problem)); });
    return texts;
}

QString IntervalChecks::intervalsSummary() const
{
    const int count = intervalCount();
    const QString counted = count == 1 ? QStringLiteral("1 interval") : QStringLiteral("%1 intervals").arg(count);
    if (count == 0)
        return counted;
    const QString &from = m_intervals[1].InitialDepth;
    const QString &to = m_intervals.constLast().InitialDepth;
    if (from.isEmpty() || to.isEmpty())
        return counted;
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
    if (m_warnings > named.size())
        named.append(QStringLiteral("…"));
    const QString counted =
        m_warnings == 1 ? QStringLiteral("1 warning") : QStringLiteral("%1 warnings").arg(m_warnings);
    return counted + QStringLiteral(": ") + named.join(QStringLiteral(", "));
}
