#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

#include <optional>
#include <string_view>

// A number exactly as a text writes it: its digits times a power of ten, no rounding.
//
// Every number that DecimalReader reads is small in scale: `exponent`, `places` and `top()` are
// each at most the text's length + MaxExponent + MaxDigits in size (no text comes near 2^40), so
// plain 64-bit sums and differences of a few of them never overflow, and a short text never
// carries more places than MaxExponent + its length.
struct Decimal
{
    // Room for every number that anything reads exactly; a longer run of significant digits keeps
    // its first MaxDigits and notes that more followed.
    static constexpr int MaxDigits = 160;
    // The largest exponent a text may write ("1e-9999"); beyond it a text is no number. Far
    // beyond every range Tarvel reads (a single ends near 1e38, a double near 1e308), and small
    // enough that a few characters cannot ask for a million places.
    static constexpr int MaxExponent = 9999;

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

// Which character a report writes as its decimal point.
enum class DecimalMark {
    Locale, // the locale's own separator, and "." as under every locale
    Point,  // "." alone, as the C locale reads: "," is never a decimal point
    Comma,  // ",", and "." still, as under every locale
};

// "decimal comma", "decimal point"; empty for Locale, which names no mark of its own.
QString decimalMarkName(DecimalMark mark);
// Whether "," is a decimal point under `mark`: always for Comma, never for Point, and for Locale
// where it is the locale's separator.
bool commaIsDecimalPoint(DecimalMark mark, const QLocale &locale);
// Whether `mark` reads otherwise than `locale` writes: Comma where the locale's separator is not
// ",", Point where it is not "."; never Locale.
bool differsFromLocale(DecimalMark mark, const QLocale &locale);

// The mark that a report's own depth and volume texts settle, noted one field at a time in a
// single cheap pass. A field settles the mark that it plainly writes as its decimal point: the
// last mark of a number with both ("1,204.780" point, "1.204,780" comma), a mark after thousands
// grouped by blanks ("1 112,140" comma), or a single mark followed by other than three digits
// ("158,22" comma, "12.5" point). "1,234" and "1.234" could be either and settle nothing, nor
// does a text with other characters than a number's.
class DecimalMarkFinder
{
public:
    void note(QStringView field);
    // Comma or Point as the fields settle it; Locale where none does, and where some fields
    // settle the one and others the other, since then the report itself does not say.
    DecimalMark mark() const;
    // What the fields noted so far settle: a finder that has seen both settles nothing, whatever
    // follows.
    bool settledComma() const { return m_comma; }
    bool settledPoint() const { return m_point; }

private:
    bool m_comma = false;
    bool m_point = false;
};

// The same over fields handed out by `eachField(note)`, which calls note(field) for each.
template<typename EachField>
DecimalMark settledMark(EachField eachField)
{
    DecimalMarkFinder finder;
    eachField([&](QStringView field) { finder.note(field); });
    return finder.mark();
}

// Reads the numbers of report and table texts exactly. A number is written with an optional
// sign, digits with at most one decimal separator, and an optional exponent ("1e3", "2.5E-2")
// of at most Decimal::MaxExponent; blanks may stand around it. The decimal separator is "."
// under every mark, since reports are written that way whatever the user's settings, and "," as
// the mark allows (the locale's own separator for Locale). A grouped number reads under every
// mark where the marks make the grouping plain: one to three digits, then groups of exactly three
// digits after a mark, then the decimal part:
// - groups after "," or "." need the other mark as the decimal point ("1,204.780",
//   "3,002,417.5", "1.204,780"): "1,234" must not silently become 1234 or 1.234;
// - groups after a no-break space (U+00A0) or a narrow no-break space (U+202F), which never part
//   columns, need no decimal part ("1 112" with U+00A0 is 1112);
// - groups after single plain blanks only with a decimal part ("1 112,14"), since "1 112" alone
//   may be two numbers.
// One number groups with one mark alone. Digits may be ASCII or the locale's own, signs the plain
// ones or the locale's.
class DecimalReader
{
public:
    explicit DecimalReader(const QLocale &locale, DecimalMark mark = DecimalMark::Locale);

    // False when the text is not one number as a whole.
    bool read(QStringView text, Decimal &number) const;
    // The nearest double of the number; nullopt when there is none or it lies beyond the double
    // range.
    std::optional<double> toDouble(QStringView text) const;

private:
    bool read(QStringView text, Decimal &number, bool grouped) const;
    // Whether a number's text may start with c: a digit, a sign or a decimal separator.
    bool mayStartNumber(char16_t c) const;
    const char16_t *sign(const char16_t *p, const char16_t *end, bool &negative) const;
    const char16_t *exponentMark(const char16_t *p, const char16_t *end) const;
    // The decimal separator at p, and the character after it; nullptr when there is none.
    const char16_t *decimalPoint(const char16_t *p, const char16_t *end) const;
    // The group mark of a grouped number starting at p: ",", ".", or one of the blanks; 0 when it
    // is none.
    char16_t groupMark(const char16_t *p, const char16_t *end) const;
    int digit(char16_t c) const
    {
        if (c >= u'0' && c <= u'9')
            return c - u'0';
        const unsigned value = unsigned(c) - m_zeroDigit;
        return m_zeroDigit != u'0' && value < 10 ? int(value) : -1;
    }

    QString m_decimalPoint; // besides "."; empty for none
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
