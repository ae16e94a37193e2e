#include "volume/volumeledger.h"

#include "volume/figuretext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

using Field = IntervalNumbers::Field;

// The largest value within the single range, in volume units: SingleOverflow x 10^places.
ExactInt singleLimit(int places)
{
    const std::string_view digits = SingleOverflow;
    std::string values(digits.size(), 0);
    for (size_t k = 0; k < digits.size(); ++k)
        values[k] = char(digits[k] - '0');
    return ExactInt::fromDigits(values.data(), int(values.size()), places, false);
}

// A number's units at `places` places, when it has no digit beyond them.
ExactInt unitsAt(const Decimal &number, int places)
{
    return ExactInt::fromDigits(number.digits, number.count, int(number.exponent + places), number.negative);
}

// units / unit, an exact half away from zero.
inline std::int64_t roundedQuotient(std::int64_t units, std::uint64_t unit)
{
    const std::uint64_t magnitude = units < 0 ? 0 - std::uint64_t(units) : std::uint64_t(units);
    std::uint64_t q = magnitude / unit;
    if (magnitude % unit >= unit - magnitude % unit)
        ++q;
    return units < 0 ? -std::int64_t(q) : std::int64_t(q);
}

// The volume that a row counts, as countsCutVolume() tells it, from the numbers, which note an
// empty text, without going back to the list's records.
Field countedField(const IntervalNumbers &n, int row)
{
    return n.state(row, IntervalNumbers::Cut) != IntervalNumbers::Empty ? IntervalNumbers::Cut : IntervalNumbers::Fill;
}

// A typed number of many characters is named by its start.
QString shortened(const QString &text)
{
    constexpr qsizetype Shown = 24;
    return text.size() > Shown ? text.first(Shown - 1) + u'…' : text;
}

qint64 placesOf(const Decimal &number)
{
    return std::max<qint64>(number.places, number.isZero() ? 0 : -number.exponent);
}

} // namespace

QString ProfileRefusal::text() const
{
    switch (reason) {
    case NoDepths:
        return QStringLiteral("row 1: Depth is not a number");
    case InitialNotNumber:
        return QStringLiteral("row %1: Initial Depth is not a number").arg(row);
    case EndNotNumber:
        return QStringLiteral("row %1: End Depth is not a number").arg(row);
    case InitialTooLong:
    case EndTooLong:
        return QStringLiteral("row %1: %2 Depth has more than %3 decimal places or %4 digits before its point")
            .arg(row)
            .arg(reason == InitialTooLong ? QStringLiteral("Initial") : QStringLiteral("End"))
            .arg(MaxDepthPlaces)
            .arg(MaxDepthDigits);
    case EndBehind:
        return elevations ? QStringLiteral("row %1: End Depth is greater than Initial Depth").arg(row)
                          : QStringLiteral("row %1: End Depth is less than Initial Depth").arg(row);
    case Overlap:
        return QStringLiteral("row %1 starts above the end of row %2").arg(row).arg(row - 1);
    }
    return {};
}

