#pragma once

#include "common/decimals.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// A total taken to tenths, half away from zero, as the "#.0" pattern shows it.
struct ShownTotal
{
    bool negative = false;
    bool beyondSingleRange = false; // the exact total, before it is taken to tenths
    char whole[64];
    int wholeDigits = 0;
    int tenth = 0;

    std::string_view wholeText() const { return {whole, size_t(wholeDigits)}; }
};

// The number of a total as shown: exact digits, so the nearest double of the shown text.
double shownValue(const ShownTotal &total);

#if defined(__SIZEOF_INT128__)
// Compilers without a 128-bit integer, such as MSVC, take the limb total for every sum.
__extension__ typedef __int128 WideTotal;
#endif

// A volume of the usual table in a compact form: its digits as one whole number, and where the
// last one stands.
struct SumTerm
{
    std::uint64_t digits = 0;
    qint32 exponent = 0;
    bool negative = false;

    SumTerm negated() const { return {digits, exponent, digits != 0 && !negative}; }
};

// The smallest and largest decimal places of the terms of one or more sums: they decide how the
// sums are held. Every term is noted before the first is added.
class SumScale
{
public:
    // Notes a volume (isVolume holds for it), and gives its compact form where it has one.
    SumTerm note(const Decimal &volume);

    // The places after the point of the term with the most.
    int decimalPlaces() const { return int(-m_lowest); }
    // Whether every term is a SumTerm whose sum of up to 2 x 32,766 terms fits in 128 bits.
    bool fitsWide() const;

private:
    qint64 m_lowest = 0;
    qint64 m_highest = 0;
    bool m_long = false; // a term of more than 19 digits
};

// The exact running total of volumes: in 128 bits where the scale allows it, else fixed-point
// decimal in limbs of 18 digits, slower but exact for every volume within the bounds of
// isVolume.
class ExactSum
{
public:
    explicit ExactSum(const SumScale &scale);

    // Whether the total is held in 128 bits; then the compact terms may be added.
    bool isWide() const { return m_wide; }
    void add(const SumTerm &term);
    void add(const Decimal &term, bool negated = false);

    ShownTotal shown() const;
    // The total in tenths, half away from zero, as shown() takes it: without writing its digits,
    // where it is wide and the tenths fit in 64 bits; else nullopt.
    std::optional<qint64> tenths() const;
#if defined(__SIZEOF_INT128__)
    // The total in units of 10^-decimalPlaces, while it is wide.
    WideTotal units() const
    {
        return m_units;
    }
#endif
    int decimalPlaces() const
    {
        return m_decimalPlaces;
    }

private:
    // 54 digits before the point: the totals of volumes have 44 at most, and the ten's
    // complement needs room above them for its sign.
    static constexpr int IntegerLimbs = 3;
    static constexpr int MaxLimbs = (MaxVolumeDecimalPlaces + 17) / 18 + IntegerLimbs;

    void addLimbs(const std::uint64_t *term);
    void subtractLimbs(std::uint64_t *from, const std::uint64_t *term) const;

    int m_decimalPlaces = 0;
    bool m_wide = false;
#if defined(__SIZEOF_INT128__)
    WideTotal m_units = 0;
#endif
    int m_fraction = 1; // limbs after the point
    int m_limbs = 0;
    std::array<std::uint64_t, MaxLimbs> m_total{};
};
