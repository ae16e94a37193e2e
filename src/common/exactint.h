#pragma once

#include <QtGlobal>

#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Where the compiler has 128-bit integers, the usual exact values are held in them; a compiler
// without them (MSVC), and a build that is told to behave as one (TARVEL_NO_INT128), holds 64
// bits inline and takes the longer form sooner. Both give the same numbers.
#if defined(__SIZEOF_INT128__) && !defined(TARVEL_NO_INT128)
#define TARVEL_HAS_INT128 1
#else
#define TARVEL_HAS_INT128 0
#endif

// 10^0 to 10^18, the powers of ten that 64 bits hold.
inline constexpr std::int64_t PowersOfTen[] = {1,
                                               10,
                                               100,
                                               1000,
                                               10000,
                                               100000,
                                               1000000,
                                               10000000,
                                               100000000,
                                               1000000000,
                                               10000000000,
                                               100000000000,
                                               1000000000000,
                                               10000000000000,
                                               100000000000000,
                                               1000000000000000,
                                               10000000000000000,
                                               100000000000000000,
                                               1000000000000000000};

// An exact whole number of any size, for the sums and the answers that must never round: the
// usual values inline, larger ones as limbs of 32 bits. Every operation gives the exact result;
// only the division says how it rounds. A plain value, cheap to copy.
class ExactInt
{
public:
#if TARVEL_HAS_INT128
    __extension__ typedef __int128 Small;
    __extension__ typedef unsigned __int128 SmallUnsigned;
#else
    using Small = std::int64_t;
    using SmallUnsigned = std::uint64_t;
#endif
    // Every inline value lies within -SmallMax..SmallMax, so that negating one never overflows.
    static constexpr Small SmallMax = Small(~SmallUnsigned(0) >> 1);

    ExactInt() = default;
    ExactInt(std::int64_t value)
        : m_small(value)
    {
#if !TARVEL_HAS_INT128
        // Every inline value must have an inline magnitude; -2^63 has none in 64 bits.
        if (value == INT64_MIN) [[unlikely]]
            *this = lowest64();
#endif
    }

    // The number whose decimal digits (values 0 to 9, the most significant first) are `digits`,
    // times 10^shift (shift >= 0).
    static ExactInt fromDigits(const char *digits, int count, int shift, bool negative);
    static ExactInt powerOfTen(int n);

    bool isZero() const
    {
        return !m_big && m_small == 0;
    }
    bool isNegative() const;
    int sign() const
    {
        return isZero() ? 0 : isNegative() ? -1 : 1;
    }
    // Whether the value is held inline: the fast path of every operation.
    bool isSmall() const
    {
        return !m_big;
    }
    Small small() const
    {
        return m_small;
    }

    ExactInt operator-() const;
    ExactInt abs() const
    {
        return isNegative() ? -*this : *this;
    }
    // The usual values are added, subtracted and multiplied inline; the limbs where the result
    // needs them.
    friend ExactInt operator+(const ExactInt &a, const ExactInt &b)
    {
        Small sum;
        if (!a.m_big && !b.m_big && !addOverflows(a.m_small, b.m_small, sum))
            return ofSmall(sum);
        return addLong(a, b);
    }
    friend ExactInt operator-(const ExactInt &a, const ExactInt &b)
    {
        Small difference;
        if (!a.m_big && !b.m_big && !addOverflows(a.m_small, -b.m_small, difference))
            return ofSmall(difference);
        return addLong(a, -b);
    }
    friend ExactInt operator*(const ExactInt &a, const ExactInt &b)
    {
        Small product;
        if (!a.m_big && !b.m_big && !multiplyOverflows(a.m_small, b.m_small, product))
            return ofSmall(product);
        return multiplyLong(a, b);
    }
    ExactInt &operator+=(const ExactInt &b)
    {
        return *this = *this + b;
    }
    ExactInt &operator-=(const ExactInt &b)
    {
        return *this = *this - b;
    }

    friend bool operator==(const ExactInt &a, const ExactInt &b)
    {
        return compare(a, b) == 0;
    }
    friend std::strong_ordering operator<=>(const ExactInt &a, const ExactInt &b)
    {
        const int c = compare(a, b);
        return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
    }
    static int compare(const ExactInt &a, const ExactInt &b)
    {
        if (!a.m_big && !b.m_big)
            return a.m_small < b.m_small ? -1 : a.m_small > b.m_small ? 1 : 0;
        return compareLong(a, b);
    }

