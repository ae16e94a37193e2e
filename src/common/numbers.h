#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

#include <optional>
#include <string>

// The leading-number reader: the longest numeric prefix of a text as a double, "." as the
// decimal point, blanks ignored also inside the number ("4 5" reads 45). A text without a
// leading number gives 0.
double leadingNumber(QStringView text);

// Rounding to the nearest whole number, an exact half to the even neighbour (2.5 -> 2,
// 3.5 -> 4). nullopt when the result lies outside the target's range (overflow), or for NaN.
std::optional<qint16> roundToInt16(double value);
std::optional<qint32> roundToInt32(double value);

// The locale-aware conversion of a whole text to single precision. nullopt for an empty text,
// a text that is not a number as a whole, or a value beyond the single range.
std::optional<float> textToSingle(QStringView text, const QLocale &locale);

// The "#.0" pattern: the integer part without leading zeros (nothing when it is zero), the
// locale's decimal separator, exactly one decimal digit, a minus sign for negative values, no
// grouping. 12.2 -> "12.2", 0.6 -> ".6", 0 -> ".0", -0.5 -> "-.5".
QString formatTenths(float value, const QLocale &locale);

// textToSingle and formatTenths for many numbers under one locale, as a volume table needs
// them: the locale's symbols are looked up once, and plain decimal texts are read and written
// without asking the locale. The results are exactly those of the two functions above.
class LocaleNumbers
{
public:
    explicit LocaleNumbers(const QLocale &locale);

    const QLocale &locale() const { return m_locale; }

    std::optional<float> textToSingle(QStringView text) const;
    QString formatTenths(float value) const;
    // formatTenths(value), and in `shown` what textToSingle reads from that text: for a plain
    // text it comes from the tenths themselves, without reading the text again.
    QString formatTenths(float value, std::optional<float> &shown) const;
    // The same written to `out`, which has room for maxTenthsSize() characters; returns how many
    // it wrote.
    qsizetype writeTenths(float value, QChar *out, std::optional<float> &shown) const;
    qsizetype maxTenthsSize() const { return 1 + 40 + m_decimalPoint.size() + 1; }

private:
    qsizetype write(float value, QChar *out, std::optional<float> *shown) const;
    std::optional<float> readByLocale(QStringView trimmed) const;
    std::string toCForm(QStringView text) const;
    QChar digit(int value) const { return QChar(char16_t(m_zeroDigit + value)); }

    QLocale m_locale;
    QLocale m_strict; // the locale refusing group separators
    QString m_decimalPoint;
    QString m_negativeSign;
    QString m_positiveSign;
    QString m_exponential;
    char16_t m_zeroDigit;
    QChar m_plainPoint; // the one-character decimal separator of a locale with digits 0-9, or null
};
