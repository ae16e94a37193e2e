#pragma once

#include "common/exactint.h"

#include <cstdint>
#include <vector>

class ExactColumn;
class VolumeLedger;

// The answers are worked out in 64 bits where every product they take fits them, as for nearly
// every report, else in ExactInt; both give the same figures. These are the operations they share
// beyond the operators both kinds have.
namespace FastIntegers {

// a / b taken to the nearest whole number, an exact half away from zero; b > 0.
inline std::int64_t roundedQuotient(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    const std::int64_t r = a % b;
    const std::int64_t rest = r < 0 ? -r : r;
    return rest >= b - rest ? q + (a < 0 ? -1 : 1) : q;
}

inline ExactInt roundedQuotient(const ExactInt &a, const ExactInt &b)
{
    return ExactInt::roundedQuotient(a, b);
}

// The same for many numerators over one divisor: by its reciprocal, each quotient then set right
// exactly, where numerator and divisor lie below 2^52; else by division.
template<typename I>
class RoundedDivider
{
public:
    explicit RoundedDivider(const I &divisor)
        : m_divisor(divisor)
    {
    }
    I operator()(const I &a) const { return roundedQuotient(a, m_divisor); }

private:
    I m_divisor;
};

template<>
class RoundedDivider<std::int64_t>
{
public:
    explicit RoundedDivider(std::int64_t divisor)
        : m_divisor(divisor)
        , m_reciprocal(1.0 / double(divisor))
        , m_near(divisor < Near)
    {
    }

    std::int64_t operator()(std::int64_t a) const
    {
        if (!m_near || a >= Near || a <= -Near)
            return roundedQuotient(a, m_divisor);
        // Within one of the nearest whole number: 2r in [-d, d] leaves it.
        std::int64_t q = std::int64_t(double(a) * m_reciprocal + (a < 0 ? -0.5 : 0.5));
        std::int64_t twice = 2 * (a - q * m_divisor);
        while (twice > m_divisor) {
            ++q;
            twice -= 2 * m_divisor;
        }
        while (twice < -m_divisor) {
            --q;
            twice += 2 * m_divisor;
        }
        // An exact half goes away from zero: q + 1/2 above zero, q - 1/2 below it.
        if (twice == m_divisor && q >= 0)
            ++q;
        else if (twice == -m_divisor && q <= 0)
            --q;
        return q;
    }

private:
    static constexpr std::int64_t Near = std::int64_t(1) << 52;
    std::int64_t m_divisor;
    double m_reciprocal;
    bool m_near;
};

// An exact value as the kind in use; for 64 bits, one known to fit them.
template<typename I>
I fromExact(const ExactInt &value);
template<>
inline std::int64_t fromExact(const ExactInt &value)
{
    return *value.toInt64();
}
template<>
inline ExactInt fromExact(const ExactInt &value)
{
    return value;
}

// Below 2^62: a sum or a difference of two such values still fits 64 bits.
inline bool fits62(const ExactInt &magnitude)
{
    return magnitude < ExactInt(std::int64_t(1) << 62);
}

// a / b where b divides a.
inline std::int64_t exactQuotient(std::int64_t a, std::int64_t b)
{
    return a / b;
}
inline ExactInt exactQuotient(const ExactInt &a, const ExactInt &b)
{
    return ExactInt::flooredQuotient(a, b);
}

// Each interval's initial and end depth at `places` (at least the depths' own), turned so that
// they grow in the report's direction, and the thickest interval; false where a value does not
// fit below 2^62.
bool orientedDepths(const VolumeLedger &ledger, int places, std::vector<std::int64_t> &initial,
                    std::vector<std::int64_t> &end, ExactInt &thickest);
bool orientedDepths(const VolumeLedger &ledger, int places, std::vector<ExactInt> &initial, std::vector<ExactInt> &end,
                    ExactInt &thickest);
// The values of a column, and the largest magnitude among them; false where one does not fit
// below 2^62.
bool valuesOf(const ExactColumn &column, std::vector<std::int64_t> &values, ExactInt &largest);
bool valuesOf(const ExactColumn &column, std::vector<ExactInt> &values, ExactInt &largest);

} // namespace FastIntegers
