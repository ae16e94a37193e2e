#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

#include <optional>
#include <string_view>

// A number exactly as a text writes it: its digits times a power of ten, no rounding.
struct Decimal
{
    // Room for every number that anything reads exactly; a longer run of significant digits keeps
    // its first MaxDigits and notes that more followed.
    static constexpr int MaxDigits = 160;

    bool negative = false;  // never for zero
    int count = 0;          // significant digits, without leading or trailing zeros; 0 for zero
    qint64 exponent = 0;    // the power of ten of the last kept digit
    bool truncated = false; // a non-zero digit followed, more than MaxDigits places after the first
    qint64 places = 0;      // the decimal places the text writes: 2 for "0.50", 3 for "1e-3"
    char digits[MaxDigits]; // 0 to 9, the most significant first

    bool isZero() const { return count == 0; }
    // One more than the power of ten of the first digit: 3 for 123.4, -1 for 0.05.
    qint64 top() const { return exponent + count; }
};

// Reads the numbers of report and table texts exactly. A number is written with an optional
// sign, digits with at most one decimal separator, and an optional exponent ("1e3", "2.5E-2");
// blanks may stand around it. The decimal separator is "." under every locale, since reports
// are written that way whatever the user's settings, or the locale's own separator. A grouped
// number reads under every locale where both marks make the grouping plain: one to three digits,
// groups of a mark and three digits, then the other mark as the decimal point ("1,204.780",
// "3,002,417.5", "1.204,780"). A text that could be either is never read as a grouped number:
// "1,234" must not silently become 1234 or 1.234. Digits may be ASCII or the locale's own, signs
// the plain ones or the locale's.
class DecimalReader
{
public:
    explicit DecimalReader(const QLocale &locale);

    // False when the text is not one number as a whole.
    bool read(QStringView text, Decimal &number) const;
    // The nearest double of the number; nullopt when there is none or it lies beyond the double
    // range.
    std::optional<double> toDouble(QStringView text) const;

private:
    bool read(QStringView text, Decimal &number, bool grouped) const;
    const char16_t *sign(const char16_t *p, const char16_t *end, bool &negative) const;
    const char16_t *exponentMark(const char16_t *p, const char16_t *end) const;
    // The group mark, "," or ".", of a grouped number starting at p; 0 when it is none.
    char16_t groupMark(const char16_t *p, const char16_t *end) const;
    int digit(char16_t c) const
    {
        if (c >= u'0' && c <= u'9')
            return c - u'0';
        const unsigned value = unsigned(c) - m_zeroDigit;
        return m_zeroDigit != u'0' && value < 10 ? int(value) : -1;
    }

    QString m_decimalPoint;
    QString m_negativeSign;
    QString m_positiveSign;
    QString m_exponential;
    char16_t m_zeroDigit; // the locale's zero, when it is one UTF-16 unit; else '0'
};

// The nearest double of a number; nullopt beyond the double range.
std::optional<double> nearestDouble(const Decimal &number);

// -1, 0 or 1 as `a` is less than, equal to or greater than `b`, exactly.
int compareDecimals(const Decimal &a, const Decimal &b);

// |a - b| with `point` as its decimal separator: to the digit with at least `decimals` places
// where that takes at most 30 digits, else to six significant digits as "%g" writes a number.
// Worked out from the digits, since numbers of many digits differ where no double holds a digit.
QString decimalDistance(const Decimal &a, const Decimal &b, qint64 decimals, const QString &point);

// What Calculate takes as a volume: a number within the single range with no non-zero digit
// beyond the 100th decimal place. No report comes near either bound, and within them every total
// is the exact sum, never a rounded one.
inline constexpr int MaxVolumeDecimalPlaces = 100;
// 2^128 - 2^103, halfway from the largest single to the next power of two: a value of this size
// or more lies beyond the single range, for a volume as for a total.
inline constexpr std::string_view SingleOverflow = "340282356779733661637539395458142568448";
// Whether a value lies beyond the single range, told by its integer part: ASCII digits without
// leading zeros.
bool beyondSingleRange(std::string_view whole);
bool isVolume(const Decimal &number);

// The "#.0" pattern of a number that is already taken to tenths: the integer part without
// leading zeros (nothing when it is zero), the locale's decimal separator, the tenth, no
// grouping. The minus is the plain one, which every locale reads back, and a value shown as
// zero has none. Digits are the locale's own.
class TenthsWriter
{
public:
    explicit TenthsWriter(const QLocale &locale);

    // whole: the ASCII digits of the integer part, empty for zero; tenth: 0 to 9.
    QString text(bool negative, std::string_view whole, int tenth) const;

private:
    QString m_decimalPoint;
    char16_t m_zeroDigit;
};
