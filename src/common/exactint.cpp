/*
 * Does exact integer arithmetic of any size: a value stays in one machine integer (Small) while it
 * fits and moves to 32-bit limbs, least significant first, with a separate sign, when it does not.
 * The free functions work on bare magnitudes, and the members add the signs and pass results in
 * limbs through ofMagnitude, which takes them back inline where they fit. That keeps one form for
 * each value, which the comparison relies on. Magnitudes must be trimmed, so that zero is the
 * empty vector and a longer one is the larger. ExactColumn applies the same idea to a whole
 * column, kept in 64-bit integers until one value needs more.
 */
#include "common/exactint.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <iterator>
#include <limits>

namespace {

using Small = ExactInt::Small;
using Limbs = std::vector<std::uint32_t>;

using SmallUnsigned = ExactInt::SmallUnsigned;

constexpr int SmallLimbs = int(sizeof(Small) / sizeof(std::uint32_t));
// 2^63 in limbs: the magnitude of INT64_MIN.
constexpr std::uint32_t Int64MinMagnitude[] = {0, 0x80000000u};

// Low limb first and no zero limb on top: 2^32 + 5 becomes {5, 1}, and zero becomes the empty
// vector.
Limbs limbsOf(SmallUnsigned magnitude)
{
    Limbs limbs;
    while (magnitude != 0) {
        limbs.push_back(std::uint32_t(magnitude));
        magnitude >>= 32;
    }
    return limbs;
}

// Every function that builds a magnitude with spare room ends with this, since the others take the
// size as a measure of the value.
void trim(Limbs &limbs)
{
    while (!limbs.empty() && limbs.back() == 0)
        limbs.pop_back();
}

// Both must be trimmed: the sizes decide first, so an untrimmed {1, 0} would rank above {7}.
int compareMagnitudes(const Limbs &a, const Limbs &b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (size_t k = a.size(); k-- > 0;) {
        if (a[k] != b[k])
            return a[k] < b[k] ? -1 : 1;
    }
    return 0;
}

Limbs addMagnitudes(const Limbs &a, const Limbs &b)
{
    const Limbs &longer = a.size() >= b.size() ? a : b;
    const Limbs &shorter = a.size() >= b.size() ? b : a;
    // One limb more than the longer operand, for the last carry. The sum is a vector of its own,
    // so a caller may assign it back to an operand.
    Limbs sum(longer.size() + 1, 0);
    std::uint64_t carry = 0;
    for (size_t k = 0; k < longer.size(); ++k) {
        const std::uint64_t s = std::uint64_t(longer[k]) + (k < shorter.size() ? shorter[k] : 0) + carry;
        sum[k] = std::uint32_t(s);
        carry = s >> 32;
    }
    sum[longer.size()] = std::uint32_t(carry);
    trim(sum);
    return sum;
}

// a - b for a >= b.
Limbs subtractMagnitudes(const Limbs &a, const Limbs &b)
{
    Limbs difference(a.size(), 0);
    std::int64_t borrow = 0;
    for (size_t k = 0; k < a.size(); ++k) {
        // At its lowest d is 0 - (2^32 - 1) - 1 = -2^32, so adding 2^32 once brings it back into a
        // limb. {0, 1} - {1} gives 2^32 - 1 with a borrow, then 1 - 0 - 1 = 0, which trim drops.
        std::int64_t d = std::int64_t(a[k]) - (k < b.size() ? std::int64_t(b[k]) : 0) - borrow;
        borrow = d < 0;
        if (d < 0)
            d += std::int64_t(1) << 32;
        difference[k] = std::uint32_t(d);
    }
    trim(difference);
    return difference;
}

Limbs multiplyMagnitudes(const Limbs &a, const Limbs &b)
{
    if (a.empty() || b.empty())
        return {};
    Limbs product(a.size() + b.size(), 0);
    for (size_t i = 0; i < a.size(); ++i) {
        std::uint64_t carry = 0;
        for (size_t j = 0; j < b.size(); ++j) {
            // Cannot overflow: (2^32 - 1)^2 plus two more values of at most 2^32 - 1 is exactly
            // 2^64 - 1.
            const std::uint64_t t = std::uint64_t(a[i]) * b[j] + product[i + j] + carry;
            product[i + j] = std::uint32_t(t);
            carry = t >> 32;
        }
        // Assigned, not added, because no earlier row has reached this limb yet.
        product[i + b.size()] = std::uint32_t(carry);
    }
    trim(product);
    return product;
}

// Divides in place by a single limb and gives the remainder.
std::uint32_t divideBySmall(Limbs &a, std::uint32_t divisor)
{
    std::uint64_t rest = 0;
    for (size_t k = a.size(); k-- > 0;) {
        // The rest is below the divisor, so the quotient of this step always fits one limb.
        const std::uint64_t current = (rest << 32) | a[k];
        a[k] = std::uint32_t(current / divisor);
        rest = current % divisor;
    }
    trim(a);
    return std::uint32_t(rest);
}

// Long division of magnitudes (Knuth's algorithm D): quotient and remainder; v is not empty.
void divideMagnitudes(const Limbs &u, const Limbs &v, Limbs &quotient, Limbs &remainder)
{
    // Covers a zero u as well, and ensures below that u has at least as many limbs as v, so that m
    // - n cannot wrap.
    if (compareMagnitudes(u, v) < 0) {
        quotient.clear();
        remainder = u;
        return;
    }
    // The long division below looks at the divisor's two top limbs, so a single limb goes its own
    // way.
    if (v.size() == 1) {
        quotient = u;
        const std::uint32_t rest = divideBySmall(quotient, v[0]);
        remainder = rest == 0 ? Limbs{} : Limbs{rest};
        return;
    }
    const size_t n = v.size();
    const size_t m = u.size();
    // Normalised so that the divisor's top limb has its high bit set.
    const int shift = std::countl_zero(v[n - 1]);
    Limbs vn(n);
    for (size_t i = n - 1; i > 0; --i)
        vn[i] = (v[i] << shift) | (shift ? std::uint32_t(std::uint64_t(v[i - 1]) >> (32 - shift)) : 0);
    vn[0] = v[0] << shift;
    // u is shifted by the same amount as v, which leaves the quotient unchanged and scales the
    // remainder by 2^shift. The extra top limb takes the bits shifted out of u.
    Limbs un(m + 1);
    un[m] = shift ? std::uint32_t(std::uint64_t(u[m - 1]) >> (32 - shift)) : 0;
    for (size_t i = m - 1; i > 0; --i)
        un[i] = (u[i] << shift) | (shift ? std::uint32_t(std::uint64_t(u[i - 1]) >> (32 - shift)) : 0);
    un[0] = u[0] << shift;

    constexpr std::uint64_t Base = std::uint64_t(1) << 32;
    quotient.assign(m - n + 1, 0);
    for (size_t j = m - n + 1; j-- > 0;) {
        // Estimates the quotient limb from the top two limbs over the divisor's top one. With the
        // high bit set there, the estimate is never too small and only slightly too large.
        const std::uint64_t top = (std::uint64_t(un[j + n]) << 32) | un[j + n - 1];
        std::uint64_t qhat = top / vn[n - 1];
        std::uint64_t rhat = top % vn[n - 1];
        // The divisor's second limb corrects the estimate until it is at most one too large. Once
        // rhat reaches 2^32 the test can no longer hold, and shifting rhat would lose bits, hence
        // the break.
        while (qhat >= Base || qhat * vn[n - 2] > ((rhat << 32) | un[j + n - 2])) {
            --qhat;
            rhat += vn[n - 1];
            if (rhat >= Base)
                break;
        }
        // un[j .. j + n] -= qhat * vn
        std::int64_t borrow = 0;
        for (size_t i = 0; i < n; ++i) {
            const std::uint64_t p = qhat * vn[i];
            const std::int64_t t = std::int64_t(un[i + j]) - borrow - std::int64_t(p & 0xFFFFFFFFu);
            un[i + j] = std::uint32_t(t);
            // The shift keeps the sign, so a negative t adds to the borrow that goes on to the
            // next limb, on top of the product's high half.
            borrow = std::int64_t(p >> 32) - (t >> 32);
        }
        const std::int64_t t = std::int64_t(un[j + n]) - borrow;
        un[j + n] = std::uint32_t(t);
        if (t < 0) {
            // qhat was one too large: add the divisor back.
            --qhat;
            std::uint64_t carry = 0;
            for (size_t i = 0; i < n; ++i) {
                const std::uint64_t s = std::uint64_t(un[i + j]) + vn[i] + carry;
                un[i + j] = std::uint32_t(s);
                carry = s >> 32;
            }
            // The carry out of this limb is dropped on purpose: it cancels the borrow that made t
            // negative.
            un[j + n] = std::uint32_t(std::uint64_t(un[j + n]) + carry);
        }
        quotient[j] = std::uint32_t(qhat);
    }
    trim(quotient);
    remainder.assign(n, 0);
    // What is left in the low n limbs of un is the remainder times 2^shift, so it is shifted back.
    // Reading un[i + 1] stays in bounds, since un has m + 1 limbs and m >= n.
    for (size_t i = 0; i < n; ++i)
        remainder[i] = (un[i] >> shift) | (shift ? std::uint32_t(std::uint64_t(un[i + 1]) << (32 - shift)) : 0);
    trim(remainder);
}

// Writes the decimal digits without a terminator and returns their number. Zero still writes one
// "0", since the loop runs before it tests.
int writeSmall(SmallUnsigned value, char *out)
{
    char reversed[48];
    int count = 0;
    do {
        reversed[count++] = char('0' + int(value % 10));
        value /= 10;
    } while (value != 0);
    std::reverse_copy(reversed, reversed + count, out);
    return count;
}

} // namespace