std::variant<VolumeLedger, VolumeRefusal> VolumeLedger::build(const Intervals &intervals,
                                                              std::shared_ptr<const IntervalNumbers> numbers)
{
    // Element 1 gives the first depth; without it there is nothing to start from.
    if (intervals.size() < 2)
        return VolumeRefusal{VolumeRefusal::NoIntervals, 0};
    const qsizetype upper = intervals.size() - 1;
    if (upper > MaxVolumeRows)
        return VolumeRefusal{VolumeRefusal::TooManyRows, 0};
    const int count = int(upper - 1);
    // The numbers are those the division read; a list put together by hand has them read here.
    if (!numbers || numbers->intervalCount() != count)
        numbers = std::make_shared<const IntervalNumbers>(intervals, QLocale());
    const IntervalNumbers &n = *numbers;

    // Every counted volume must be a number before anything is summed.
    for (int row = 1; row <= count; ++row) {
        const Field counted = countedField(n, row);
        if (n.isRead(row, counted))
            continue;
        const auto reason = counted == IntervalNumbers::Cut ? VolumeRefusal::CutNotNumber
                            : n.state(row, IntervalNumbers::Fill) != IntervalNumbers::Empty
                                ? VolumeRefusal::FillNotNumber
                                : VolumeRefusal::NoVolume;
        return VolumeRefusal{reason, row};
    }

    VolumeLedger ledger;
    ledger.m_numbers = std::move(numbers);
    ledger.m_writer = TenthsWriter(n.locale());
    ledger.m_plainPoint = plainDecimalPoint(n.locale());
    if (n.volumePlaces() > 0)
        ledger.m_tenthUnit = ExactInt::powerOfTen(n.volumePlaces() - 1);
    ledger.keepDepths(intervals);

    for (ExactColumn &column : ledger.m_totals) {
        column.reserve(upper);
        column.append(std::int64_t(0));
    }
    if (!ledger.sumSmall()) {
        for (ExactColumn &column : ledger.m_totals) {
            column = {};
            column.append(std::int64_t(0));
        }
        if (const std::optional<VolumeRefusal> refusal = ledger.sumExact())
            return *refusal;
    }
    ledger.findDepths();
    return ledger;
}

void VolumeLedger::keepDepths(const Intervals &intervals)
{
    const qsizetype upper = intervals.size() - 1;
    m_text = intervals.text();
    // Addresses as numbers: a field of a list's own lies in no text, and pointers into two
    // arrays do not compare.
    const std::uintptr_t text = reinterpret_cast<std::uintptr_t>(m_text.constData());
    const std::uintptr_t textEnd = text + std::uintptr_t(m_text.size()) * sizeof(char16_t);
    if (m_text.size() <= qsizetype(UINT32_MAX)) {
        m_depthSpans.resize(upper);
        DepthSpan *const spans = m_depthSpans.data();
        bool views = true;
        for (qsizetype k = 1; k <= upper && views; ++k) {
            const QString &depth = intervals[k].InitialDepth;
            const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(depth.constData());
            const std::uintptr_t end = at + std::uintptr_t(depth.size()) * sizeof(char16_t);
            // An empty field is a null text; an empty one of a list's own keeps its kind below.
            if (depth.isNull())
                spans[k - 1] = {0, 0};
            else if (!depth.isEmpty() && at >= text && end <= textEnd)
                spans[k - 1] = {quint32((at - text) / sizeof(char16_t)), quint32(depth.size())};
            else
                views = false;
        }
        if (views)
            return;
        m_depthSpans = {};
    }
    m_depths.reserve(upper);
    for (qsizetype k = 1; k <= upper; ++k)
        m_depths.append(intervals[k].InitialDepth);
}

bool VolumeLedger::sumSmall()
{
    // The usual report: every volume and every sum fits 64 bits, which lie far within the single
    // range, so no total can pass it.
    const IntervalNumbers &n = *m_numbers;
    const ExactColumn &cuts = n.column(IntervalNumbers::Cut);
    const ExactColumn &fills = n.column(IntervalNumbers::Fill);
    if (!cuts.isSmall() || !fills.isSmall())
        return false;
    const auto add = [](std::int64_t &sum, std::int64_t term) {
        if ((term > 0 && sum > INT64_MAX - term) || (term < 0 && sum < -INT64_MAX - term))
            return false;
        sum += term;
        return true;
    };
    std::int64_t sums[3] = {0, 0, 0};
    bool totalled = true;
    const int count = n.intervalCount();
    for (int row = 1; row <= count; ++row) {
        const std::int64_t cut = cuts.smallAt(row - 1);
        const std::int64_t fill = fills.smallAt(row - 1);
        if (!add(sums[Counted], countedField(n, row) == IntervalNumbers::Cut ? cut : fill))
            return false;
        m_totals[Counted].append(sums[Counted]);
        totalled = totalled && totalsCount(row);
        if (!totalled)
            continue;
        if (!add(sums[Cut], cut) || !add(sums[Fill], fill))
            return false;
        m_totals[Cut].append(sums[Cut]);
        m_totals[Fill].append(sums[Fill]);
    }
    return true;
}

