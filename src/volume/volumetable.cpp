#include "volume/volumetable.h"

#include "common/decimals.h"
#include "common/tabletext.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

// A total taken to tenths, half away from zero, as the "#.0" pattern shows it.
struct ShownTotal
{
    bool negative = false;
    bool beyondSingleRange = false; // the exact total, before it is taken to tenths
    char whole[64];
    int wholeDigits = 0;
    int tenth = 0;

    std::string_view wholeText() const { return {whole, size_t(wholeDigits)}; }
};

constexpr std::uint64_t LimbBase = 1'000'000'000'000'000'000; // 10^18: one limb, 18 decimal digits

constexpr std::array<std::uint64_t, 19> powersOfTen = [] {
    std::array<std::uint64_t, 19> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t &p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

// The digits of a whole number given as limbs, the most significant last.
int writeLimbs(const std::uint64_t *limbs, int count, char *out)
{
    int top = count - 1;
    while (top >= 0 && limbs[top] == 0)
        --top;
    if (top < 0)
        return 0;
    char *const begin = out;
    out = std::to_chars(out, out + 20, limbs[top]).ptr;
    for (int k = top - 1; k >= 0; --k) {
        std::uint64_t limb = limbs[k];
        for (int d = 17; d >= 0; --d, limb /= 10)
            out[d] = char('0' + limb % 10);
        out += 18;
    }
    return int(out - begin);
}

// The exact running total of any volumes: fixed-point decimal in limbs of 18 digits, in ten's
// complement, with as many limbs after the decimal point as the table's volumes need. Slower
// than the 128-bit total below, but exact for every volume within the bounds above.
class LimbTotal
{
public:
    explicit LimbTotal(int decimalPlaces)
        : m_fraction(std::max(1, (decimalPlaces + 17) / 18))
        , m_limbs(m_fraction + IntegerLimbs)
    {
    }

    void add(const Decimal &volume)
    {
        std::array<std::uint64_t, MaxLimbs> term{};
        for (int k = 0; k < volume.count; ++k) {
            const qint64 place = volume.exponent + (volume.count - 1 - k) + 18 * m_fraction;
            term[size_t(place / 18)] += std::uint64_t(volume.digits[k]) * powersOfTen[size_t(place % 18)];
        }
        if (volume.negative)
            subtract(m_total.data(), term.data());
        else
            addTo(m_total.data(), term.data());
    }

    ShownTotal shown() const
    {
        ShownTotal t;
        std::array<std::uint64_t, MaxLimbs> magnitude = m_total;
        t.negative = m_total[size_t(m_limbs - 1)] >= LimbBase / 2;
        if (t.negative) {
            magnitude.fill(0);
            subtract(magnitude.data(), m_total.data());
        }
        t.beyondSingleRange = beyondSingleRange(magnitude.data() + m_fraction);
        // The first digit after the point leads the highest fraction limb; the digits below it
        // decide the rounding.
        const std::uint64_t first = magnitude[size_t(m_fraction - 1)];
        t.tenth = int(first / (LimbBase / 10));
        if (first % (LimbBase / 10) >= LimbBase / 20 && ++t.tenth == 10) {
            t.tenth = 0;
            for (int k = m_fraction; k < m_limbs && ++magnitude[size_t(k)] == LimbBase; ++k)
                magnitude[size_t(k)] = 0;
        }
        t.wholeDigits = writeLimbs(magnitude.data() + m_fraction, IntegerLimbs, t.whole);
        return t;
    }

private:
    // 54 digits before the point: the totals that can be shown have 39 at most, and the ten's
    // complement needs room above them for its sign.
    static constexpr int IntegerLimbs = 3;
    static constexpr int MaxLimbs = (MaxVolumeDecimalPlaces + 17) / 18 + IntegerLimbs;
    // SingleOverflow in limbs, the least significant first.
    static constexpr std::array<std::uint64_t, IntegerLimbs> overflowLimbs = [] {
        std::array<std::uint64_t, IntegerLimbs> limbs{};
        const std::string_view digits = SingleOverflow;
        for (size_t k = 0; k < digits.size(); ++k) {
            const size_t place = digits.size() - 1 - k;
            limbs[place / 18] += std::uint64_t(digits[k] - '0') * powersOfTen[place % 18];
        }
        return limbs;
    }();
    static_assert(SingleOverflow.size() <= 18 * IntegerLimbs - 1, "room for the sign of the ten's complement");

    // Whether the integer limbs hold SingleOverflow or more.
    static bool beyondSingleRange(const std::uint64_t *whole)
    {
        for (int k = IntegerLimbs - 1; k >= 0; --k) {
            if (whole[k] != overflowLimbs[size_t(k)])
                return whole[k] > overflowLimbs[size_t(k)];
        }
        return true;
    }

    void addTo(std::uint64_t *into, const std::uint64_t *term) const
    {
        std::uint64_t carry = 0;
        for (int k = 0; k < m_limbs; ++k) {
            const std::uint64_t sum = into[k] + term[k] + carry;
            carry = sum >= LimbBase;
            into[k] = carry ? sum - LimbBase : sum;
        }
    }

    void subtract(std::uint64_t *from, const std::uint64_t *term) const
    {
        std::uint64_t borrow = 0;
        for (int k = 0; k < m_limbs; ++k) {
            const std::uint64_t take = term[k] + borrow;
            borrow = from[k] < take;
            from[k] = borrow ? from[k] + LimbBase - take : from[k] - take;
        }
    }

    int m_fraction;
    int m_limbs;
    std::array<std::uint64_t, MaxLimbs> m_total{};
};

#if defined(__SIZEOF_INT128__)
// The usual table: every volume a whole number of the table's smallest decimal unit below 10^33,
// so that 32,766 of them add up in 128 bits without overflow. (Compilers without a 128-bit
// integer, such as MSVC, take the limb total for every table.)
__extension__ typedef __int128 Wide;
__extension__ typedef unsigned __int128 WideUnsigned;
constexpr int MaxWideDigits = 33;

constexpr std::array<WideUnsigned, MaxWideDigits + 1> widePowersOfTen = [] {
    std::array<WideUnsigned, MaxWideDigits + 1> powers{};
    WideUnsigned power = 1;
    for (WideUnsigned &p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

constexpr WideUnsigned singleOverflow = [] {
    WideUnsigned value = 0;
    for (const char digit : SingleOverflow)
        value = value * 10 + WideUnsigned(digit - '0');
    return value;
}();

int writeWide(WideUnsigned value, char *out)
{
    if (value <= UINT64_MAX)
        return value == 0 ? 0 : int(std::to_chars(out, out + 20, std::uint64_t(value)).ptr - out);
    const std::uint64_t limbs[3] = {std::uint64_t(value % LimbBase), std::uint64_t(value / LimbBase % LimbBase),
                                    std::uint64_t(value / LimbBase / LimbBase)};
    return writeLimbs(limbs, 3, out);
}

// `total` counts units of 10^-decimalPlaces.
ShownTotal shownWide(Wide total, int decimalPlaces)
{
    ShownTotal t;
    t.negative = total < 0;
    const WideUnsigned magnitude = t.negative ? WideUnsigned(-total) : WideUnsigned(total);
    if (decimalPlaces == 0) {
        t.beyondSingleRange = magnitude >= singleOverflow;
        t.wholeDigits = writeWide(magnitude, t.whole);
        return t;
    }
    // Tenths, and what is left below them; most totals take the 64-bit division.
    const WideUnsigned unit = widePowersOfTen[size_t(decimalPlaces - 1)];
    WideUnsigned tenths;
    WideUnsigned rest;
    if (magnitude <= UINT64_MAX && unit <= UINT64_MAX) {
        tenths = std::uint64_t(magnitude) / std::uint64_t(unit);
        rest = std::uint64_t(magnitude) % std::uint64_t(unit);
    } else {
        tenths = magnitude / unit;
        rest = magnitude % unit;
    }
    t.beyondSingleRange = tenths > UINT64_MAX && tenths / 10 >= singleOverflow;
    if (unit > 1 && rest >= unit / 2)
        ++tenths;
    t.tenth = int(tenths % 10);
    t.wholeDigits = writeWide(tenths / 10, t.whole);
    return t;
}
#endif

// A volume of the usual table: its digits as one whole number, and where the last one stands.
struct Term
{
    std::uint64_t digits = 0;
    qint32 exponent = 0;
    bool negative = false;
};

// The number of a total as shown: exact digits, so the nearest double of the shown text.
double shownValue(const ShownTotal &total)
{
    double value;
    if (total.wholeDigits <= 15) {
        // Both operands are exact, and one division rounds once.
        std::int64_t tenths = 0;
        for (const char digit : total.wholeText())
            tenths = tenths * 10 + (digit - '0');
        value = double(tenths * 10 + total.tenth) / 10;
    } else {
        char text[72];
        const std::string_view whole = total.wholeText();
        std::copy(whole.begin(), whole.end(), text);
        text[whole.size()] = '.';
        text[whole.size() + 1] = char('0' + total.tenth);
        std::from_chars(text, text + whole.size() + 2, value);
    }
    return total.negative ? -value : value;
}

} // namespace

QString VolumeRefusal::text() const
{
    switch (reason) {
    case NoIntervals:
        return QStringLiteral("no interval list: press Fill Grid");
    case TooManyRows:
        return QStringLiteral("more than %1 rows").arg(MaxVolumeRows);
    case NoVolume:
        return QStringLiteral("row %1 has no volume").arg(row);
    case CutNotNumber:
        return QStringLiteral("row %1: Cut Volume is not a number").arg(row);
    case FillNotNumber:
        return QStringLiteral("row %1: Fill Volume is not a number").arg(row);
    case TotalTooLarge:
        return QStringLiteral("row %1: the total lies beyond the single range").arg(row);
    }
    return {};
}

BuiltVolumes buildVolumeTable(const Intervals &intervals, const QLocale &locale)
{
    // Element 1 gives the first depth; without it there is nothing to start from.
    if (intervals.size() < 2)
        return VolumeRefusal{VolumeRefusal::NoIntervals, 0};
    const qsizetype upper = intervals.size() - 1;
    if (upper > MaxVolumeRows)
        return VolumeRefusal{VolumeRefusal::TooManyRows, 0};
    const auto volumeText = [&](qsizetype i) -> const QString & {
        const IntervalRecord &above = intervals[i - 1];
        return !above.CutVolume.isEmpty() ? above.CutVolume : above.FillVolume;
    };

    // Every volume is read first: the table's smallest decimal unit decides how it is summed.
    const DecimalReader reader(locale);
    std::vector<Term> terms;
    terms.reserve(size_t(upper - 1));
    qint64 lowest = 0;
    qint64 highest = 0;
    bool wide = false;
    for (qsizetype i = 2; i <= upper; ++i) {
        Decimal volume;
        if (!reader.read(volumeText(i), volume) || !isVolume(volume)) {
            const IntervalRecord &above = intervals[i - 1];
            const auto reason = !above.CutVolume.isEmpty() ? VolumeRefusal::CutNotNumber
                : !above.FillVolume.isEmpty()              ? VolumeRefusal::FillNotNumber
                                                           : VolumeRefusal::NoVolume;
            return VolumeRefusal{reason, int(i - 1)};
        }
        Term term;
        if (!volume.isZero()) {
            lowest = std::min(lowest, volume.exponent);
            highest = std::max(highest, volume.top());
            wide = wide || volume.count > 19;
            for (int k = 0; k < volume.count && !wide; ++k)
                term.digits = term.digits * 10 + std::uint64_t(volume.digits[k]);
            term.exponent = qint32(volume.exponent);
            term.negative = volume.negative;
        }
        terms.push_back(term);
    }
    const int decimalPlaces = int(-lowest);

    const TenthsWriter writer(locale);
    QList<VolumeRow> rows;
    rows.reserve(upper);
    rows.append({intervals[1].InitialDepth, QStringLiteral("0.0"), 0.0});
    const auto append = [&](qsizetype i, const ShownTotal &total) {
        if (total.beyondSingleRange)
            return false;
        rows.append({intervals[i].InitialDepth, writer.text(total.negative, total.wholeText(), total.tenth),
                     shownValue(total)});
        return true;
    };
    const auto tooLarge = [](qsizetype i) { return VolumeRefusal{VolumeRefusal::TotalTooLarge, int(i - 1)}; };

#if defined(__SIZEOF_INT128__)
    if (!wide && highest + decimalPlaces <= MaxWideDigits) {
        Wide total = 0;
        for (qsizetype i = 2; i <= upper; ++i) {
            const Term &term = terms[size_t(i - 2)];
            const Wide units = Wide(term.digits) * Wide(widePowersOfTen[size_t(term.exponent + decimalPlaces)]);
            total += term.negative ? -units : units;
            if (!append(i, shownWide(total, decimalPlaces)))
                return tooLarge(i);
        }
        return rows;
    }
#endif

    // Every text was read above; here it is read again rather than kept, the rare table it is.
    LimbTotal total(decimalPlaces);
    for (qsizetype i = 2; i <= upper; ++i) {
        Decimal volume;
        reader.read(volumeText(i), volume);
        total.add(volume);
        if (!append(i, total.shown()))
            return tooLarge(i);
    }
    return rows;
}

QStringList volumeTableHeader()
{
    return {QStringLiteral("Depth"), QStringLiteral("Volume")};
}

QList<QStringList> volumeTableCells(const QList<VolumeRow> &rows)
{
    QList<QStringList> cells;
    cells.reserve(rows.size() + 1);
    cells.append(volumeTableHeader());
    for (const VolumeRow &row : rows)
        cells.append({row.depth, row.volume});
    return cells;
}

QByteArray volumeTableCsv(const QList<VolumeRow> &rows)
{
    TableText::CsvWriter writer((rows.size() + 1) * 16);
    for (const QString &header : volumeTableHeader())
        writer.field(header);
    writer.endRecord();
    for (const VolumeRow &row : rows) {
        writer.field(row.depth);
        writer.field(row.volume);
        writer.endRecord();
    }
    return writer.bytes();
}
