#pragma once

#include "common/exactint.h"

#include <cstdint>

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

} // namespace FastIntegers