// Decides the form of a result: inline from -SmallMax to SmallMax, else limbs. The range is
// symmetric so that an inline value can change its sign without overflow. A zero magnitude comes
// out as plain zero even when negative is set.
ExactInt ExactInt::ofMagnitude(Limbs magnitude, bool negative)
{
    trim(magnitude);
    // More limbs than Small holds cannot fit, and the loop below would shift their top bits out.
    if (magnitude.size() <= size_t(SmallLimbs)) {
        SmallUnsigned value = 0;
        for (size_t k = magnitude.size(); k-- > 0;)
            value = (value << 32) | magnitude[k];
        if (value <= SmallUnsigned(SmallMax)) {
            ExactInt small;
            small.m_small = negative ? -Small(value) : Small(value);
            return small;
        }
    }
    ExactInt big;
    big.m_big = std::make_shared<const Big>(Big{negative, std::move(magnitude)});
    return big;
}

ExactInt ExactInt::lowest64()
{
    return ofMagnitude(Limbs(std::begin(Int64MinMagnitude), std::end(Int64MinMagnitude)), true);
}

// Trimmed in both forms, with zero as the empty vector, so the result can go straight into the
// magnitude functions.
ExactInt::Limbs ExactInt::magnitude() const
{
    if (m_big)
        return m_big->limbs;
    return limbsOf(m_small < 0 ? SmallUnsigned(-m_small) : SmallUnsigned(m_small));
}

