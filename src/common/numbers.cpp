#include "common/numbers.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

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

// The conversions of the last locale asked for: QLocale hands out each symbol as a new string,
// and a volume table converts and formats tens of thousands of numbers in one go.
const LocaleNumbers &numbersOf(const QLocale &locale)
{
    thread_local LocaleNumbers cached{QLocale::c()};
    if (!(cached.locale() == locale))
        cached = LocaleNumbers(locale);
    return cached;
}

bool startsWithAt(QStringView t, qsizetype i, const QString &symbol, Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    return !symbol.isEmpty() && t.sliced(i).startsWith(symbol, cs);
}

// No blank, tab or other white space at either end: the usual volume text needs no trimming.
bool needsNoTrim(QStringView t)
{
    const auto inner = [](QChar c) { return c.unicode() > u' ' && c.unicode() < 0x7f; };
    return !t.isEmpty() && inner(t.front()) && inner(t.back());
}

// A single's value, taken to tenths as the "#.0" pattern shows it: the tenths as a whole number
// (exact half away from zero) where they fit in 64 bits, else the whole part alone.
struct Tenths
{
    bool negative = false;
    bool small = false;         // `tenths` holds the value; else `whole` holds its integer part
    std::uint64_t tenths = 0;
    char whole[64];             // digits of the integer part when not small
    int wholeDigits = 0;
};

Tenths tenthsOf(float value)
{
    // The single's exact value is mantissa * 2^exponent.
    Tenths t;
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    t.negative = (bits >> 31) != 0;
    const int field = int((bits >> 23) & 0xff);
    std::uint64_t mantissa = bits & 0x7fffff;
    int exponent = -149;
    if (field != 0) {
        mantissa |= 0x800000;
        exponent = field - 150;
    }
    if (exponent >= 0) {
        // A whole number, so its tenth is 0. Beyond 2^63 its digits come from a printout of
        // the exact value (double holds every single exactly).
        const char *end = exponent <= 39
            ? std::to_chars(t.whole, t.whole + sizeof t.whole, mantissa << exponent).ptr
            : std::to_chars(t.whole, t.whole + sizeof t.whole, std::fabs(double(value)), std::chars_format::fixed, 0).ptr;
        t.wholeDigits = int(end - t.whole);
        return t;
    }
    const int shift = -exponent;
    // A shift of 64 or more leaves a value below 2^-40, far below half a tenth.
    if (shift < 64) {
        const std::uint64_t scaled = mantissa * 10; // below 2^28
        t.tenths = scaled >> shift;
        const std::uint64_t rest = scaled - (t.tenths << shift);
        // An exact half goes away from zero.
        if (rest >= (std::uint64_t(1) << (shift - 1)))
            ++t.tenths;
    }
    t.small = true;
    return t;
}

