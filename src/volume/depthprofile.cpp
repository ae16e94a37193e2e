/*
 * Answers which volume a table has reached at a depth, and at which depth it first reaches a
 * volume, by straight lines between neighbouring rows. DepthProfile::of checks the depths and
 * stores them with the running totals, as whole units where they fit and as long double beside
 * them. volumeAt and depthOf work in 128-bit integers first and turn to their approximate twins
 * where that arithmetic is not available. typedAnswer joins it all: it reads a typed number, asks
 * the profile and words the result.
 */
#include "volume/depthprofile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 WideUnsigned;

// 10^n for n up to 38, or nullopt.
std::optional<WideTotal> powerOfTen(qint64 n)
{
    // 10^38 is the largest power of ten below 2^127, about 1.7 * 10^38, so the loop cannot
    // overflow.
    if (n < 0 || n > 38)
        return std::nullopt;
    WideTotal power = 1;
    for (qint64 k = 0; k < n; ++k)
        power *= 10;
    return power;
}

std::optional<WideTotal> times(WideTotal a, WideTotal b)
{
    WideTotal product;
    if (__builtin_mul_overflow(a, b, &product))
        return std::nullopt;
    return product;
}

std::optional<WideTotal> plus(WideTotal a, WideTotal b)
{
    WideTotal sum;
    if (__builtin_add_overflow(a, b, &sum))
        return std::nullopt;
    return sum;
}

// A number in units of 10^-places, when it is a whole number of them that 128 bits hold.
std::optional<WideTotal> unitsOf(const Decimal &number, int places)
{
    if (number.isZero())
        return WideTotal(0);
    // The digits are a whole number times 10^exponent: 12.5 as 125 with exponent -1 becomes, at 2
    // places, 125 * 10^1 = 1250 units. A negative shift means digits finer than the unit, as
    // 12.345 at 2 places, and gives nullopt instead of a rounded value.
    const qint64 shift = number.exponent + places;
    if (shift < 0 || number.top() + places > 37)
        return std::nullopt;
    WideTotal digits = 0;
    for (int k = 0; k < number.count; ++k)
        digits = digits * 10 + number.digits[k];
    const WideTotal units = digits * *powerOfTen(shift);
    return number.negative ? -units : units;
}

// The quotient a / b taken to the nearest whole number, half away from zero; b > 0.
WideTotal roundedQuotient(WideTotal a, WideTotal b)
{
    const WideUnsigned magnitude = a < 0 ? WideUnsigned(-a) : WideUnsigned(a);
    WideUnsigned quotient = magnitude / WideUnsigned(b);
    const WideUnsigned rest = magnitude % WideUnsigned(b);
    // The rest is at least half of b exactly when it is no smaller than what is missing to b. 7 /
    // 2 leaves 1, and 1 >= 2 - 1 takes 3 up to 4; working on the magnitude makes -7 / 2 come out
    // as -4.
    if (rest >= WideUnsigned(b) - rest)
        ++quotient;
    return a < 0 ? -WideTotal(quotient) : WideTotal(quotient);
}

// The decimal digits of a magnitude; `out` holds 40.
int writeDigits(WideUnsigned value, char *out)
{
    char reversed[40];
    int count = 0;
    // The loop runs at least once, so zero gives the single digit "0". The largest unsigned
    // 128-bit value has 39 digits, and no terminator is written: callers go by the returned count.
    do {
        reversed[count++] = char('0' + int(value % 10));
        value /= 10;
    } while (value != 0);
    std::reverse_copy(reversed, reversed + count, out);
    return count;
}

WideUnsigned magnitudeOf(WideTotal value)
{
    return value < 0 ? WideUnsigned(-value) : WideUnsigned(value);
}
#endif