bool VolumeLedger::totalsCount(int row)
{
    const std::optional<VolumeRefusal> refusal = uncountedRefusal(row);
    if (!refusal)
        return true;
    m_totalsRefusal = refusal;
    m_totals[Cut] = {};
    m_totals[Fill] = {};
    return false;
}

std::optional<VolumeRefusal> VolumeLedger::uncountedRefusal(int row) const
{
    for (const Field field : {IntervalNumbers::Cut, IntervalNumbers::Fill}) {
        const IntervalNumbers::State state = m_numbers->state(row, field);
        if (state != IntervalNumbers::Read && state != IntervalNumbers::Empty)
            return VolumeRefusal{
                field == IntervalNumbers::Cut ? VolumeRefusal::CutNotNumber : VolumeRefusal::FillNotNumber, row};
    }
    return std::nullopt;
}

std::optional<VolumeRefusal> VolumeLedger::sumExact()
{
    const IntervalNumbers &n = *m_numbers;
    m_totalsRefusal.reset();
    const ExactInt limit = singleLimit(n.volumePlaces());
    ExactInt sums[3];
    bool totalled = true;
    const int count = n.intervalCount();
    for (int row = 1; row <= count; ++row) {
        sums[Counted] += n.units(row, countedField(n, row));
        if (sums[Counted].abs() >= limit)
            return VolumeRefusal{VolumeRefusal::TotalTooLarge, row};
        m_totals[Counted].append(sums[Counted]);
        totalled = totalled && totalsCount(row);
        if (!totalled)
            continue;
        sums[Cut] += n.units(row, IntervalNumbers::Cut);
        sums[Fill] += n.units(row, IntervalNumbers::Fill);
        m_totals[Cut].append(sums[Cut]);
        m_totals[Fill].append(sums[Fill]);
    }
    return std::nullopt;
}

void VolumeLedger::findDepths()
{
    // The depths of the answers: each interval's own, in the report's direction, none behind the
    // one above.
    const IntervalNumbers &n = *m_numbers;
    const int count = intervalCount();
    auto &refusal = m_answersRefusal;
    const ExactColumn &initials = n.column(IntervalNumbers::Initial);
    const ExactColumn &ends = n.column(IntervalNumbers::End);
    const bool small = initials.isSmall() && ends.isSmall();
    const int sign = n.direction() == IntervalNumbers::Direction::Up ? -1 : 1;
    // -1, 0 or 1 as a lies before, at or after b in the report's direction.
    const auto order = [&](const ExactColumn &ca, int rowA, const ExactColumn &cb, int rowB) {
        if (small) {
            const std::int64_t a = ca.smallAt(rowA - 1);
            const std::int64_t b = cb.smallAt(rowB - 1);
            return sign * (a < b ? -1 : a > b ? 1 : 0);
        }
        return sign * ExactInt::compare(ca.at(rowA - 1), cb.at(rowB - 1));
    };
    const bool elevations = n.direction() == IntervalNumbers::Direction::Up;
    if (count == 0)
        refusal = ProfileRefusal{ProfileRefusal::NoDepths, 1, elevations};
    for (int row = 1; row <= count && !refusal; ++row) {
        const auto state = [&](Field field) { return n.state(row, field); };
        if (state(IntervalNumbers::Initial) == IntervalNumbers::TooLong)
            refusal = ProfileRefusal{ProfileRefusal::InitialTooLong, row, elevations};
        else if (!n.isRead(row, IntervalNumbers::Initial))
            refusal = ProfileRefusal{ProfileRefusal::InitialNotNumber, row, elevations};
        else if (state(IntervalNumbers::End) == IntervalNumbers::TooLong)
            refusal = ProfileRefusal{ProfileRefusal::EndTooLong, row, elevations};
        else if (!n.isRead(row, IntervalNumbers::End))
            refusal = ProfileRefusal{ProfileRefusal::EndNotNumber, row, elevations};
        else if (order(ends, row, initials, row) < 0)
            refusal = ProfileRefusal{ProfileRefusal::EndBehind, row, elevations};
        else if (row > 1 && order(initials, row, ends, row - 1) < 0)
            refusal = ProfileRefusal{ProfileRefusal::Overlap, row, elevations};
    }
}

