// Reports compared depth by depth, on interval lists that the input draws: two or three reports of
// their own depth places, gaps, intervals of no thickness and falling elevations, volumes from a
// digit to 30 digits with up to five places, negative ones among them. The table's depths must be
// every report's interval ends, in order, each report's volume at each of them and the difference
// of two exactly the ones that a reference works out as fractions of the drawn numbers, with
// nothing of the ledger but its direction; the fast walk in 128 bits and the exact one alike.
#include "common/decimals.h"
#include "common/exactint.h"
#include "fuzzcheck.h"
#include "support/intervalsfixture.h"
#include "volume/comparison.h"
#include "volume/figuretext.h"

#include <QLocale>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace {

class Choices
{
public:
    Choices(const std::uint8_t *data, std::size_t size)
        : m_next(data)
        , m_end(data + size)
    {
    }
    int next(int n) { return m_next == m_end ? 0 : *m_next++ % n; }

private:
    const std::uint8_t *m_next;
    const std::uint8_t *m_end;
};

// One interval as drawn: its depths in units of 10^-depthPlaces, its volume in units of
// 10^-volumePlaces.
struct Drawn
{
    std::int64_t initial;
    std::int64_t end;
    ExactInt volume;
};

struct Report
{
    int depthPlaces = 0;
    int volumePlaces = 0;
    std::vector<Drawn> intervals;
};

ExactInt volumeOf(Choices &in)
{
    static const int digits[] = {1, 2, 3, 6, 12, 18, 19, 20, 25, 30};
    const int count = digits[in.next(int(std::size(digits)))];
    ExactInt units(1 + in.next(9));
    for (int k = 1; k < count; ++k)
        units = units * ExactInt(10) + ExactInt(in.next(10));
    return in.next(8) == 0 ? -units : units;
}

Report reportOf(Choices &in, bool falling)
{
    static const int depthPlaces[] = {0, 1, 2, 2, 3, 20};
    static const int volumePlaces[] = {0, 1, 2, 2, 5};
    Report report;
    report.depthPlaces = depthPlaces[in.next(int(std::size(depthPlaces)))];
    report.volumePlaces = volumePlaces[in.next(int(std::size(volumePlaces)))];
    // A report of 20 places beside one of none takes depths that 64 bits do not hold.
    std::int64_t at = in.next(200);
    const int count = 1 + in.next(10);
    for (int k = 0; k < count; ++k) {
        if (in.next(4) == 0)
            at += 1 + in.next(50); // a gap
        const std::int64_t thickness = in.next(8) == 0 ? 0 : 1 + in.next(300);
        report.intervals.push_back({at, at + thickness, volumeOf(in)});
        at += thickness;
    }
    // The intervals of no thickness alone say no direction: the report then runs down.
    const bool anyThickness = std::any_of(report.intervals.begin(), report.intervals.end(),
                                          [](const Drawn &d) { return d.end != d.initial; });
    if (falling && anyThickness) {
        for (Drawn &d : report.intervals) {
            d.initial = -d.initial;
            d.end = -d.end;
        }
    }
    return report;
}

QString unitsText(const ExactInt &units, int places)
{
    return fixedPointText(units, places, QStringLiteral("."));
}

// A depth of the report in units of 10^-places (places at least its own).
ExactInt depthAt(std::int64_t units, int own, int places)
{
    return ExactInt(units) * ExactInt::powerOfTen(places - own);
}

Intervals intervalsOf(const Report &report)
{
    QList<QStringList> rows;
    for (const Drawn &d : report.intervals) {
        rows.append({unitsText(ExactInt(d.initial), report.depthPlaces), unitsText(ExactInt(d.end), report.depthPlaces),
                     unitsText(d.volume, report.volumePlaces)});
    }
    return IntervalsFixture::ownDepths(rows);
}

// The reference: a report's volume down to `x` (a depth at `places`, turned by `sign` to grow), as
// numerator / denominator units of 10^-volumePlaces; none outside its depths.
struct Fraction
{
    ExactInt numerator;
    ExactInt denominator;
};
std::optional<Fraction> volumeAt(const Report &report, const ExactInt &x, int places, int sign)
{
    const auto turned = [&](std::int64_t units) { return depthAt(units, report.depthPlaces, places) * ExactInt(sign); };
    if (x < turned(report.intervals.front().initial) || x > turned(report.intervals.back().end))
        return std::nullopt;
    ExactInt sum;
    for (const Drawn &d : report.intervals) {
        const ExactInt initial = turned(d.initial);
        const ExactInt end = turned(d.end);
        if (end <= x) {
            sum += d.volume;
        } else if (initial < x) {
            // x - initial of end - initial of the interval's volume.
            return Fraction{sum * (end - initial) + d.volume * (x - initial), end - initial};
        } else {
            break;
        }
    }
    return Fraction{sum, ExactInt(1)};
}