// The whole digits of a magnitude written by printf, without a sign.
int printedDigits(long double magnitude, int places, char *out, int size)
{
    // snprintf returns the length the whole text would need, so a result of `size` or more means
    // it was cut off. A cut text counts as no digits, since its leading part would read as a much
    // smaller number.
    const int written = std::snprintf(out, size_t(size), "%.*Lf", places, magnitude);
    return written > 0 && written < size ? written : 0;
}

} // namespace

QString ProfileRefusal::text() const
{
    switch (reason) {
    case DepthNotNumber:
        return QStringLiteral("row %1: Depth is not a number").arg(row);
    case DepthDecreasing:
        // This reason is given from the second row on, so row - 1 names a real row.
        return QStringLiteral("row %1: Depth is less than the depth of row %2").arg(row).arg(row - 1);
    }
    return {};
}

DepthProfile::DepthProfile()
    : m_writer(QLocale::c())
{
}

DepthProfile::Built DepthProfile::of(const VolumeTable &table, const QLocale &locale)
{
    DepthProfile profile;
    profile.m_rows = table.rows;
    profile.m_writer = TenthsWriter(locale);
    const DecimalReader reader(locale);
    const qsizetype count = table.rows.size();

    // The depths: numbers that never decrease; a depth of two rows makes an interval of no
    // thickness.
    std::vector<Decimal> depths(static_cast<size_t>(count));
    // Rows are refused at the first bad depth, and numbered from 1 in the refusal. The searches in
    // volumeAt rely on the order checked here. m_places ends as the largest number of decimals of
    // any depth, so "100.5" beside "100.25" is counted in hundredths.
    for (qsizetype k = 0; k < count; ++k) {
        Decimal &depth = depths[size_t(k)];
        if (!reader.read(table.rows[k].depth, depth))
            return ProfileRefusal{ProfileRefusal::DepthNotNumber, int(k + 1)};
        if (k > 0 && compareDecimals(depth, depths[size_t(k - 1)]) < 0)
            return ProfileRefusal{ProfileRefusal::DepthDecreasing, int(k + 1)};
        profile.m_places = int(std::max<qint64>(profile.m_places, std::max<qint64>(depth.places, -depth.exponent)));
    }
    const QString localePoint = locale.decimalPoint();
    // Answers copy the decimal point the table itself uses: the locale's point is taken when the
    // first or the last depth contains it, otherwise a full stop.
    const bool localeWritten = localePoint != QLatin1String(".") && count > 0
                               && (table.rows.constFirst().depth.contains(localePoint)
                                   || table.rows.constLast().depth.contains(localePoint));
    profile.m_point = localeWritten ? localePoint : QStringLiteral(".");

    // The totals, exact where the counted volumes fit 128 bits; long double beside them for the
    // answers whose arithmetic does not.
    const CountedVolumes &counted = table.counted;
    profile.m_volumePlaces = counted.scale.decimalPlaces();
    profile.m_depthValues.reserve(size_t(count));
    profile.m_totalValues.reserve(size_t(count));
    for (qsizetype k = 0; k < count; ++k)
        profile.m_depthValues.push_back(nearestDouble(depths[size_t(k)]).value_or(0));
#if defined(__SIZEOF_INT128__)
    ExactSum sum(counted.scale);
    // The counted terms are the volumes between neighbouring rows, so there must be one fewer than
    // rows: 23 rows need 22 terms. Otherwise term k - 1 would not belong to row k.
    profile.m_exact = sum.isWide() && counted.terms.size() + 1 == size_t(count);
    if (profile.m_exact) {
        profile.m_depths.reserve(size_t(count));
        profile.m_totals.reserve(size_t(count));
        const long double unit = std::pow(10.0L, profile.m_volumePlaces);
        for (qsizetype k = 0; k < count && profile.m_exact; ++k) {
            const std::optional<WideTotal> units = unitsOf(depths[size_t(k)], profile.m_places);
            // Depth units are stored as qint64, so a depth that fits 128 bits but not 64 also ends
            // the exact profile.
            profile.m_exact = units && *units >= INT64_MIN && *units <= INT64_MAX;
            if (!profile.m_exact)
                break;
            profile.m_depths.push_back(qint64(*units));
            // The first row has no interval above it; its total is taken before any term is added,
            // and row k has the sum of the first k terms.
            if (k > 0)
                sum.add(counted.terms[size_t(k - 1)]);
            profile.m_totals.push_back(sum.units());
            profile.m_totalValues.push_back((long double)sum.units() / unit);
        }
        if (profile.m_exact)
            return profile;
        // The loop may have stored some rows before it met a depth that does not fit. The totals
        // must be emptied, as the loop below appends one for each row again; the depth values were
        // filled separately and stay.
        profile.m_depths = {};
        profile.m_totals = {};
        profile.m_totalValues.clear();
    }
#endif
    long double total = 0;
    for (qsizetype k = 0; k < count; ++k) {
        if (k > 0) {
            // The ready-made values are preferred; a term is turned into a number, digits *
            // 10^exponent with its sign, where they run out. A row beyond both lists repeats the
            // total before it.
            if (size_t(k - 1) < counted.values.size())
                total += counted.values[size_t(k - 1)];
            else if (size_t(k - 1) < counted.terms.size())
                total += (long double)counted.terms[size_t(k - 1)].digits
                         * std::pow(10.0L, counted.terms[size_t(k - 1)].exponent)
                         * (counted.terms[size_t(k - 1)].negative ? -1 : 1);
        }
        profile.m_totalValues.push_back(total);
    }
    return profile;
}

