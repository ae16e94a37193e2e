#include "common/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Rounds to a whole number, an exact half to the even neighbour, independent of the
// floating-point rounding mode. nullopt for NaN or a result outside [low, high].
std::optional<double> roundHalfEven(double value, double low, double high)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double magnitude = std::fabs(value);
    double whole = std::floor(magnitude);
    const double fraction = magnitude - whole; // exact: whole <= magnitude < 2 * whole, or whole is 0
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    whole = std::copysign(whole, value);
    if (whole < low || whole > high)
        return std::nullopt;
    return whole;
}

// The digits of a leading number: the value is 0.<digits> * 10^pointExponent. Only the first
// significant digits are kept, plus a 1 that stands for any non-zero digit after them: that
// rounds as all of them would, and a pasted text of millions of digits costs no memory.
struct Mantissa
{
    static constexpr int keptDigits = 800;
    char digits[keptDigits + 32]; // the kept digits, the 1, then "e" and the scale
    int count = 0;
    qint64 pointExponent = 0;
    bool anyDigit = false;
    bool droppedNonZero = false;
};

// Takes the digits and blanks from p on into the mantissa and returns where they end. One
// tight loop on locals, because a huge pasted text must still be read in a moment.
const char16_t *takeDigits(const char16_t *p, const char16_t *end, bool fraction, Mantissa &m)
{
    int count = m.count;
    qint64 pointExponent = m.pointExponent;
    bool anyDigit = false;
    bool droppedNonZero = m.droppedNonZero;
    for (; p != end; ++p) {
        const char16_t c = *p;
        if (c == u' ' || c == u'\t')
            continue;
        if (c < u'0' || c > u'9')
            break;
        anyDigit = true;
        if (count == 0 && c == u'0') {
            if (fraction)
                --pointExponent;
        } else {
            if (!fraction)
                ++pointExponent;
            if (count < Mantissa::keptDigits)
                m.digits[count++] = char(c);
            else if (c != u'0')
                droppedNonZero = true;
        }
    }
    m.count = count;
    m.pointExponent = pointExponent;
    m.anyDigit = m.anyDigit || anyDigit;
    m.droppedNonZero = droppedNonZero;
    return p;
}

} // namespace

double leadingNumber(QStringView text)
{
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    auto skipBlanks = [&] {
        while (p != end && (*p == u' ' || *p == u'\t'))
            ++p;
    };

    Mantissa mantissa;

    skipBlanks();
    bool negative = false;
    if (p != end && (*p == u'+' || *p == u'-')) {
        negative = *p == u'-';
        ++p;
    }
    p = takeDigits(p, end, false, mantissa);
    skipBlanks();
    if (p != end && *p == u'.')
        p = takeDigits(p + 1, end, true, mantissa);
    if (!mantissa.anyDigit)
        return 0.0;

    // The exponent: E or D (the classic double-precision marker), an optional sign and digits.
    // A marker without digits is not part of the number.
    skipBlanks();
    qint64 exponent = 0;
    if (p != end && (*p == u'e' || *p == u'E' || *p == u'd' || *p == u'D')) {
        ++p;
        skipBlanks();
        const bool negativeExponent = p != end && *p == u'-';
        if (p != end && (*p == u'+' || *p == u'-'))
            ++p;
        for (; p != end; ++p) {
            const char16_t c = *p;
            if (c == u' ' || c == u'\t')
                continue;
            if (c < u'0' || c > u'9')
                break;
            exponent = std::min<qint64>(exponent * 10 + (c - u'0'), 1'000'000'000);
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    if (mantissa.count == 0)
        return 0.0;

    char *digits = mantissa.digits;
    int count = mantissa.count;
    if (mantissa.droppedNonZero)
        digits[count++] = '1';
    // Clamped far beyond the double range either way, which keeps the exponent's text short.
    const qint64 power = mantissa.pointExponent + exponent;
    const qint64 scale = std::clamp<qint64>(power - count, -100'000, 100'000);
    digits[count++] = 'e';
    char *const last = std::to_chars(digits + count, digits + sizeof mantissa.digits, scale).ptr;

    double value = 0.0;
    if (std::from_chars(digits, last, value).ec == std::errc::result_out_of_range)
        value = power > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
}

std::optional<qint16> roundToInt16(double value)
{
    const auto whole = roundHalfEven(value, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
    if (!whole)
        return std::nullopt;
    return qint16(*whole);
}

std::optional<qint32> roundToInt32(double value)
{
    const auto whole = roundHalfEven(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    if (!whole)
        return std::nullopt;
    return qint32(*whole);
}