ExactInt VolumeLedger::total(Column column, int row) const
{
    if (column == Net)
        return m_totals[Cut].at(row) - m_totals[Fill].at(row);
    return m_totals[column].at(row);
}

VolumeLedger VolumeLedger::summedFromBottom() const
{
    VolumeLedger reversed = *this;
    reversed.m_fromBottom = !m_fromBottom;
    const int last = rowCount() - 1;
    for (ExactColumn &column : reversed.m_totals) {
        if (column.size() == 0)
            continue; // the cut and fill of a ledger without totals
        const ExactColumn sums = std::move(column);
        column = {};
        column.reserve(sums.size());
        // What lies below a row is the whole less what lies above it.
        const ExactInt whole = sums.at(m_fromBottom ? 0 : last);
        for (int row = 0; row <= last; ++row)
            column.append(whole - sums.at(row));
    }
    return reversed;
}

ExactInt VolumeLedger::downTotal(Column column, int row) const
{
    return m_fromBottom ? total(column, 0) - total(column, row) : total(column, row);
}

ExactInt VolumeLedger::tenths(const ExactInt &units) const
{
    if (const std::optional<std::int64_t> small = units.toInt64()) {
        if (const std::optional<std::int64_t> tenths = smallTenths(*small))
            return *tenths;
    }
    const int places = volumePlaces();
    if (places == 0)
        return units * ExactInt(10);
    return places == 1 ? units : ExactInt::roundedQuotient(units, m_tenthUnit);
}

std::optional<std::int64_t> VolumeLedger::smallTenths(std::int64_t units) const
{
    const int places = volumePlaces();
    if (places == 1)
        return units;
    if (places == 0)
        return units <= INT64_MAX / 10 && units >= -(INT64_MAX / 10) ? std::optional(units * 10) : std::nullopt;
    // A tenth of more than 10^18 units is beyond what 64 bits divide.
    if (places > 19)
        return std::nullopt;
    // Most volumes carry two or three places: by a constant unit the division is a multiplication.
    switch (places) {
    case 2:
        return roundedQuotient(units, 10);
    case 3:
        return roundedQuotient(units, 100);
    default:
        return roundedQuotient(units, std::uint64_t(PowersOfTen[places - 1]));
    }
}

char *VolumeLedger::plainChars(Column column, int row, char *out) const
{
    if (column == Counted && row == startRow())
        return std::copy_n("0.0", 3, out);
    if (m_plainPoint == 0)
        return nullptr;
    std::int64_t units = 0;
    if (column == Net) {
        if (!m_totals[Cut].isSmall() || !m_totals[Fill].isSmall())
            return nullptr;
        const std::int64_t cut = m_totals[Cut].smallAt(row);
        const std::int64_t fill = m_totals[Fill].smallAt(row);
        // The sums lie within +-INT64_MAX; their difference may not.
        if ((fill < 0 && cut > INT64_MAX + fill) || (fill > 0 && cut < -INT64_MAX + fill))
            return nullptr;
        units = cut - fill;
    } else {
        if (!m_totals[column].isSmall())
            return nullptr;
        units = m_totals[column].smallAt(row);
    }
    const std::optional<std::int64_t> tenths = smallTenths(units);
    if (!tenths)
        return nullptr;
    // The volume table's "#.0" has no digit before the point for a value below one, the totals
    // write "0.4"; a value shown as zero has no minus.
    const std::uint64_t magnitude = *tenths < 0 ? 0 - std::uint64_t(*tenths) : std::uint64_t(*tenths);
    char *p = out;
    if (*tenths < 0)
        *p++ = '-';
    if (magnitude >= 10 || column != Counted)
        p = std::to_chars(p, p + 20, magnitude / 10).ptr;
    *p++ = m_plainPoint;
    *p++ = char('0' + magnitude % 10);
    return p;
}

