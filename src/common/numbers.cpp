#include "common/numbers.h"

#include <QVarLengthArray>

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

// A locale's number symbols, looked up once: QLocale hands out each as a new string, and a
// volume table converts and formats tens of thousands of numbers in one go.
struct LocaleSymbols
{
    explicit LocaleSymbols(const QLocale &l)
        : locale(l)
        , strict(l)
        , decimalPoint(l.decimalPoint())
        , negativeSign(l.negativeSign())
        , positiveSign(l.positiveSign())
        , exponential(l.exponential())
        , zeroDigit(l.zeroDigit().size() == 1 ? l.zeroDigit().front().unicode() : u'0')
    {
        // "1,234" must not silently read as 1234 where the comma groups thousands.
        strict.setNumberOptions(l.numberOptions() | QLocale::RejectGroupSeparator);
        plainPoint = decimalPoint.size() == 1 && zeroDigit == u'0' ? decimalPoint.front() : QChar();
    }

    QLocale locale;
    QLocale strict;
    QString decimalPoint;
    QString negativeSign;
    QString positiveSign;
    QString exponential;
    char16_t zeroDigit;
    QChar plainPoint; // the one-character decimal separator of a locale with digits 0-9, or null

    // The locale's own digits: beside its separators, the locale-aware conversion reads no others.
    QChar digit(int value) const
    {
        return QChar(char16_t(zeroDigit + value));
    }
};

const LocaleSymbols &symbolsOf(const QLocale &locale)
{
    thread_local LocaleSymbols cached{QLocale::c()};
    if (!(cached.locale == locale))
        cached = LocaleSymbols(locale);
    return cached;
}

bool startsWithAt(QStringView t, qsizetype i, const QString &symbol, Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    return !symbol.isEmpty() && t.sliced(i).startsWith(symbol, cs);
}

// The C form ("-12.5e3") of a text that the locale has already accepted as a number; empty when
// it holds something this does not know.
std::string toCForm(QStringView t, const LocaleSymbols &symbols)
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
        } else if (startsWithAt(t, i, symbols.decimalPoint)) {
            out += '.';
            i += symbols.decimalPoint.size();
        } else if (startsWithAt(t, i, symbols.negativeSign)) {
            sign('-');
            i += symbols.negativeSign.size();
        } else if (startsWithAt(t, i, symbols.positiveSign)) {
            sign('+');
            i += symbols.positiveSign.size();
        } else if (c == u'-' || c == u'\u2212' || c == u'+') {
            sign(c == u'+' ? '+' : '-');
            ++i;
        } else if (startsWithAt(t, i, symbols.exponential, Qt::CaseInsensitive)) {
            out += 'e';
            i += symbols.exponential.size();
        } else if (c == u'e' || c == u'E') {
            out += 'e';
            ++i;
        } else {
            return {};
        }
    }
    return out;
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
    // Blanks around the number are allowed: a value that a table shows with padding still reads.
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // The first volume row's literal: it must read under a locale whose decimal separator is a
    // comma as well, or no calculation could ever start.
    if (trimmed == u"0.0")
        return 0.0f;

    const LocaleSymbols &symbols = symbolsOf(locale);
    float single = 0.0f;
    if (readPlain(trimmed, symbols.plainPoint, single))
        return single;

    bool ok = false;
    const double number = symbols.strict.toDouble(trimmed, &ok);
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
        const std::string cForm = toCForm(trimmed, symbols);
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

QString formatTenths(float value, const QLocale &locale)
{
    // Callers refuse a sum beyond the single range before they show it.
    if (!std::isfinite(value))
        return locale.toString(value);

    // The single's exact value is mantissa * 2^exponent.
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    const bool negative = (bits >> 31) != 0;
    const int field = int((bits >> 23) & 0xff);
    std::uint64_t mantissa = bits & 0x7fffff;
    int exponent = -149;
    if (field != 0) {
        mantissa |= 0x800000;
        exponent = field - 150;
    }

    char whole[64]; // the integer part's digits, none when it is zero
    char *wholeEnd = whole;
    int tenth = 0;
    if (exponent >= 0) {
        // A whole number, so its tenth is 0. Beyond 2^63 its digits come from a printout of
        // the exact value (double holds every single exactly).
        if (exponent <= 39)
            wholeEnd = std::to_chars(whole, whole + sizeof whole, mantissa << exponent).ptr;
        else
            wholeEnd = std::to_chars(whole, whole + sizeof whole, std::fabs(double(value)), std::chars_format::fixed, 0).ptr;
    } else {
        const int shift = -exponent;
        std::uint64_t tenths = 0;
        // A shift of 64 or more leaves a value below 2^-40, far below half a tenth.
        if (shift < 64) {
            const std::uint64_t scaled = mantissa * 10; // below 2^28
            tenths = scaled >> shift;
            const std::uint64_t rest = scaled - (tenths << shift);
            // An exact half goes away from zero.
            if (rest >= (std::uint64_t(1) << (shift - 1)))
                ++tenths;
        }
        if (tenths >= 10)
            wholeEnd = std::to_chars(whole, whole + sizeof whole, tenths / 10).ptr;
        tenth = int(tenths % 10);
    }

    // Composed in place and copied into the string once: a volume table formats every row.
    const LocaleSymbols &symbols = symbolsOf(locale);
    QVarLengthArray<QChar, 80> text;
    // A negative value that rounds to zero shows ".0", not "-.0". The minus is the plain one:
    // every locale reads it, while some cannot read their own two-character sign back.
    if (negative && (wholeEnd != whole || tenth != 0))
        text.append(u'-');
    for (const char *digit = whole; digit != wholeEnd; ++digit)
        text.append(symbols.digit(*digit - '0'));
    text.append(symbols.decimalPoint.constData(), symbols.decimalPoint.size());
    text.append(symbols.digit(tenth));
    return QString(text.constData(), text.size());
}
