#pragma once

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