double DepthProfile::firstDepth() const
{
    return m_depthValues.empty() ? 0 : double(m_depthValues.front());
}

double DepthProfile::lastDepth() const
{
    return m_depthValues.empty() ? 0 : double(m_depthValues.back());
}

QString DepthProfile::depthText(bool negative, const char *digits, int count, int places) const
{
    // At least one digit before the point: "0.50", as depths are written.
    QString text;
    if (negative)
        text += u'-';
    // The digits are those of the depth in units of 10^-places. "10050" at 2 places has 3 whole
    // digits and gives "100.50"; "5" has 1 - 2 = -1, so a zero goes before the point and one after
    // it: "0.05".
    const int whole = count - places;
    if (whole <= 0)
        text += u'0';
    else
        text += QLatin1String(digits, whole);
    if (places > 0) {
        text += m_point;
        for (int k = whole; k < 0; ++k)
            text += u'0';
        text += QLatin1String(digits + std::max(whole, 0), count - std::max(whole, 0));
    }
    return text;
}

QString DepthProfile::volumeText(bool negative, const char *tenths, int count) const
{
    // `tenths`: the digits of the magnitude in tenths, without leading zeros.
    if (count <= 0)
        return {};
    // The last digit is the tenth and those before it are the whole part: "12047" is 1204 and 7. A
    // single digit leaves the whole part empty.
    const std::string_view whole = count <= 1 ? std::string_view() : std::string_view(tenths, size_t(count - 1));
    return m_writer.text(negative, whole, tenths[count - 1] - '0');
}

std::optional<DepthAnswer> DepthProfile::volumeAt(double depth) const
{
    if (!std::isfinite(depth))
        return std::nullopt;
    Decimal decimal;
    // Printing at the profile's decimals rounds the depth to what the answer shows: at 2 places
    // 100.456 is asked as 100.46. Reader and printed number both use the C locale, whatever locale
    // the table was read with.
    if (!DecimalReader(QLocale::c()).read(QString::number(depth, 'f', m_places), decimal))
        return std::nullopt;
    return volumeAt(decimal);
}