ExactInt tenthsOf(const Fraction &f, int places)
{
    return ExactInt::roundedQuotient(f.numerator * ExactInt(10), f.denominator * ExactInt::powerOfTen(places));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Choices in(data, size);
    const int count = 2 + in.next(2);
    const bool falling = in.next(4) == 0;
    // Now and then one report runs the other way.
    const int against = in.next(8) == 0 ? in.next(count) : -1;
    std::vector<Report> reports;
    QList<ComparedReport> compared;
    for (int k = 0; k < count; ++k) {
        reports.push_back(reportOf(in, falling != (k == against)));
        const Intervals intervals = intervalsOf(reports.back());
        auto built = VolumeLedger::build(
            intervals, std::make_shared<const IntervalNumbers>(intervals, QLocale::c(), DecimalMark::Point));
        FUZZ_CHECK(std::holds_alternative<VolumeLedger>(built));
        compared.append({QStringLiteral("r%1.txt").arg(k + 1),
                         std::make_shared<const VolumeLedger>(std::get<VolumeLedger>(std::move(built)))});
        FUZZ_CHECK(!compared.constLast().ledger->answersRefusal());
    }
    const auto built = Comparison::build(compared);
    bool sameWay = true;
    for (const ComparedReport &report : compared)
        sameWay = sameWay
                  && report.ledger->numbers().direction() == compared.constFirst().ledger->numbers().direction();
    FUZZ_CHECK_EQUAL(std::holds_alternative<Comparison>(built), sameWay);
    if (!sameWay)
        return 0;
    const Comparison &comparison = std::get<Comparison>(built);
    const int sign = compared.constFirst().ledger->numbers().direction() == IntervalNumbers::Direction::Up ? -1 : 1;

    // The depths: every interval end of every report, turned to grow, in order, once each.
    int places = 0;
    for (const Report &report : reports)
        places = std::max(places, report.depthPlaces);
    std::vector<ExactInt> depths;
    for (const Report &report : reports) {
        for (const Drawn &d : report.intervals) {
            for (const std::int64_t units : {d.initial, d.end})
                depths.push_back(depthAt(units, report.depthPlaces, places) * ExactInt(sign));
        }
    }
    std::sort(depths.begin(), depths.end());
    depths.erase(std::unique(depths.begin(), depths.end()), depths.end());
    FUZZ_CHECK_EQUAL(comparison.rowCount(), int(depths.size()));

    for (int row = 0; row < comparison.rowCount(); ++row) {
        const ExactInt &x = depths[size_t(row)];
        FUZZ_CHECK_EQUAL(comparison.depthText(row), unitsText(x * ExactInt(sign), places));
        std::vector<std::optional<Fraction>> volumes;
        for (int k = 0; k < count; ++k) {
            volumes.push_back(volumeAt(reports[size_t(k)], x, places, sign));
            const std::optional<ExactInt> tenths = comparison.tenths(k, row);
            FUZZ_CHECK_EQUAL(tenths.has_value(), volumes.back().has_value());
            if (tenths)
                FUZZ_CHECK(*tenths == tenthsOf(*volumes.back(), reports[size_t(k)].volumePlaces));
        }
        const std::optional<ExactInt> difference = comparison.differenceTenths(row);
        FUZZ_CHECK_EQUAL(difference.has_value(), count == 2 && volumes[0] && volumes[1]);
        if (difference) {
            // a - b over both denominators, at the finer of the two volume places.
            const int pa = reports[0].volumePlaces;
            const int pb = reports[1].volumePlaces;
            const int finer = std::max(pa, pb);
            const Fraction exact{volumes[0]->numerator * ExactInt::powerOfTen(finer - pa) * volumes[1]->denominator
                                     - volumes[1]->numerator * ExactInt::powerOfTen(finer - pb)
                                           * volumes[0]->denominator,
                                 volumes[0]->denominator * volumes[1]->denominator};
            FUZZ_CHECK(*difference == tenthsOf(exact, finer));
        }
    }
    return 0;
}