bool ExactInt::isNegative() const
{
    return m_big ? m_big->negative : m_small < 0;
}

// The digits are values 0 to 9, not characters, the most significant first, and the result is
// their number times 10^shift: {1, 2, 5} with shift 2 is 12500. A shift of zero or less changes
// nothing.
ExactInt ExactInt::fromDigits(const char *digits, int count, int shift, bool negative)
{
    // Nine digits at a time, into the limbs, once the value leaves 64 bits.
    std::uint64_t head = 0;
    // Shared by all the loops below, each of which goes on at the digit where the one before
    // stopped.
    int k = 0;
    // Four digits a step, which the processor takes side by side, while they fit.
    for (; k + 4 <= count && head <= (UINT64_MAX - 9999) / 10000; k += 4)
        head = head * 10000
               + std::uint64_t(digits[k] * 1000 + digits[k + 1] * 100 + digits[k + 2] * 10 + digits[k + 3]);
    // Takes the digits left over from the steps of four, as well as those that still fit singly
    // when four more would not.
    for (; k < count && head <= (UINT64_MAX - 9) / 10; ++k)
        head = head * 10 + std::uint64_t(digits[k]);
    ExactInt value;
    // Having read all digits is not enough: nineteen nines fit head as 10^19 - 1 but exceed
    // INT64_MAX, so they take a later branch, which then has no digits left to append.
    if (k == count && head <= std::uint64_t(INT64_MAX)) {
        value = ExactInt(std::int64_t(head));
#if TARVEL_HAS_INT128
    } else if (count <= 38) {
        // Below 10^38, within the inline range: no limbs.
        SmallUnsigned wide = head;
        for (; k < count; ++k)
            wide = wide * 10 + SmallUnsigned(digits[k]);
        value = ofSmall(Small(wide));
#endif
    } else {
        Limbs limbs{std::uint32_t(head), std::uint32_t(head >> 32)};
        trim(limbs);
        while (k < count) {
            int take = 0;
            std::uint32_t chunk = 0;
            std::uint32_t scale = 1;
            // Nine digits are the most whose scale, 10^9, fits a limb. The last chunk may be
            // shorter, so scale counts along: two digits left give 100.
            for (; take < 9 && k < count; ++take, ++k) {
                chunk = chunk * 10 + std::uint32_t(digits[k]);
                scale *= 10;
            }
            // Multiplies the limbs by scale and adds the chunk in one pass, the chunk entering as
            // the first carry.
            std::uint64_t carry = chunk;
            for (std::uint32_t &limb : limbs) {
                const std::uint64_t t = std::uint64_t(limb) * scale + carry;
                limb = std::uint32_t(t);
                carry = t >> 32;
            }
            if (carry != 0)
                limbs.push_back(std::uint32_t(carry));
        }
        value = ofMagnitude(std::move(limbs), false);
    }
    if (shift > 0)
        value = value * powerOfTen(shift);
    return negative ? -value : value;
}