std::optional<DepthAnswer> DepthProfile::volumeAt(const Decimal &depth) const
{
    if (m_rows.isEmpty())
        return std::nullopt;
    const int places = int(std::max<qint64>(m_places, std::max<qint64>(depth.places, -depth.exponent)));
#if defined(__SIZEOF_INT128__)
    const std::optional<WideTotal> asked = unitsOf(depth, places);
    const std::optional<WideTotal> scale = powerOfTen(places - m_places);
    // A depth asked with more decimals than the table refines the unit for both sides: 100.125
    // against hundredths is x = 100125 with scale 10, and a stored 10000 becomes 100000. Up to 18
    // extra decimals a qint64 times the scale stays below 10^37, so scaled needs no overflow
    // check.
    if (m_exact && asked && scale && places - m_places <= 18) {
        const WideTotal x = *asked;
        const auto scaled = [&](size_t k) { return WideTotal(m_depths[k]) * *scale; };
        // There is no answer beyond the table's ends. The check also ensures that the search below
        // finds at least one row at or above x, so the subtraction of 1 cannot wrap.
        if (x < scaled(0) || x > scaled(m_depths.size() - 1))
            return std::nullopt;
        // The last row at or above the depth.
        const auto above = std::upper_bound(m_depths.begin(), m_depths.end(), x,
                                            [&](WideTotal value, qint64 d) { return value < WideTotal(d) * *scale; });
        const size_t k = size_t(above - m_depths.begin()) - 1;
        char digits[40];
        const int count = writeDigits(magnitudeOf(x), digits);
        const QString depthShown = depthText(x < 0, digits, count, places);
        // A depth that is a row's own gets the text of that row, so the answer agrees with the
        // table. Of several rows with the same depth, the last one answers. Past this line x lies
        // strictly between rows k and k + 1, so the thickness is above zero.
        if (scaled(k) == x)
            return DepthAnswer{depthShown, m_rows[qsizetype(k)].volume};
        // total(k) + (x - a) / (b - a) * (total(k + 1) - total(k)), in tenths.
        const WideTotal a = scaled(k);
        const WideTotal thickness = scaled(k + 1) - a;
        const WideTotal added = m_totals[k + 1] - m_totals[k];
        // The whole sum is kept as one fraction, so it is rounded once. From 100.00 to 110.00 with
        // totals 50.0 and 80.0 in tenths, 104.00 gives 500 * 1000 + 400 * 300 = 620000, and over
        // 1000 that is 620 tenths, or 62.0.
        std::optional<WideTotal> numerator;
        if (const auto base = times(m_totals[k], thickness)) {
            if (const auto share = times(x - a, added))
                numerator = plus(*base, *share);
        }
        std::optional<WideTotal> denominator = thickness;
        // The quotient must come out in tenths: whole units are multiplied by 10, while totals
        // with 3 decimals are divided by 10^2. If a product overflows, the long double calculation
        // below takes over.
        if (numerator && m_volumePlaces == 0)
            numerator = times(*numerator, 10);
        else if (numerator)
            denominator = times(thickness, *powerOfTen(m_volumePlaces - 1));
        if (numerator && denominator) {
            const WideTotal tenths = roundedQuotient(*numerator, *denominator);
            char tenthDigits[40];
            const int tenthCount = writeDigits(magnitudeOf(tenths), tenthDigits);
            return DepthAnswer{depthShown, volumeText(tenths < 0, tenthDigits, tenthCount)};
        }
    }
#endif
    const std::optional<double> value = nearestDouble(depth);
    if (!value)
        return std::nullopt;
    return volumeAtApproximately(*value, places);
}

