#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

#include <optional>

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