// Beyond the table the power is built from factors of 10^18: for n = 40, two of them and a rest of
// 10^4. A negative n gives 1.
ExactInt ExactInt::powerOfTen(int n)
{
    if (n >= 0 && n <= 18)
        return ExactInt(PowersOfTen[n]);
    ExactInt power(1);
    ExactInt step(1'000'000'000'000'000'000); // 10^18
    for (; n >= 18; n -= 18)
        power = power * step;
    std::int64_t rest = 1;
    for (; n > 0; --n)
        rest *= 10;
    return power * ExactInt(rest);
}

ExactInt ExactInt::operator-() const
{
    if (!m_big) {
        ExactInt negated;
        negated.m_small = -m_small;
        return negated;
    }
    if (m_big->limbs.empty())
        return {};
    return ofMagnitude(m_big->limbs, !m_big->negative);
}

// Like signs add the magnitudes; unlike signs subtract the smaller from the larger, as
// subtractMagnitudes requires, and keep the larger one's sign: 5 + (-8) gives 8 - 5 with the sign
// of b, -3.
ExactInt ExactInt::addLong(const ExactInt &a, const ExactInt &b)
{
    const bool negativeA = a.isNegative();
    const bool negativeB = b.isNegative();
    const Limbs ma = a.magnitude();
    const Limbs mb = b.magnitude();
    if (negativeA == negativeB)
        return ExactInt::ofMagnitude(addMagnitudes(ma, mb), negativeA);
    const int order = compareMagnitudes(ma, mb);
    if (order == 0)
        return {};
    return order > 0 ? ExactInt::ofMagnitude(subtractMagnitudes(ma, mb), negativeA)
                     : ExactInt::ofMagnitude(subtractMagnitudes(mb, ma), negativeB);
}