std::optional<DepthAnswer> DepthProfile::volumeAtApproximately(long double depth, int places) const
{
    // The caller has checked that there are rows, so front and back exist. As in the exact search,
    // this range check keeps k from wrapping.
    if (depth < m_depthValues.front() || depth > m_depthValues.back())
        return std::nullopt;
    const auto above = std::upper_bound(m_depthValues.begin(), m_depthValues.end(), depth);
    const size_t k = size_t(above - m_depthValues.begin()) - 1;
    char digits[64];
    const int count = printedDigits(std::fabs(depth) * std::pow(10.0L, places), 0, digits, sizeof digits);
    const QString depthShown = depthText(depth < 0, digits, count, places);
    // After this test the depth is below the last row's, so row k + 1 exists and the division
    // below has a thickness above zero.
    if (m_depthValues[k] == depth)
        return DepthAnswer{depthShown, m_rows[qsizetype(k)].volume};
    const long double share = (depth - m_depthValues[k]) / (m_depthValues[k + 1] - m_depthValues[k]);
    const long double total = m_totalValues[k] + share * (m_totalValues[k + 1] - m_totalValues[k]);
    char tenths[64];
    // std::round takes halves away from zero, as roundedQuotient does: 2.25 is 22.5 tenths and
    // gives 23. Printing without it could take a half to the even digit.
    const int tenthCount = printedDigits(std::round(std::fabs(total) * 10), 0, tenths, sizeof tenths);
    return DepthAnswer{depthShown, volumeText(total < 0, tenths, tenthCount)};
}

std::optional<DepthAnswer> DepthProfile::depthOf(const Decimal &volume) const
{
    if (m_rows.isEmpty() || !isVolume(volume))
        return std::nullopt;
    // The volume asked, to a tenth as the answer shows it.
    const auto shownVolume = [&] {
        // The volume asked goes through the same sum type as a total, as a sum of one term, so it
        // is rounded to a tenth by the same rules.
        SumScale scale;
        scale.note(volume);
        ExactSum exact(scale);
        exact.add(volume);
        const ShownTotal shown = exact.shown();
        return m_writer.text(shown.negative, shown.wholeText(), shown.tenth);
    };
#if defined(__SIZEOF_INT128__)
    // The asked volume may have more decimals than the totals; both are then compared in the finer
    // unit, as volumeAt does for depths.
    const int places = int(std::max<qint64>(m_volumePlaces, std::max<qint64>(volume.places, -volume.exponent)));
    const std::optional<WideTotal> asked = unitsOf(volume, places);
    const std::optional<WideTotal> scale = powerOfTen(places - m_volumePlaces);
    if (m_exact && asked && scale) {
        const WideTotal v = *asked;
        bool overflow = false;
        const auto total = [&](size_t k) {
            const std::optional<WideTotal> t = times(m_totals[k], *scale);
            overflow = overflow || !t;
            return t.value_or(0);
        };
        const auto depthAnswer = [&](WideTotal units) {
            char digits[40];
            const int count = writeDigits(magnitudeOf(units), digits);
            return DepthAnswer{depthText(units < 0, digits, count, m_places), shownVolume()};
        };
        WideTotal before = total(0);
        // The intervals below test their lower end, so the first row's total needs its own test.
        if (before == v)
            return depthAnswer(m_depths[0]);
        // Volumes can be negative, so the totals may rise and fall and a binary search would not
        // work. Walking down from the first row answers with the first depth at which the volume
        // is reached, even if it is reached again deeper.
        for (size_t k = 1; k < m_totals.size() && !overflow; ++k) {
            const WideTotal after = total(k);
            if (after == v)
                return depthAnswer(m_depths[k]);
            if ((before < v && v < after) || (after < v && v < before)) {
                // a + (v - total(k - 1)) / (total(k) - total(k - 1)) * (b - a), in depth units.
                const WideTotal thickness = WideTotal(m_depths[k]) - m_depths[k - 1];
                const std::optional<WideTotal> numerator = times(v - before, thickness);
                if (!numerator)
                    break;
                // roundedQuotient needs a divisor above zero, so both signs are turned where the
                // total falls. From 110.00 to 120.00 with totals 800 and 500, 600 gives 200 * 1000
                // / 300, rounded to 667, and the depth is 11000 + 667, or 116.67.
                WideTotal part = roundedQuotient(after > before ? *numerator : -*numerator,
                                                 after > before ? after - before : before - after);
                return depthAnswer(m_depths[k - 1] + part);
            }
            before = after;
        }
        if (!overflow)
            return std::nullopt;
    }
#endif
    const std::optional<double> value = nearestDouble(volume);
    if (!value)
        return std::nullopt;
    // The approximate search returns the depth with an empty volume text, which is filled in here
    // from the number asked, not from its nearest double.
    std::optional<DepthAnswer> answer = depthOfApproximately(*value);
    if (answer)
        answer->volume = shownVolume();
    return answer;
}