    // a / b taken to the nearest whole number, an exact half away from zero; b must not be 0.
    static ExactInt roundedQuotient(const ExactInt &a, const ExactInt &b);
    // a / b taken toward minus infinity; b must not be 0.
    static ExactInt flooredQuotient(const ExactInt &a, const ExactInt &b);

    // The decimal digits of the magnitude, "0" for zero.
    std::string magnitudeDigits() const;
    // The value when it fits 64 bits.
    std::optional<std::int64_t> toInt64() const
    {
        if (m_big)
            return toInt64Long();
        if (m_small > Small(INT64_MAX) || m_small < Small(INT64_MIN))
            return std::nullopt;
        return std::int64_t(m_small);
    }
    // The nearest double of value x 10^-places; infinite beyond the double range.
    double toDouble(int places = 0) const;

private:
    struct Big
    {
        bool negative = false;
        std::vector<std::uint32_t> limbs; // the magnitude, least significant first, no zero on top
    };
    using Limbs = std::vector<std::uint32_t>;

    static ExactInt ofMagnitude(Limbs magnitude, bool negative);
    static ExactInt ofSmall(Small value)
    {
        ExactInt result;
        result.m_small = value;
        return result;
    }
    static bool addOverflows(Small a, Small b, Small &sum)
    {
#if defined(__GNUC__) && TARVEL_HAS_INT128
        return __builtin_add_overflow(a, b, &sum) || sum < -SmallMax;
#else
        if ((b > 0 && a > SmallMax - b) || (b < 0 && a < -SmallMax - b))
            return true;
        sum = a + b;
        return false;
#endif
    }
    static bool multiplyOverflows(Small a, Small b, Small &product)
    {
#if defined(__GNUC__) && TARVEL_HAS_INT128
        return __builtin_mul_overflow(a, b, &product) || product < -SmallMax;
#else
        if (a == 0 || b == 0) {
            product = 0;
            return false;
        }
        const SmallUnsigned ma = a < 0 ? SmallUnsigned(-a) : SmallUnsigned(a);
        const SmallUnsigned mb = b < 0 ? SmallUnsigned(-b) : SmallUnsigned(b);
        if (ma > SmallUnsigned(SmallMax) / mb)
            return true;
        product = Small(ma * mb);
        if ((a < 0) != (b < 0))
            product = -product;
        return false;
#endif
    }
    // The operations where a value or the result is held in limbs.
    static ExactInt addLong(const ExactInt &a, const ExactInt &b);
    static ExactInt multiplyLong(const ExactInt &a, const ExactInt &b);
    std::optional<std::int64_t> toInt64Long() const;
    // compare() where one of the two is held in limbs.
    static int compareLong(const ExactInt &a, const ExactInt &b);
    // -2^63 in limbs, where 64 bits are inline.
    static ExactInt lowest64();
    Limbs magnitude() const;

    Small m_small = 0;
    std::shared_ptr<const Big> m_big; // while the value does not fit `Small`
};

// Exact values at one scale, one per row: 64 bits each while every value fits them, as nearly
// every report's do, else ExactInt. Appended in order, read by index.
class ExactColumn
{
public:
    void reserve(qsizetype count) { m_small.reserve(size_t(count)); }
    void append(const ExactInt &value);
    void append(std::int64_t value)
    {
        if (m_exact.empty())
            m_small.push_back(value);
        else
            m_exact.emplace_back(value);
    }
    qsizetype size() const { return m_exact.empty() ? qsizetype(m_small.size()) : qsizetype(m_exact.size()); }
    ExactInt at(qsizetype k) const { return m_exact.empty() ? ExactInt(m_small[size_t(k)]) : m_exact[size_t(k)]; }
    // Whether every value fits 64 bits, and then the values.
    bool isSmall() const { return m_exact.empty(); }
    std::int64_t smallAt(qsizetype k) const { return m_small[size_t(k)]; }
    // Every value times 10^places: the column moves to a finer unit.
    void rescale(int places);

private:
    void widen();

    std::vector<std::int64_t> m_small;
    std::vector<ExactInt> m_exact; // once a value does not fit 64 bits, all of them
};