ExactInt ExactInt::multiplyLong(const ExactInt &a, const ExactInt &b)
{
    if (a.isZero() || b.isZero())
        return {};
    return ExactInt::ofMagnitude(multiplyMagnitudes(a.magnitude(), b.magnitude()), a.isNegative() != b.isNegative());
}

// Needs at least one operand in limbs: of two inline values with the same sign it would rank a as
// the smaller magnitude.
int ExactInt::compareLong(const ExactInt &a, const ExactInt &b)
{
    const int signA = a.sign();
    const int signB = b.sign();
    if (signA != signB)
        return signA < signB ? -1 : 1;
    // A value in limbs lies beyond every inline one.
    if (!a.m_big || !b.m_big)
        return (a.m_big ? 1 : -1) * signA;
    const int magnitudes = compareMagnitudes(a.magnitude(), b.magnitude());
    // Among negative values the larger magnitude is the lesser value.
    return signA < 0 ? -magnitudes : magnitudes;
}

// Rounds to the nearest integer, with halves away from zero: 7 / 2 gives 3 rest 1, and 1 >= 2 - 1
// raises it to 4, while -7 / 2 gives -4. b must not be zero.
ExactInt ExactInt::roundedQuotient(const ExactInt &a, const ExactInt &b)
{
    const bool negative = a.isNegative() != b.isNegative();
    if (!a.m_big && !b.m_big) {
        const SmallUnsigned ma = a.m_small < 0 ? SmallUnsigned(-a.m_small) : SmallUnsigned(a.m_small);
        const SmallUnsigned mb = b.m_small < 0 ? SmallUnsigned(-b.m_small) : SmallUnsigned(b.m_small);
        SmallUnsigned q;
        SmallUnsigned r;
        // Most quotients are of 64-bit numbers, which the processor divides at once.
        if (ma <= UINT64_MAX && mb <= UINT64_MAX) {
            q = std::uint64_t(ma) / std::uint64_t(mb);
            r = std::uint64_t(ma) % std::uint64_t(mb);
        } else {
            q = ma / mb;
            r = ma % mb;
        }
        // Compared with mb - r rather than by doubling r, which could overflow.
        if (r >= mb - r)
            ++q;
        // The quotient is raised only where there is a remainder, so with mb of at least 2, and
        // thus never exceeds ma. It stays in the inline range without ofMagnitude.
        ExactInt result;
        result.m_small = negative ? -Small(q) : Small(q);
        return result;
    }
    Limbs q;
    Limbs r;
    const Limbs mb = b.magnitude();
    divideMagnitudes(a.magnitude(), mb, q, r);
    // Rounds up where the remainder is at least half the divisor: r >= mb - r.
    if (!r.empty() && compareMagnitudes(r, subtractMagnitudes(mb, r)) >= 0)
        q = addMagnitudes(q, Limbs{1});
    return ofMagnitude(std::move(q), negative);
}

// Rounds towards minus infinity: 7 / 2 gives 3, and -7 / 2 gives magnitude 3 with a remainder,
// raised to 4, so -4. An exact -6 / 2 stays -3. b must not be zero.
ExactInt ExactInt::flooredQuotient(const ExactInt &a, const ExactInt &b)
{
    const bool negative = a.isNegative() != b.isNegative();
    Limbs q;
    Limbs r;
    divideMagnitudes(a.magnitude(), b.magnitude(), q, r);
    if (negative && !r.empty())
        q = addMagnitudes(q, Limbs{1});
    return ofMagnitude(std::move(q), negative);
}