QString VolumeLedger::tenthsText(const ExactInt &tenths, bool plain) const
{
    return ::tenthsText(m_writer, tenths, plain);
}

QString VolumeLedger::volumeText(int row) const
{
    if (row == startRow())
        return QStringLiteral("0.0");
    char plain[64];
    if (const char *end = plainChars(Counted, row, plain))
        return QString::fromLatin1(plain, end - plain);
    return tenthsText(tenths(m_totals[Counted].at(row)), false);
}

double VolumeLedger::volumeNumber(int row) const
{
    return row == startRow() ? 0.0 : tenths(m_totals[Counted].at(row)).toDouble(1);
}

QString VolumeLedger::totalText(Column column, int row) const
{
    char plain[64];
    if (const char *end = plainChars(column, row, plain))
        return QString::fromLatin1(plain, end - plain);
    return tenthsText(tenths(total(column, row)), true);
}

double VolumeLedger::totalNumber(Column column, int row) const
{
    return tenths(total(column, row)).toDouble(1);
}

QString VolumeLedger::totalsSummary() const
{
    if (m_totalsRefusal)
        return {};
    // The whole of each, which stands in the first row when summed from the bottom.
    const int whole = m_fromBottom ? 0 : rowCount() - 1;
    return QStringLiteral("cut %1, fill %2, net %3")
        .arg(totalText(Cut, whole), totalText(Fill, whole), totalText(Net, whole));
}

std::optional<double> VolumeLedger::depthNumber(int row) const
{
    const IntervalNumbers &n = *m_numbers;
    // A row's depth is its interval's initial depth; the last row's is the last end depth.
    const bool last = row == intervalCount();
    const int interval = last ? row : row + 1;
    const Field field = last ? IntervalNumbers::End : IntervalNumbers::Initial;
    if (interval == 0)
        return std::nullopt;
    switch (n.state(interval, field)) {
    case IntervalNumbers::Read:
        return n.units(interval, field).toDouble(n.depthPlaces());
    case IntervalNumbers::TooLong:
        // Too long for an answer, not for a place on the chart.
        return DecimalReader(n.locale()).toDouble(depthText(row));
    default:
        return std::nullopt;
    }
}

QString VolumeLedger::noVolumeText(const QString &asked) const
{
    return QStringLiteral("no volume at %1: the depths run from %2 to %3")
        .arg(asked, depthText(0), depthText(rowCount() - 1));
}

QString VolumeLedger::neverReachedText(const QString &asked) const
{
    return QStringLiteral("the volume never reaches %1 between the depths %2 and %3")
        .arg(asked, depthText(0), depthText(rowCount() - 1));
}

std::variant<DepthAnswer, QString> VolumeLedger::volumeAt(double depth) const
{
    if (!std::isfinite(depth))
        return QString();
    Decimal decimal;
    const QString text = QString::number(depth, 'f', depthPlaces());
    if (!DecimalReader(QLocale::c()).read(text, decimal))
        return QString();
    return volumeAt(decimal, text);
}

std::variant<DepthAnswer, QString> VolumeLedger::volumeAt(const Decimal &depth, const QString &asked) const
{
    const IntervalNumbers &n = *m_numbers;
    const QString point = n.depthPoint();
    const qint64 askedPlaces = placesOf(depth);
    if (depth.truncated || askedPlaces > MaxDepthPlaces || depth.top() > MaxDepthDigits)
        return QStringLiteral("%1: a depth carries at most %2 decimal places and %3 digits before its point")
            .arg(shortened(asked))
            .arg(MaxDepthPlaces)
            .arg(MaxDepthDigits);
    const int places = int(std::max<qint64>(n.depthPlaces(), askedPlaces));
    const ExactInt askedUnits = unitsAt(depth, places);
    const QString askedText = fixedPointText(askedUnits, places, point);
    if (m_answersRefusal)
        return m_answersRefusal->text();
    const int morePlaces = places - n.depthPlaces();
    const ExactInt x = oriented(askedUnits);
    const int count = intervalCount();
    if (x < orientedDepth(1, IntervalNumbers::Initial, morePlaces)
        || x > orientedDepth(count, IntervalNumbers::End, morePlaces))
        return noVolumeText(asked);
    // The intervals that end at or above the depth count whole.
    int lo = 0;
    int hi = count;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (orientedDepth(mid, IntervalNumbers::End, morePlaces) <= x)
            lo = mid;
        else
            hi = mid - 1;
    }
    return DepthAnswer{askedText, tenthsText(tenthsOf(volumeWithin(lo, x, morePlaces)), true)};
}