// Makes the same walk from the first row over the long double totals, so the first crossing
// answers here too. It needs at least one row, which depthOf checks.
std::optional<DepthAnswer> DepthProfile::depthOfApproximately(long double volume) const
{
    const auto answer = [&](long double depth) {
        char digits[64];
        const int count = printedDigits(std::fabs(depth) * std::pow(10.0L, m_places), 0, digits, sizeof digits);
        return DepthAnswer{depthText(depth < 0, digits, count, m_places), QString()};
    };
    if (m_totalValues.front() == volume)
        return answer(m_depthValues.front());
    for (size_t k = 1; k < m_totalValues.size(); ++k) {
        const long double before = m_totalValues[k - 1];
        const long double after = m_totalValues[k];
        if (after == volume)
            return answer(m_depthValues[k]);
        // A falling total makes both differences negative, so their quotient is still the share of
        // the interval and no signs need turning.
        if ((before < volume && volume < after) || (after < volume && volume < before))
            return answer(m_depthValues[k - 1]
                          + (volume - before) / (after - before) * (m_depthValues[k] - m_depthValues[k - 1]));
    }
    return std::nullopt;
}

QString DepthProfile::firstDepthText() const
{
    // The depth is given as the table writes it, not rebuilt from the stored number.
    return m_rows.isEmpty() ? QString() : m_rows.constFirst().depth;
}

QString DepthProfile::lastDepthText() const
{
    return m_rows.isEmpty() ? QString() : m_rows.constLast().depth;
}

QString DepthProfile::noVolumeText(const QString &asked) const
{
    return QStringLiteral("no volume at %1: the depths run from %2 to %3")
        .arg(asked, firstDepthText(), lastDepthText());
}

QString DepthProfile::neverReachedText(const QString &asked) const
{
    return QStringLiteral("the volume never reaches %1 between the depths %2 and %3")
        .arg(asked, firstDepthText(), lastDepthText());
}

QString typedAnswer(const DepthProfile::Built &built, bool atDepth, const QString &typed, const QLocale &locale)
{
    // A table that was refused has no profile, so this must come before std::get, which would
    // throw.
    if (const auto *refusal = std::get_if<ProfileRefusal>(&built))
        return QStringLiteral("no answers between the depths: ") + refusal->text();
    const DepthProfile &profile = std::get<DepthProfile>(built);
    Decimal number;
    const QString asked = typed.trimmed();
    // The isVolume check applies to depths as well as volumes. Both texts go into a single arg
    // call, so a typed "%2" is shown as typed and not taken for a placeholder.
    if (!DecimalReader(locale).read(asked, number) || !isVolume(number))
        return QStringLiteral("\"%1\" is not a %2")
            .arg(asked, atDepth ? QStringLiteral("depth") : QStringLiteral("volume"));
    // An answer shows the number as the profile writes it, while a text without an answer repeats
    // what was typed, trimmed.
    if (atDepth) {
        const std::optional<DepthAnswer> answer = profile.volumeAt(number);
        return answer ? QStringLiteral("at %1: %2").arg(answer->depth, answer->volume) : profile.noVolumeText(asked);
    }
    const std::optional<DepthAnswer> answer = profile.depthOf(number);
    return answer ? QStringLiteral("%1 reached at %2").arg(answer->volume, answer->depth)
                  : profile.neverReachedText(asked);
}