std::string ExactInt::magnitudeDigits() const
{
    if (!m_big) {
        char digits[48];
        const int count = writeSmall(m_small < 0 ? SmallUnsigned(-m_small) : SmallUnsigned(m_small), digits);
        return std::string(digits, size_t(count));
    }
    Limbs rest = m_big->limbs;
    std::string reversed;
    while (!rest.empty()) {
        std::uint32_t chunk = divideBySmall(rest, 1'000'000'000);
        // A chunk with more above it writes all nine digits, zeros included, while the topmost
        // stops at its last non-zero digit. 5000000007 would give the chunk 7 with eight zeros,
        // then 5 alone.
        for (int k = 0; k < 9 && (!rest.empty() || chunk != 0); ++k) {
            reversed.push_back(char('0' + chunk % 10));
            chunk /= 10;
        }
    }
    return std::string(reversed.rbegin(), reversed.rend());
}

// Only for a value in limbs, since it reads m_big directly.
std::optional<std::int64_t> ExactInt::toInt64Long() const
{
    // -2^63 fits 64 bits, though where they are inline it is held in limbs.
    const Limbs &limbs = m_big->limbs;
    if (m_big->negative
        && std::equal(limbs.begin(), limbs.end(), std::begin(Int64MinMagnitude), std::end(Int64MinMagnitude)))
        return INT64_MIN;
    return std::nullopt;
}

// The value divided by 10^places, so 12345 with 2 places is 123.45.
double ExactInt::toDouble(int places) const
{
    // Both operands exact, and one division rounds once.
    constexpr double Powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // Integers up to 2^53 and powers of ten up to 10^22 are exact as doubles; beyond either, the
    // division would start from a rounded operand.
    if (!m_big && places >= 0 && places <= 22 && m_small >= -(Small(1) << 53) && m_small <= (Small(1) << 53))
        return double(m_small) / Powers[places];
    // The digits and an exponent, which the C library reads to the nearest double.
    std::string text = isNegative() ? "-" : "";
    text += magnitudeDigits();
    text += 'e';
    text += std::to_string(-places);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Too large or too small for a double: which of them the number of digits tells.
        const bool large = qint64(magnitudeDigits().size()) - places > 1;
        // from_chars leaves value untouched on this error. 310 digits with no places are too
        // large, while one digit with 400 places gives 1 - 400 and is too small.
        value = large ? std::numeric_limits<double>::infinity() : 0.0;
        return isNegative() ? -value : value;
    }
    return value;
}

// Moves the column to ExactInt values in their order, and nothing moves it back. An empty m_exact
// is what tells the other methods that the values are still in m_small.
void ExactColumn::widen()
{
    // Keeps the room already reserved, with at least one place for the value that append adds
    // next.
    m_exact.reserve(std::max(m_small.capacity(), m_small.size() + 1));
    for (const std::int64_t v : m_small)
        m_exact.emplace_back(v);
    m_small = {};
}

void ExactColumn::append(const ExactInt &value)
{
    // Once m_exact holds a value, even small ones go there, since splitting them over both vectors
    // would lose their order.
    if (m_exact.empty()) {
        if (const std::optional<std::int64_t> small = value.toInt64()) {
            m_small.push_back(*small);
            return;
        }
        widen();
    }
    m_exact.push_back(value);
}

void ExactColumn::rescale(int places)
{
    if (places <= 0)
        return;
    // 10^18 is the largest power of ten that fits 64 bits.
    if (m_exact.empty() && places <= 18) {
        std::int64_t factor = 1;
        for (int k = 0; k < places; ++k)
            factor *= 10;
        // All values are checked before one is changed, so a column that does not fit is widened
        // with its old values. For factor 100 the bound is 92233720368547758 either way.
        bool fits = true;
        for (const std::int64_t v : m_small)
            fits = fits && v <= INT64_MAX / factor && v >= -(INT64_MAX / factor);
        if (fits) {
            for (std::int64_t &v : m_small)
                v *= factor;
            return;
        }
    }
    if (m_exact.empty())
        widen();
    const ExactInt factor = ExactInt::powerOfTen(places);
    for (ExactInt &v : m_exact)
        v = v * factor;
}
