/*
 * Adds decimal volumes exactly and rounds to tenths when a total is read. A SumScale notes the
 * volumes first, because the places they span decide how ExactSum holds its total: as one 128-bit
 * count of the smallest unit, or as limbs in base 10^18 where a negative total stands as its ten's
 * complement. The add() overloads feed that total. shown() then turns either form into sign, whole
 * digits and one tenth, while tenths() answers for the 128-bit form alone.
 */
#include "volume/exactsum.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr std::uint64_t LimbBase = 1'000'000'000'000'000'000; // 10^18: one limb, 18 decimal digits

// The last step computes 10^19, one power more than is stored, and that still fits in 64 unsigned
// bits.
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
    // Leading zero limbs are skipped, so a value of zero writes nothing and returns 0. Below the
    // top limb each one is padded to 18 digits: limbs {5, 1} give 1000000000000000005.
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

// Must stay equal to ExactSum::IntegerLimbs, since shown() passes limbs sized by that constant to
// helpers that use this one.
constexpr int IntegerLimbs = 3;

// SingleOverflow in limbs, the least significant first.
constexpr std::array<std::uint64_t, IntegerLimbs> overflowLimbs = [] {
    std::array<std::uint64_t, IntegerLimbs> limbs{};
    const std::string_view digits = SingleOverflow;
    for (size_t k = 0; k < digits.size(); ++k) {
        // The place counts from the last digit: the digit at place 20 goes to limb 1, multiplied
        // by 10^2.
        const size_t place = digits.size() - 1 - k;
        limbs[place / 18] += std::uint64_t(digits[k] - '0') * powersOfTen[place % 18];
    }
    return limbs;
}();
static_assert(SingleOverflow.size() <= 18 * IntegerLimbs - 1, "room for the sign of the ten's complement");

// Whether the integer limbs hold SingleOverflow or more.
bool limbsBeyondSingleRange(const std::uint64_t *whole)
{
    // The highest limb that differs decides; equal limbs throughout mean exactly the bound, which
    // counts as beyond.
    for (int k = IntegerLimbs - 1; k >= 0; --k) {
        if (whole[k] != overflowLimbs[size_t(k)])
            return whole[k] > overflowLimbs[size_t(k)];
    }
    return true;
}

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 WideUnsigned;
// Every volume a whole number of the smallest decimal unit below 10^33, so that 2 x 32,766 of
// them add up in 128 bits without overflow.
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
    // Zero gives no digits, as in writeLimbs. The three limbs below cover 54 digits, more than the
    // 39 a 128-bit value can have.
    if (value <= UINT64_MAX)
        return value == 0 ? 0 : int(std::to_chars(out, out + 20, std::uint64_t(value)).ptr - out);
    const std::uint64_t limbs[3] = {std::uint64_t(value % LimbBase), std::uint64_t(value / LimbBase % LimbBase),
                                    std::uint64_t(value / LimbBase / LimbBase)};
    return writeLimbs(limbs, 3, out);
}

// `total` counts units of 10^-decimalPlaces.
ShownTotal shownWide(WideTotal total, int decimalPlaces)
{
    ShownTotal t;
    t.negative = total < 0;
    const WideUnsigned magnitude = t.negative ? WideUnsigned(-total) : WideUnsigned(total);
    // Without decimals the tenth stays 0, and the table index decimalPlaces - 1 below would be
    // negative.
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
    // Judged before the rounding below, so a total that merely rounds up to the bound is not
    // beyond it. The 64-bit test spares smaller totals a wide division.
    t.beyondSingleRange = tenths > UINT64_MAX && tenths / 10 >= singleOverflow;
    // With one decimal place the unit is 1 and unit / 2 is 0, so without the first test a rest of
    // 0 would round up.
    if (unit > 1 && rest >= unit / 2)
        ++tenths;
    t.tenth = int(tenths % 10);
    t.wholeDigits = writeWide(tenths / 10, t.whole);
    return t;
}
#endif

} // namespace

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
        // No digits before the point still parses: an empty whole part with tenth 4 reads as ".4".
        const std::string_view whole = total.wholeText();
        std::copy(whole.begin(), whole.end(), text);
        text[whole.size()] = '.';
        text[whole.size() + 1] = char('0' + total.tenth);
        std::from_chars(text, text + whole.size() + 2, value);
    }
    return total.negative ? -value : value;
}

SumTerm SumScale::note(const Decimal &volume)
{
    SumTerm term;
    // A zero leaves the scale alone, so its exponent cannot widen the span.
    if (volume.isZero())
        return term;
    m_lowest = std::min(m_lowest, volume.exponent);
    m_highest = std::max(m_highest, volume.top());
    // Nineteen decimal digits fit in 64 unsigned bits. One longer volume sets this for the whole
    // scale; from then on the digits stay 0 and the returned terms must not be added.
    m_long = m_long || volume.count > 19;
    for (int k = 0; k < volume.count && !m_long; ++k)
        term.digits = term.digits * 10 + std::uint64_t(volume.digits[k]);
    term.exponent = qint32(volume.exponent);
    term.negative = volume.negative;
    return term;
}

bool SumScale::fitsWide() const
{
#if defined(__SIZEOF_INT128__)
    // Terms below 10^33 keep a sum of 65,532 of them under 6.6 x 10^37, within the 1.7 x 10^38 of
    // a signed 128-bit integer.
    return !m_long && m_highest - m_lowest <= MaxWideDigits;
#else
    return false;
#endif
}

// Each initializer reads members set before it, so their declaration order matters. At least one
// fraction limb is kept because shown() takes the tenth from it; 19 places need two.
ExactSum::ExactSum(const SumScale &scale)
    : m_decimalPlaces(scale.decimalPlaces())
    , m_wide(scale.fitsWide())
    , m_fraction(std::max(1, (m_decimalPlaces + 17) / 18))
    , m_limbs(m_fraction + IntegerLimbs)
{
}

