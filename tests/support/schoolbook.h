#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

// Whole numbers of any size as decimal digit strings, with the arithmetic of the schoolroom: a
// plain, slow reference for the exact arithmetic, sharing nothing with its limbs. The tests and
// the fuzz targets check ExactInt, the sums and the answers against it.
namespace Schoolbook {

struct Number
{
    bool negative = false;    // never for zero
    std::string digits = "0"; // the most significant first, no leading zero

    bool isZero() const { return digits == "0"; }
};

inline std::string stripped(std::string digits)
{
    const size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? std::string("0") : digits.substr(first);
}

inline Number number(bool negative, std::string digits)
{
    digits = stripped(std::move(digits));
    return Number{negative && digits != "0", digits};
}

// "-123", "45".
inline Number parsed(std::string_view text)
{
    const bool negative = !text.empty() && text.front() == '-';
    return number(negative, std::string(text.substr(negative ? 1 : 0)));
}

inline std::string text(const Number &value)
{
    return (value.negative ? "-" : "") + value.digits;
}

inline int compareMagnitudes(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a < b ? -1 : a > b ? 1 : 0;
}

inline std::string addMagnitudes(const std::string &a, const std::string &b)
{
    std::string sum;
    int carry = 0;
    for (size_t k = 0; k < std::max(a.size(), b.size()) || carry != 0; ++k) {
        const int d = carry + (k < a.size() ? a[a.size() - 1 - k] - '0' : 0)
                      + (k < b.size() ? b[b.size() - 1 - k] - '0' : 0);
        sum.push_back(char('0' + d % 10));
        carry = d / 10;
    }
    std::reverse(sum.begin(), sum.end());
    return stripped(sum);
}

// a - b, for a >= b.
inline std::string subtractMagnitudes(const std::string &a, const std::string &b)
{
    std::string difference = a;
    int borrow = 0;
    for (size_t k = 0; k < a.size(); ++k) {
        const int d = (a[a.size() - 1 - k] - '0') - borrow - (k < b.size() ? b[b.size() - 1 - k] - '0' : 0);
        borrow = d < 0;
        difference[a.size() - 1 - k] = char('0' + d + 10 * borrow);
    }
    return stripped(difference);
}

inline std::string multiplyMagnitudes(const std::string &a, const std::string &b)
{
    std::vector<long long> columns(a.size() + b.size(), 0);
    for (size_t i = 0; i < a.size(); ++i) {
        for (size_t j = 0; j < b.size(); ++j)
            columns[i + j + 1] += (a[i] - '0') * (b[j] - '0');
    }
    for (size_t k = columns.size(); k-- > 1;) {
        columns[k - 1] += columns[k] / 10;
        columns[k] %= 10;
    }
    std::string product;
    for (const long long d : columns)
        product += char('0' + d);
    return stripped(product);
}

// Long division a digit at a time, each digit found by taking b away until the rest is below it.
inline void divideMagnitudes(const std::string &a, const std::string &b, std::string &quotient, std::string &rest)
{
    quotient.clear();
    rest = "0";
    for (const char c : a) {
        rest = stripped(rest + c);
        int digit = 0;
        while (compareMagnitudes(rest, b) >= 0) {
            rest = subtractMagnitudes(rest, b);
            ++digit;
        }
        quotient += char('0' + digit);
    }
    quotient = stripped(quotient);
}

inline Number operator-(const Number &a)
{
    return number(!a.negative, a.digits);
}

inline Number operator+(const Number &a, const Number &b)
{
    if (a.negative == b.negative)
        return number(a.negative, addMagnitudes(a.digits, b.digits));
    return compareMagnitudes(a.digits, b.digits) >= 0 ? number(a.negative, subtractMagnitudes(a.digits, b.digits))
                                                      : number(b.negative, subtractMagnitudes(b.digits, a.digits));
}

inline Number operator-(const Number &a, const Number &b)
{
    return a + -b;
}

inline Number operator*(const Number &a, const Number &b)
{
    return number(a.negative != b.negative, multiplyMagnitudes(a.digits, b.digits));
}

inline int compare(const Number &a, const Number &b)
{
    if (a.negative != b.negative)
        return a.negative ? -1 : 1;
    const int magnitudes = compareMagnitudes(a.digits, b.digits);
    return a.negative ? -magnitudes : magnitudes;
}

// a / b to the nearest whole number, an exact half away from zero; b is not zero.
inline Number rounded(const Number &a, const Number &b)
{
    std::string quotient;
    std::string rest;
    divideMagnitudes(a.digits, b.digits, quotient, rest);
    if (compareMagnitudes(addMagnitudes(rest, rest), b.digits) >= 0)
        quotient = addMagnitudes(quotient, "1");
    return number(a.negative != b.negative, quotient);
}

// a / b toward minus infinity; b is not zero.
inline Number floored(const Number &a, const Number &b)
{
    std::string quotient;
    std::string rest;
    divideMagnitudes(a.digits, b.digits, quotient, rest);
    if (a.negative != b.negative && rest != "0")
        quotient = addMagnitudes(quotient, "1");
    return number(a.negative != b.negative, quotient);
}

// a x 10^places, places >= 0.
inline Number shifted(const Number &a, long long places)
{
    return a.isZero() ? a : number(a.negative, a.digits + std::string(size_t(places), '0'));
}

inline Number powerOfTwo(int n)
{
    Number power = parsed("1");
    for (int k = 0; k < n; ++k)
        power = power + power;
    return power;
}

} // namespace Schoolbook
