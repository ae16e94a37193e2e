#include "common/decimals.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

namespace {

char16_t singleZeroDigit(const QLocale &locale)
{
    const QString zero = locale.zeroDigit();
    return zero.size() == 1 ? zero.front().unicode() : u'0';
}

bool startsWith(const char16_t *p, const char16_t *end, const QString &symbol,
                Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    return !symbol.isEmpty() && QStringView(p, end).startsWith(symbol, cs);
}

} // namespace

DecimalReader::DecimalReader(const QLocale &locale)
    : m_decimalPoint(locale.decimalPoint())
    , m_negativeSign(locale.negativeSign())
    , m_positiveSign(locale.positiveSign())
    , m_exponential(locale.exponential())
    , m_zeroDigit(singleZeroDigit(locale))
{
    if (m_decimalPoint == QLatin1String("."))
        m_decimalPoint.clear(); // taken under every locale anyway
}

const char16_t *DecimalReader::sign(const char16_t *p, const char16_t *end, bool &negative) const
{
    if (p == end || digit(*p) >= 0 || *p == u'.')
        return p; // most numbers have none
    // The locale's signs first: some carry a direction mark before the plain character.
    if (startsWith(p, end, m_negativeSign)) {
        negative = true;
        return p + m_negativeSign.size();
    }
    if (startsWith(p, end, m_positiveSign))
        return p + m_positiveSign.size();
    if (*p == u'-' || *p == u'\u2212') {
        negative = true;
        return p + 1;
    }
    return *p == u'+' ? p + 1 : p;
}

const char16_t *DecimalReader::exponentMark(const char16_t *p, const char16_t *end) const
{
    if (startsWith(p, end, m_exponential, Qt::CaseInsensitive))
        return p + m_exponential.size();
    return *p == u'e' || *p == u'E' ? p + 1 : nullptr;
}

char16_t DecimalReader::groupMark(const char16_t *p, const char16_t *end) const
{
    const char16_t *const first = p;
    while (p != end && digit(*p) >= 0)
        ++p;
    if (p == first || p - first > 3 || p == end || (*p != u',' && *p != u'.'))
        return 0;
    const char16_t mark = *p;
    while (p != end && *p == mark) {
        ++p;
        for (int k = 0; k < 3; ++k, ++p) {
            if (p == end || digit(*p) < 0)
                return 0;
        }
    }
    // Only the other mark after the groups tells that they are groups: "1,204" could be either.
    return p != end && *p == (mark == u',' ? u'.' : u',') ? mark : 0;
}

bool DecimalReader::read(QStringView text, Decimal &number) const
{
    // A grouped number never reads as a plain one, so it is looked for only when that fails:
    // most numbers pay nothing for it.
    return read(text, number, false) || read(text, number, true);
}