// Needs a wide sum and a term noted in its scale, else the power's index may leave the table. With
// 3 places, digits 25 and exponent -1 (2.5) add 25 x 10^2 = 2500 units.
void ExactSum::add(const SumTerm &term)
{
#if defined(__SIZEOF_INT128__)
    const WideTotal units = WideTotal(term.digits)
                            * WideTotal(widePowersOfTen[size_t(term.exponent + m_decimalPlaces)]);
    m_units += term.negative ? -units : units;
#else
    Q_UNUSED(term);
#endif
}

void ExactSum::add(const Decimal &volume, bool negated)
{
    if (volume.isZero())
        return;
    const bool negative = volume.negative != negated;
#if defined(__SIZEOF_INT128__)
    if (m_wide) {
        std::uint64_t digits = 0;
        for (int k = 0; k < volume.count; ++k)
            digits = digits * 10 + std::uint64_t(volume.digits[k]);
        add(SumTerm{digits, qint32(volume.exponent), negative});
        return;
    }
#endif
    std::array<std::uint64_t, MaxLimbs> term{};
    for (int k = 0; k < volume.count; ++k) {
        // Places count up from the bottom of the lowest fraction limb. With one fraction limb,
        // 12.5 puts its 5 at place 17 of limb 0, and its 2 and 1 at places 18 and 19, making limb
        // 1 hold 12.
        const qint64 place = volume.exponent + (volume.count - 1 - k) + 18 * m_fraction;
        term[size_t(place / 18)] += std::uint64_t(volume.digits[k]) * powersOfTen[size_t(place % 18)];
    }
    if (negative)
        subtractLimbs(m_total.data(), term.data());
    else
        addLimbs(term.data());
}

std::optional<qint64> ExactSum::tenths() const
{
#if defined(__SIZEOF_INT128__)
    if (!m_wide)
        return std::nullopt;
    const bool negative = m_units < 0;
    const WideUnsigned magnitude = negative ? WideUnsigned(-m_units) : WideUnsigned(m_units);
    WideUnsigned tenths;
    if (m_decimalPlaces == 0) {
        tenths = magnitude * 10;
    } else {
        // The rounding must match shownWide, or tenths() and shown() would disagree on the same
        // total.
        const WideUnsigned unit = widePowersOfTen[size_t(m_decimalPlaces - 1)];
        if (magnitude <= UINT64_MAX && unit <= UINT64_MAX) {
            const std::uint64_t m = std::uint64_t(magnitude);
            const std::uint64_t u = std::uint64_t(unit);
            tenths = m / u;
            if (u > 1 && m % u >= u / 2)
                ++tenths;
        } else {
            tenths = magnitude / unit;
            if (unit > 1 && magnitude % unit >= unit / 2)
                ++tenths;
        }
    }
    if (tenths > WideUnsigned(INT64_MAX))
        return std::nullopt;
    return negative ? -qint64(tenths) : qint64(tenths);
#else
    return std::nullopt;
#endif
}

ShownTotal ExactSum::shown() const
{
#if defined(__SIZEOF_INT128__)
    if (m_wide)
        return shownWide(m_units, m_decimalPlaces);
#endif
    ShownTotal t;
    std::array<std::uint64_t, MaxLimbs> magnitude = m_total;
    // Subtracting 1 from 0 leaves each integer limb at 10^18 - 1, so a top limb in the upper half
    // of its range marks a negative total. Subtracting that from zero gives the magnitude.
    t.negative = m_total[size_t(m_limbs - 1)] >= LimbBase / 2;
    if (t.negative) {
        magnitude.fill(0);
        subtractLimbs(magnitude.data(), m_total.data());
    }
    t.beyondSingleRange = limbsBeyondSingleRange(magnitude.data() + m_fraction);
    // The first digit after the point leads the highest fraction limb; the digits below it
    // decide the rounding.
    const std::uint64_t first = magnitude[size_t(m_fraction - 1)];
    t.tenth = int(first / (LimbBase / 10));
    // For 0.25 the limb gives tenth 2 and a remainder of exactly half a tenth, so 0.3 is shown.
    // For 9.95 the tenth reaches 10, becomes 0 and carries into the whole limbs, giving 10.0.
    if (first % (LimbBase / 10) >= LimbBase / 20 && ++t.tenth == 10) {
        t.tenth = 0;
        for (int k = m_fraction; k < m_limbs && ++magnitude[size_t(k)] == LimbBase; ++k)
            magnitude[size_t(k)] = 0;
    }
    t.wholeDigits = writeLimbs(magnitude.data() + m_fraction, IntegerLimbs, t.whole);
    return t;
}

void ExactSum::addLimbs(const std::uint64_t *term)
{
    std::uint64_t carry = 0;
    for (int k = 0; k < m_limbs; ++k) {
        // Two limbs and a carry stay below 2 x 10^18, so 64 bits suffice. A carry out of the top
        // limb is dropped, which lets a ten's complement total return to positive.
        const std::uint64_t sum = m_total[size_t(k)] + term[k] + carry;
        carry = sum >= LimbBase;
        m_total[size_t(k)] = carry ? sum - LimbBase : sum;
    }
}

void ExactSum::subtractLimbs(std::uint64_t *from, const std::uint64_t *term) const
{
    std::uint64_t borrow = 0;
    for (int k = 0; k < m_limbs; ++k) {
        const std::uint64_t take = term[k] + borrow;
        // A borrow left after the top limb is dropped, and so a result below zero becomes its
        // ten's complement.
        borrow = from[k] < take;
        from[k] = borrow ? from[k] + LimbBase - take : from[k] - take;
    }
}