VolumeLedger::ExactVolume VolumeLedger::volumeWithin(int whole, const ExactInt &x, int morePlaces) const
{
    // The next interval counts in part when the depth lies inside it, and not at all in a gap
    // before it.
    const ExactInt before = m_totals[Counted].at(whole);
    if (whole == intervalCount())
        return {before, ExactInt(1)};
    const int row = whole + 1;
    const ExactInt initial = orientedDepth(row, IntervalNumbers::Initial, morePlaces);
    if (!(initial < x))
        return {before, ExactInt(1)};
    return interpolatedVolume(before, m_totals[Counted].at(row), initial,
                              orientedDepth(row, IntervalNumbers::End, morePlaces), x);
}

ExactInt VolumeLedger::tenthsOf(const ExactVolume &volume) const
{
    if (volume.denominator == ExactInt(1))
        return tenths(volume.numerator);
    return tenthsOfFraction(volume, volumePlaces(), m_tenthUnit);
}

ExactInt VolumeLedger::tenthsOf(const ExactVolume &volume, int places)
{
    return tenthsOfFraction(volume, places, places > 0 ? ExactInt::powerOfTen(places - 1) : ExactInt(1));
}

std::variant<DepthAnswer, QString> VolumeLedger::depthOf(const Decimal &volume, const QString &asked) const
{
    const IntervalNumbers &n = *m_numbers;
    if (!isVolume(volume))
        return QStringLiteral("%1: a volume lies within the single range, with at most %2 decimal places")
            .arg(shortened(asked))
            .arg(MaxVolumeDecimalPlaces);
    // The unit is set by the volume's digits, not by the zeros its text writes after them: a zero
    // written with a million places is answered at once, as "0" is.
    const int places = std::max(volumePlaces(), volume.isZero() ? 0 : int(std::max<qint64>(-volume.exponent, 0)));
    const ExactInt v = unitsAt(volume, places);
    // The volume asked, to a tenth as the answer shows it.
    const ExactInt askedTenths = places == 0 ? v * ExactInt(10)
                                             : ExactInt::roundedQuotient(v, ExactInt::powerOfTen(places - 1));
    const QString shown = tenthsText(askedTenths, true);
    if (m_answersRefusal)
        return m_answersRefusal->text();

    const ExactInt scale = ExactInt::powerOfTen(places - volumePlaces());
    const auto totalAt = [&](int row) { return m_totals[Counted].at(row) * scale; };
    const auto initial = [&](int row) { return n.units(row, IntervalNumbers::Initial); };
    const auto end = [&](int row) { return n.units(row, IntervalNumbers::End); };
    const auto answer = [&](const ExactInt &units) {
        return DepthAnswer{fixedPointText(units, n.depthPlaces(), n.depthPoint()), shown};
    };
    const int count = intervalCount();
    // At the first depth the volume is that of row 0: zero, or all of it summed from the bottom.
    ExactInt before = totalAt(0);
    if (before == v)
        return answer(initial(1));
    for (int row = 1; row <= count; ++row) {
        const ExactInt after = totalAt(row);
        if (after == v)
            return answer(end(row));
        if ((before < v && v < after) || (after < v && v < before)) {
            // initial + (v - before) / (after - before) of the way to the end, taken to the depths'
            // last place, an exact half away from zero.
            const ExactInt rise = after - before;
            return answer(
                ExactInt::roundedQuotient(initial(row) * rise + (v - before) * (end(row) - initial(row)), rise));
        }
        before = after;
    }
    return neverReachedText(asked);
}
