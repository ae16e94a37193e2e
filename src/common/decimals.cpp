#include "common/decimals.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <vector>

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

int compareSigned(const Decimal &a, const Decimal &b)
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

QString separatorOf(const QLocale &locale, DecimalMark mark)
{
    switch (mark) {
    case DecimalMark::Locale:
        return locale.decimalPoint();
    case DecimalMark::Point:
        return {};
    case DecimalMark::Comma:
        return QStringLiteral(",");
    }
    return {};
}

constexpr char16_t NoBreakSpace = u'\u00a0';
constexpr char16_t NarrowNoBreakSpace = u'\u202f';

bool isBlankGroupMark(char16_t c)
{
    return c == u' ' || c == NoBreakSpace || c == NarrowNoBreakSpace;
}

} // namespace

DecimalReader::DecimalReader(const QLocale &locale, DecimalMark mark)
    : m_decimalPoint(separatorOf(locale, mark))
    , m_negativeSign(locale.negativeSign())
    , m_positiveSign(locale.positiveSign())
    , m_exponential(locale.exponential())
    , m_zeroDigit(singleZeroDigit(locale))
{
    if (m_decimalPoint == QLatin1String("."))
        m_decimalPoint.clear(); // taken under every mark anyway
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

const char16_t *DecimalReader::decimalPoint(const char16_t *p, const char16_t *end) const
{
    if (p == end)
        return nullptr;
    if (*p == u'.')
        return p + 1;
    return startsWith(p, end, m_decimalPoint) ? p + m_decimalPoint.size() : nullptr;
}

char16_t DecimalReader::groupMark(const char16_t *p, const char16_t *end) const
{
    const char16_t *const first = p;
    while (p != end && digit(*p) >= 0)
        ++p;
    if (p == first || p - first > 3 || p == end || (*p != u',' && *p != u'.' && !isBlankGroupMark(*p)))
        return 0;
    const char16_t mark = *p;
    while (p != end && *p == mark) {
        ++p;
        for (int k = 0; k < 3; ++k, ++p) {
            if (p == end || digit(*p) < 0)
                return 0;
        }
    }
    if (mark == u',' || mark == u'.') {
        // Only the other mark after the groups tells that they are groups: "1,204" could be
        // either.
        return p != end && *p == (mark == u',' ? u'.' : u',') ? mark : 0;
    }
    if (p != end && digit(*p) >= 0)
        return 0; // a last group of more than three digits
    if (mark != u' ')
        return mark;
    // A plain blank also parts columns: only a decimal part tells that "1 112,14" is one number.
    const char16_t *const fraction = decimalPoint(p, end);
    return fraction && fraction != end && digit(*fraction) >= 0 ? mark : 0;
}

bool DecimalReader::mayStartNumber(char16_t c) const
{
    if (digit(c) >= 0 || c == u'.' || c == u'-' || c == u'\u2212' || c == u'+')
        return true;
    for (const QString *symbol : {&m_negativeSign, &m_positiveSign, &m_decimalPoint}) {
        if (!symbol->isEmpty() && symbol->front() == c)
            return true;
    }
    return false;
}

bool DecimalReader::read(QStringView text, Decimal &number) const
{
    // Texts that are no number usually say so at their first character, such as the ">" of a
    // depth that a column end joined to the one before it: both readings would only fail later.
    const auto first = std::find_if_not(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
    if (first == text.end() || !mayStartNumber(first->unicode()))
        return false;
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
    // Groups after "," or "." have their own decimal point, the other mark; groups after a blank
    // take the decimal separators of the mark.
    const char16_t group = grouped ? groupMark(p, end) : 0;
    if (grouped && group == 0)
        return false;
    const bool markGroups = group == u',' || group == u'.';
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
        // A run of ASCII digits, as nearly every number writes, is taken at once where it fits.
        if (*p >= u'0' && *p <= u'9') {
            const char16_t *const runEnd = std::find_if(p, end, [](char16_t c) { return c < u'0' || c > u'9'; });
            const char16_t *first = p;
            if (count == 0)
                first = std::find_if(p, runEnd, [](char16_t c) { return c != u'0'; }); // leading zeros
            const char16_t *last = runEnd; // after the run's last digit that is not a zero
            while (last != first && last[-1] == u'0')
                --last;
            if (truncated || first == last || count + heldZeros + (last - first) <= Decimal::MaxDigits) {
                anyDigit = true;
                fractionDigits += point ? runEnd - p : 0;
                if (truncated) {
                    dropped += runEnd - first;
                } else if (first == last) {
                    heldZeros += runEnd - first;
                } else {
                    for (; heldZeros > 0; --heldZeros)
                        number.digits[count++] = 0;
                    for (const char16_t *q = first; q != last; ++q)
                        number.digits[count++] = char(*q - u'0');
                    heldZeros = runEnd - last;
                }
                p = runEnd - 1;
                continue;
            }
        }
        const int d = digit(*p);
        if (d < 0) {
            if (point)
                break;
            if (group != 0 && *p == group)
                continue; // groupMark has checked every group before the decimal part
            if (markGroups) {
                if (*p != groupPoint)
                    break;
                point = true;
                continue;
            }
            if (const char16_t *after = decimalPoint(p, end)) {
                point = true;
                p = after - 1;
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
            exponent = exponent * 10 + d;
            // Stops at once, so the product above stays small whatever digits follow.
            if (exponent > Decimal::MaxExponent)
                return false;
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

int compareDecimals(const Decimal &a, const Decimal &b)
{
    return compareSigned(a, b);
}

QString decimalDistance(const Decimal &a, const Decimal &b, qint64 decimals, const QString &point)
{
    if (const std::optional<QString> exact = exactDistance(a, b, decimals, point))
        return *exact;
    return roundedDistance(a, b, point);
}

QString decimalMarkName(DecimalMark mark)
{
    switch (mark) {
    case DecimalMark::Locale:
        return {};
    case DecimalMark::Point:
        return QStringLiteral("decimal point");
    case DecimalMark::Comma:
        return QStringLiteral("decimal comma");
    }
    return {};
}

bool commaIsDecimalPoint(DecimalMark mark, const QLocale &locale)
{
    return mark == DecimalMark::Comma || (mark == DecimalMark::Locale && locale.decimalPoint() == QLatin1String(","));
}

bool differsFromLocale(DecimalMark mark, const QLocale &locale)
{
    switch (mark) {
    case DecimalMark::Locale:
        return false;
    case DecimalMark::Point:
        return locale.decimalPoint() != QLatin1String(".");
    case DecimalMark::Comma:
        return locale.decimalPoint() != QLatin1String(",");
    }
    return false;
}

void DecimalMarkFinder::note(QStringView field)
{
    int commas = 0;
    int points = 0;
    char16_t last = 0;       // the last mark
    int digitsAfterLast = 0; // the digits right after it
    bool afterLast = false;
    bool blankGroups = false; // a blank between digits before the first mark
    bool anyDigit = false;
    char16_t previous = 0;
    for (const QChar character : field) {
        const char16_t c = character.unicode();
        const bool digit = c >= u'0' && c <= u'9';
        if (digit) {
            digitsAfterLast += afterLast;
            blankGroups = blankGroups || (last == 0 && anyDigit && isBlankGroupMark(previous));
            anyDigit = true;
        } else if (c == u',' || c == u'.') {
            ++(c == u',' ? commas : points);
            last = c;
            digitsAfterLast = 0;
        } else if (!isBlankGroupMark(c) && c != u'\t' && c != u'-' && c != u'+' && c != u'\u2212' && c != u'e'
                   && c != u'E') {
            return; // not a number's text: a word or a unit says nothing of the mark
        }
        afterLast = digit ? afterLast : c == last;
        previous = c;
    }
    if (digitsAfterLast == 0)
        return;
    // A decimal part after groups of the other mark or of blanks; or one mark that no group of
    // three digits follows.
    if ((commas > 0 && points > 0) || (commas + points == 1 && (digitsAfterLast != 3 || blankGroups)))
        (last == u',' ? m_comma : m_point) = true;
}

DecimalMark DecimalMarkFinder::mark() const
{
    if (m_comma == m_point)
        return DecimalMark::Locale;
    return m_comma ? DecimalMark::Comma : DecimalMark::Point;
}