// The plain form of a number, an optional minus, digits 0-9 and at most one decimal separator,
// read straight into the nearest single. False where the text has another form or lies beyond
// the single range: the locale's own reading decides those.
bool readPlain(QStringView t, QChar point, float &single)
{
    char c[48];
    if (point.isNull() || t.size() > qsizetype(sizeof c))
        return false;
    int n = 0;
    qsizetype i = 0;
    const bool negative = t.front() == u'-';
    if (negative) {
        c[n++] = '-';
        ++i;
    }
    std::uint64_t digits = 0; // all digits as one whole number, while it stays small
    int fractionDigits = 0;
    bool anyDigit = false;
    bool anyPoint = false;
    for (; i < t.size(); ++i) {
        const QChar ch = t[i];
        if (ch >= u'0' && ch <= u'9') {
            c[n++] = char(ch.unicode());
            anyDigit = true;
            if (digits < (std::uint64_t(1) << 40)) {
                digits = digits * 10 + (ch.unicode() - u'0');
                fractionDigits += anyPoint;
            } else {
                digits = std::numeric_limits<std::uint64_t>::max();
            }
        } else if (ch == point && !anyPoint) {
            c[n++] = '.';
            anyPoint = true;
        } else {
            return false;
        }
    }
    if (!anyDigit)
        return false;

    // A volume such as 12.2 is 122 / 10: both exact in single precision, so one division gives
    // the nearest single, many times faster than reading the text.
    static constexpr float powersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    if (digits <= (std::uint64_t(1) << 24) && fractionDigits <= 10) {
        const float magnitude = float(digits) / powersOfTen[fractionDigits];
        single = negative ? -magnitude : magnitude;
        return true;
    }
    const auto [end, error] = std::from_chars(c, c + n, single);
    return error == std::errc() && end == c + n;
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

std::optional<float> textToSingle(QStringView text, const QLocale &locale)
{
    return numbersOf(locale).textToSingle(text);
}

QString formatTenths(float value, const QLocale &locale)
{
    return numbersOf(locale).formatTenths(value);
}

LocaleNumbers::LocaleNumbers(const QLocale &locale)
    : m_locale(locale)
    , m_strict(locale)
    , m_decimalPoint(locale.decimalPoint())
    , m_negativeSign(locale.negativeSign())
    , m_positiveSign(locale.positiveSign())
    , m_exponential(locale.exponential())
    , m_zeroDigit(locale.zeroDigit().size() == 1 ? locale.zeroDigit().front().unicode() : u'0')
{
    // "1,234" must not silently read as 1234 where the comma groups thousands.
    m_strict.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    m_plainPoint = m_decimalPoint.size() == 1 && m_zeroDigit == u'0' ? m_decimalPoint.front() : QChar();
}

std::optional<float> LocaleNumbers::textToSingle(QStringView text) const
{
    // Blanks around the number are allowed: a value that a table shows with padding still reads.
    const QStringView trimmed = needsNoTrim(text) ? text : text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // The first volume row's literal: it must read under a locale whose decimal separator is a
    // comma as well, or no calculation could ever start.
    if (trimmed == u"0.0")
        return 0.0f;

    float single = 0.0f;
    if (readPlain(trimmed, m_plainPoint, single))
        return single;
    return readByLocale(trimmed);
}

std::optional<float> LocaleNumbers::readByLocale(QStringView trimmed) const
{
    bool ok = false;
    const double number = m_strict.toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;

    // The decimal value went to the nearest double and goes on to the nearest single. That
    // double rounding can only go wrong where the double lies exactly halfway between two
    // singles; only then is the text read again straight into a single.
    constexpr double maxSingle = std::numeric_limits<float>::max();
    constexpr double overflowHalf = 0x1.ffffffp127; // halfway from the largest single to 2^128
    const double magnitude = std::fabs(number);
    if (magnitude > overflowHalf)
        return std::nullopt;
    float single = 0.0f;
    bool halfway = magnitude == overflowHalf;
    if (!halfway) {
        if (magnitude > maxSingle)
            return number < 0 ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
        single = float(number);
        if (double(single) != number) {
            const float other = std::nextafter(single, number > single ? INFINITY : -INFINITY);
            halfway = (double(single) + double(other)) / 2.0 == number;
        }
    }
    if (halfway) {
        const std::string cForm = toCForm(trimmed);
        float exact = 0.0f;
        const auto [end, error] = std::from_chars(cForm.data(), cForm.data() + cForm.size(), exact);
        if (!cForm.empty() && end == cForm.data() + cForm.size()) {
            if (error == std::errc::result_out_of_range) {
                if (magnitude > 1.0)
                    return std::nullopt;
                exact = number < 0 ? -0.0f : 0.0f;
            }
            single = exact;
        } else if (magnitude == overflowHalf) {
            return std::nullopt; // an exact tie at the top rounds to even, which is beyond range
        }
    }
    return single;
}

// The C form ("-12.5e3") of a text that the locale has already accepted as a number; empty when
// it holds something this does not know.
std::string LocaleNumbers::toCForm(QStringView t) const
{
    std::string out;
    auto sign = [&](char c) {
        // from_chars takes no plus sign before the number, only in the exponent.
        if (c == '-' || (!out.empty() && out.back() == 'e'))
            out += c;
    };
    for (qsizetype i = 0; i < t.size();) {
        const QChar c = t[i];
        if (c.isDigit()) {
            out += char('0' + c.digitValue());
            ++i;
        } else if (startsWithAt(t, i, m_decimalPoint)) {
            out += '.';
            i += m_decimalPoint.size();
        } else if (startsWithAt(t, i, m_negativeSign)) {
            sign('-');
            i += m_negativeSign.size();
        } else if (startsWithAt(t, i, m_positiveSign)) {
            sign('+');
            i += m_positiveSign.size();
        } else if (c == u'-' || c == u'\u2212' || c == u'+') {
            sign(c == u'+' ? '+' : '-');
            ++i;
        } else if (startsWithAt(t, i, m_exponential, Qt::CaseInsensitive)) {
            out += 'e';
            i += m_exponential.size();
        } else if (c == u'e' || c == u'E') {
            out += 'e';
            ++i;
        } else {
            return {};
        }
    }
    return out;
}

QString LocaleNumbers::formatTenths(float value) const
{
    // Callers refuse a sum beyond the single range before they show it.
    if (!std::isfinite(value))
        return m_locale.toString(value);
    QString text(maxTenthsSize(), Qt::Uninitialized);
    text.truncate(write(value, text.data(), nullptr));
    return text;
}

QString LocaleNumbers::formatTenths(float value, std::optional<float> &shown) const
{
    if (!std::isfinite(value)) {
        QString text = m_locale.toString(value);
        shown = textToSingle(text);
        return text;
    }
    QString text(maxTenthsSize(), Qt::Uninitialized);
    text.truncate(write(value, text.data(), &shown));
    return text;
}

qsizetype LocaleNumbers::writeTenths(float value, QChar *out, std::optional<float> &shown) const
{
    if (!std::isfinite(value)) {
        const QString text = formatTenths(value, shown).left(maxTenthsSize());
        std::copy(text.begin(), text.end(), out);
        return text.size();
    }
    return write(value, out, &shown);
}

qsizetype LocaleNumbers::write(float value, QChar *out, std::optional<float> *shown) const
{
    Tenths t = tenthsOf(value);
    int tenth = 0;
    if (t.small) {
        if (t.tenths >= 10)
            t.wholeDigits = int(std::to_chars(t.whole, t.whole + sizeof t.whole, t.tenths / 10).ptr - t.whole);
        tenth = int(t.tenths % 10);
    }

    // A negative value that rounds to zero shows ".0", not "-.0". The minus is the plain one:
    // every locale reads it, while some cannot read their own two-character sign back.
    const bool minus = t.negative && (t.wholeDigits != 0 || tenth != 0);
    QChar *const begin = out;
    if (minus)
        *out++ = u'-';
    for (int d = 0; d < t.wholeDigits; ++d)
        *out++ = digit(t.whole[d] - '0');
    for (QChar c : m_decimalPoint)
        *out++ = c;
    *out++ = digit(tenth);
    const qsizetype size = out - begin;

    // What reading the text gives: the digits are those of the tenths, one of them after the
    // separator, so the reading is the tenths divided by ten, as readPlain divides them.
    if (!shown)
        return size;
    if (t.small && !m_plainPoint.isNull() && t.tenths <= (std::uint64_t(1) << 24)) {
        const float magnitude = float(t.tenths) / 10.0f;
        *shown = minus ? -magnitude : magnitude;
    } else {
        *shown = textToSingle(QStringView(begin, size));
    }
    return size;
}