bool DecimalReader::read(QStringView text, Decimal &number, bool grouped) const
{
    const auto inner = [](QChar c) { return c.unicode() > u' ' && c.unicode() < 0x7f; };
    const QStringView trimmed = !text.isEmpty() && inner(text.front()) && inner(text.back()) ? text : text.trimmed();
    const char16_t *p = trimmed.utf16();
    const char16_t *const end = p + trimmed.size();

    bool negative = false;
    p = sign(p, end, negative);
    // A grouped number has its own decimal point, the other mark.
    const char16_t group = grouped ? groupMark(p, end) : 0;
    if (grouped && group == 0)
        return false;
    const char16_t groupPoint = group == u',' ? u'.' : u',';

    // The digits as one whole number; the decimal separator only counts the digits after it.
    // Zeros after the last non-zero digit so far are held back, so that trailing zeros cost no
    // room, and a text of millions of digits is read in one pass without memory of its own.
    int count = 0;
    bool truncated = false;
    bool anyDigit = false;
    bool point = false;
    qint64 fractionDigits = 0;
    qint64 heldZeros = 0;
    qint64 dropped = 0;
    for (; p != end; ++p) {
        const int d = digit(*p);
        if (d < 0) {
            if (point)
                break;
            if (group != 0) {
                point = *p == groupPoint;
                if (*p == group || point)
                    continue;
                break;
            }
            if (*p == u'.') {
                point = true;
                continue;
            }
            if (startsWith(p, end, m_decimalPoint)) {
                point = true;
                p += m_decimalPoint.size() - 1;
                continue;
            }
            break;
        }
        anyDigit = true;
        fractionDigits += point;
        if (count == 0 && d == 0)
            continue; // a leading zero
        if (truncated) {
            ++dropped;
        } else if (d == 0) {
            ++heldZeros;
        } else if (count + heldZeros + 1 > Decimal::MaxDigits) {
            truncated = true;
            dropped = heldZeros + 1;
            heldZeros = 0;
        } else {
            for (; heldZeros > 0; --heldZeros)
                number.digits[count++] = 0;
            number.digits[count++] = char(d);
        }
    }
    if (!anyDigit)
        return false;

    qint64 exponent = 0;
    if (p != end) {
        p = exponentMark(p, end);
        if (!p)
            return false;
        bool negativeExponent = false;
        p = sign(p, end, negativeExponent);
        bool anyExponentDigit = false;
        for (; p != end; ++p) {
            const int d = digit(*p);
            if (d < 0)
                return false;
            anyExponentDigit = true;
            // Far beyond any range and any text's length, so that the sums below cannot overflow.
            exponent = std::min<qint64>(exponent * 10 + d, 1'000'000'000'000'000);
        }
        if (!anyExponentDigit)
            return false;
        if (negativeExponent)
            exponent = -exponent;
    }

    number.count = count;
    number.truncated = truncated;
    number.negative = negative && count > 0;
    number.exponent = count > 0 ? exponent - fractionDigits + heldZeros + dropped : 0;
    number.places = std::max<qint64>(fractionDigits - exponent, 0);
    return true;
}

std::optional<double> DecimalReader::toDouble(QStringView text) const
{
    Decimal number;
    if (!read(text, number))
        return std::nullopt;
    return nearestDouble(number);
}

std::optional<double> nearestDouble(const Decimal &number)
{
    if (number.isZero())
        return 0.0;
    // Up to 15 digits and a power of ten up to 22 are exact doubles, so one multiplication or
    // division rounds correctly; that covers what tables hold, many times faster than parsing.
    static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (!number.truncated && number.count <= 15 && number.exponent >= -22 && number.exponent <= 22) {
        std::int64_t digits = 0;
        for (int k = 0; k < number.count; ++k)
            digits = digits * 10 + number.digits[k];
        const double whole = double(digits);
        const double value = number.exponent < 0 ? whole / powers[-number.exponent] : whole * powers[number.exponent];
        return number.negative ? -value : value;
    }
    // The digits, and for digits that were dropped a 1 just below the first MaxDigits places: the
    // double rounds as it would with all of them, unless the number lies within those dropped
    // digits of a tie.
    char text[Decimal::MaxDigits + 32];
    char *out = text;
    for (int k = 0; k < number.count; ++k)
        *out++ = char('0' + number.digits[k]);
    qint64 exponent = number.exponent;
    if (number.truncated) {
        out = std::fill_n(out, Decimal::MaxDigits - number.count, '0');
        *out++ = '1';
        exponent = number.top() - (Decimal::MaxDigits + 1);
    }
    *out++ = 'e';
    out = std::to_chars(out, text + sizeof text, exponent).ptr;

    double value = 0;
    const auto [end, error] = std::from_chars(text, out, value);
    if (error == std::errc::result_out_of_range) {
        if (number.top() > 0)
            return std::nullopt;
        value = 0;
    } else if (error != std::errc() || end != out) {
        return std::nullopt;
    }
    if (value > std::numeric_limits<double>::max())
        return std::nullopt;
    return number.negative ? -value : value;
}

bool beyondSingleRange(std::string_view whole)
{
    return whole.size() > SingleOverflow.size() || (whole.size() == SingleOverflow.size() && whole >= SingleOverflow);
}

bool isVolume(const Decimal &number)
{
    if (number.isZero())
        return true;
    if (number.truncated || number.exponent < -MaxVolumeDecimalPlaces || number.top() > qint64(SingleOverflow.size()))
        return false;
    // The integer part's digits, zeros after the significant ones included.
    char whole[SingleOverflow.size()];
    const qint64 size = std::max<qint64>(number.top(), 0);
    for (qint64 k = 0; k < size; ++k)
        whole[k] = char('0' + (k < number.count ? number.digits[k] : 0));
    return !beyondSingleRange(std::string_view(whole, size_t(size)));
}

TenthsWriter::TenthsWriter(const QLocale &locale)
    : m_decimalPoint(locale.decimalPoint())
    , m_zeroDigit(singleZeroDigit(locale))
{
}

QString TenthsWriter::text(bool negative, std::string_view whole, int tenth) const
{
    // A negative value that rounds to zero shows ".0", not "-.0".
    const bool minus = negative && (!whole.empty() || tenth != 0);
    QString text(qsizetype(minus) + qsizetype(whole.size()) + m_decimalPoint.size() + 1, Qt::Uninitialized);
    QChar *out = text.data();
    if (minus)
        *out++ = u'-';
    for (const char c : whole)
        *out++ = QChar(char16_t(m_zeroDigit + (c - '0')));
    for (const QChar c : m_decimalPoint)
        *out++ = c;
    *out = QChar(char16_t(m_zeroDigit + tenth));
    return text;
}
