#pragma once

#include "common/exactint.h"

// The arithmetic of a volume at a depth between two running sums, for whatever exact integer the
// caller holds its numbers in: ExactInt, or plain 128 bits where the caller has made sure that no
// step can overflow them. One formula for both, so that a fast path cannot answer otherwise.

// A volume as an exact fraction of volume units: numerator / denominator, the denominator positive.
template<typename Int>
struct VolumeFraction
{
    Int numerator;
    Int denominator;
};

// a / b to the nearest whole number, an exact half away from zero; b > 0.
inline ExactInt roundedQuotientOf(const ExactInt &a, const ExactInt &b)
{
    return ExactInt::roundedQuotient(a, b);
}
#if TARVEL_HAS_INT128
inline ExactInt::Small roundedQuotientOf(ExactInt::Small a, ExactInt::Small b)
{
    using Unsigned = ExactInt::SmallUnsigned;
    const Unsigned magnitude = a < 0 ? Unsigned(0) - Unsigned(a) : Unsigned(a);
    Unsigned q = magnitude / Unsigned(b);
    const Unsigned r = magnitude % Unsigned(b);
    if (r >= Unsigned(b) - r)
        ++q;
    return a < 0 ? -ExactInt::Small(q) : ExactInt::Small(q);
}
#endif

// The volume at `x` inside an interval from `initial` to `end` (depths that grow, initial < x <=
// end), the running sum `before` above it and `after` below it: linear in depth.
template<typename Int>
VolumeFraction<Int> interpolatedVolume(const Int &before, const Int &after, const Int &initial, const Int &end,
                                       const Int &x)
{
    const Int thickness = end - initial;
    return {before * thickness + (x - initial) * (after - before), thickness};
}

// Tenths of a volume in units of 10^-places, half away from zero; `tenthUnit` is 10^(places - 1)
// where places > 0.
template<typename Int>
Int tenthsOfFraction(const VolumeFraction<Int> &volume, int places, const Int &tenthUnit)
{
    return places == 0 ? roundedQuotientOf(volume.numerator * Int(10), volume.denominator)
                       : roundedQuotientOf(volume.numerator, volume.denominator * tenthUnit);
}

// `a` - `b`, at the volume places `placesA` and `placesB`: the difference and `a` itself over their
// common denominator, in units of the finer of the two places; `scaleA` and `scaleB` are 10^ the
// places each lacks of those.
template<typename Int>
struct VolumeDifference
{
    Int own;
    Int difference;
    Int denominator;
};
template<typename Int>
VolumeDifference<Int> volumeDifference(const VolumeFraction<Int> &a, const Int &scaleA, const VolumeFraction<Int> &b,
                                       const Int &scaleB)
{
    const Int own = a.numerator * scaleA * b.denominator;
    return {own, own - b.numerator * scaleB * a.denominator, a.denominator * b.denominator};
}
