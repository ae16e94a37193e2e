/*
 * Copies a ledger's depths and columns into flat vectors, in one of two number kinds chosen by
 * overload. The 64-bit overloads hold each value to the bound of 2^62 and give up with false at
 * the first that breaks it; the ExactInt overloads do the same work without a bound and always
 * return true. A failed 64-bit call may leave its vectors partly filled, so their content counts
 * only after true.
 */
#include "volume/fastintegers.h"

#include "volume/volumeledger.h"

#include <algorithm>

namespace FastIntegers {

namespace {

constexpr std::int64_t Limit = std::int64_t(1) << 62;

} // namespace

bool orientedDepths(const VolumeLedger &ledger, int places, std::vector<std::int64_t> &initial,
                    std::vector<std::int64_t> &end, ExactInt &thickest)
{
    const IntervalNumbers &n = ledger.numbers();
    const ExactColumn &initials = n.column(IntervalNumbers::Initial);
    const ExactColumn &ends = n.column(IntervalNumbers::End);
    // 10^18 is the largest power of ten that 64 bits hold, so a wider gap in places is turned down
    // before the scale is multiplied up.
    if (places - n.depthPlaces() > 18 || !initials.isSmall() || !ends.isSmall())
        return false;
    std::int64_t scale = 1;
    for (int k = n.depthPlaces(); k < places; ++k)
        scale *= 10;
    // Where the direction is Up, an interval from 120 to 100 becomes -120 to -100, so that end
    // minus initial gives 20 and not -20.
    const std::int64_t sign = n.direction() == IntervalNumbers::Direction::Up ? -1 : 1;
    const auto oriented = [&](std::int64_t units, std::int64_t &out) {
        // Compared by division, since the product itself could overflow: at scale 1000 the bound
        // is 4611686018427387, and units strictly inside it stay within 2^62 once multiplied.
        if (units >= Limit / scale || units <= -Limit / scale)
            return false;
        out = sign * units * scale;
        return true;
    };
    const int count = ledger.intervalCount();
    initial.resize(size_t(count));
    end.resize(size_t(count));
    std::int64_t thickness = 0;
    for (int k = 0; k < count; ++k) {
        if (!oriented(initials.smallAt(k), initial[size_t(k)]) || !oriented(ends.smallAt(k), end[size_t(k)]))
            return false;
        // Both values lie within 2^62, so their difference cannot overflow.
        thickness = std::max(thickness, end[size_t(k)] - initial[size_t(k)]);
    }
    thickest = thickness;
    return true;
}

// Appends without clearing, unlike the 64-bit overload, which resizes: the vectors must come in
// empty.
bool orientedDepths(const VolumeLedger &ledger, int places, std::vector<ExactInt> &initial, std::vector<ExactInt> &end,
                    ExactInt &thickest)
{
    const IntervalNumbers &n = ledger.numbers();
    const ExactInt scale = ExactInt::powerOfTen(places - n.depthPlaces());
    const bool up = n.direction() == IntervalNumbers::Direction::Up;
    const auto oriented = [&](int row, IntervalNumbers::Field field) {
        const ExactInt units = n.units(row, field) * scale;
        return up ? -units : units;
    };
    thickest = ExactInt();
    for (int row = 1; row <= ledger.intervalCount(); ++row) {
        initial.push_back(oriented(row, IntervalNumbers::Initial));
        end.push_back(oriented(row, IntervalNumbers::End));
        thickest = std::max(thickest, end.back() - initial.back());
    }
    return true;
}

// `largest` is raised and not reset, so one variable can gather the maximum over several columns;
// on false it is left as it was.
bool valuesOf(const ExactColumn &column, std::vector<std::int64_t> &values, ExactInt &largest)
{
    if (!column.isSmall())
        return false;
    values.resize(size_t(column.size()));
    std::int64_t magnitude = 0;
    for (qsizetype k = 0; k < column.size(); ++k) {
        const std::int64_t value = column.smallAt(k);
        // This also keeps out INT64_MIN, whose negation below would overflow.
        if (value >= Limit || value <= -Limit)
            return false;
        values[size_t(k)] = value;
        magnitude = std::max(magnitude, value < 0 ? -value : value);
    }
    largest = std::max(largest, ExactInt(magnitude));
    return true;
}

bool valuesOf(const ExactColumn &column, std::vector<ExactInt> &values, ExactInt &largest)
{
    values.reserve(size_t(column.size()));
    for (qsizetype k = 0; k < column.size(); ++k) {
        values.push_back(column.at(k));
        largest = std::max(largest, values.back().abs());
    }
    return true;
}

} // namespace FastIntegers
