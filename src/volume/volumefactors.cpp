#include "volume/volumefactors.h"

#include "volume/fastintegers.h"
#include "volume/volumeledger.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

namespace {

bool isOneValue(const DepthValue &value)
{
    return value.units == ExactInt::powerOfTen(value.places);
}

QString notAFactor(const QString &text)
{
    return QStringLiteral("\"%1\" is not a factor: a factor is a number above zero, as in 1.25").arg(text);
}

// "A-B", "A-" or "-B": the first "-" that leaves a depth or nothing on each side, so that a depth's
// own sign and an exponent's stay with it ("-5--2", "1e-3-2").
std::optional<std::pair<std::optional<DepthValue>, std::optional<DepthValue>>> readRange(const QString &range,
                                                                                         const DecimalReader &reader)
{
    for (qsizetype dash = range.indexOf(u'-'); dash >= 0; dash = range.indexOf(u'-', dash + 1)) {
        const QString before = range.first(dash).trimmed();
        const QString after = range.sliced(dash + 1).trimmed();
        if (before.isEmpty() && after.isEmpty())
            return std::nullopt;
        const std::optional<DepthValue> from = before.isEmpty() ? std::nullopt : readDepthValue(before, reader);
        const std::optional<DepthValue> to = after.isEmpty() ? std::nullopt : readDepthValue(after, reader);
        if ((before.isEmpty() || from) && (after.isEmpty() || to))
            return std::pair{from, to};
    }
    return std::nullopt;
}

// A range turned to run in the report's direction, in depth units at one scale: start and end
// stand open where the range is.
struct Segment
{
    std::optional<ExactInt> start;
    std::optional<ExactInt> end;
    ExactInt factor; // in units of 10^-factorPlaces
    const VolumeFactor::Range *range = nullptr;
};

class FactorWeights
{
public:
    FactorWeights(const VolumeFactor &factor, int factorPlaces, int depthPlaces, bool up)
        : m_one(ExactInt::powerOfTen(factorPlaces))
    {
        for (const VolumeFactor::Range &range : factor.ranges) {
            const auto oriented = [&](const std::optional<DepthValue> &depth) -> std::optional<ExactInt> {
                if (!depth)
                    return std::nullopt;
                const ExactInt units = depth->units * ExactInt::powerOfTen(depthPlaces - depth->places);
                return up ? -units : units;
            };
            Segment segment{oriented(range.from), oriented(range.to),
                            range.factor.units * ExactInt::powerOfTen(factorPlaces - range.factor.places), &range};
            // "A-B" between its depths whichever way they run; "A-" on from A, "-B" down to B.
            if (segment.start && segment.end && *segment.end < *segment.start)
                std::swap(segment.start, segment.end);
            m_segments.push_back(segment);
        }
        // In the report's direction; a range open at its start comes first.
        std::sort(m_segments.begin(), m_segments.end(), [](const Segment &a, const Segment &b) {
            if (!a.start)
                return b.start.has_value();
            return b.start && *a.start < *b.start;
        });
    }

    // The first pair of ranges that overlap; none where they touch at most.
    std::optional<std::pair<const Segment *, const Segment *>> overlap() const
    {
        for (size_t k = 1; k < m_segments.size(); ++k) {
            const Segment &before = m_segments[k - 1];
            const Segment &after = m_segments[k];
            if (!before.end || !after.start || *after.start < *before.end)
                return std::pair{&before, &after};
        }
        return std::nullopt;
    }

    const std::vector<Segment> &segments() const { return m_segments; }
    const ExactInt &one() const { return m_one; }

private:
    ExactInt m_one;
    std::vector<Segment> m_segments;
};

// What an interval's volume is multiplied by: numerator / (10^factorPlaces x thickness), the
// thickness 1 where one factor holds for the whole interval.
template<typename I>
struct Weight
{
    I numerator;
    I thickness = I(1);
};

// The weights of a factor's ranges, in the integers in use.
template<typename I>
class WeightsOf
{
public:
    // False for 64 bits where a depth or a factor does not fit below 2^62.
    bool load(const FactorWeights &weights)
    {
        const auto fit = [](const ExactInt &value) { return FastIntegers::fits62(value.abs()); };
        if (!fit(weights.one()))
            return false;
        m_one = FastIntegers::fromExact<I>(weights.one());
        for (const Segment &segment : weights.segments()) {
            if (!fit(segment.factor) || (segment.start && !fit(*segment.start)) || (segment.end && !fit(*segment.end)))
                return false;
            m_segments.push_back({segment.start.has_value(), segment.end.has_value(),
                                  segment.start ? FastIntegers::fromExact<I>(*segment.start) : I(0),
                                  segment.end ? FastIntegers::fromExact<I>(*segment.end) : I(0),
                                  FastIntegers::fromExact<I>(segment.factor)});
        }
        return true;
    }

    // For every depth: the one factor.
    Weight<I> plain() const { return {m_segments.empty() ? m_one : m_segments.front().factor}; }

    // An interval from a to b in the report's direction.
    Weight<I> of(const I &a, const I &b) const
    {
        if (a == b)
            return {atPoint(a)};
        I covered(0);
        I weighted(0);
        for (const Range &range : m_segments) {
            const I &from = range.hasStart && a < range.start ? range.start : a;
            const I &to = range.hasEnd && range.end < b ? range.end : b;
            if (!(from < to))
                continue;
            const I part = to - from;
            // One range over the whole interval.
            if (part == b - a)
                return {range.factor};
            covered += part;
            weighted += range.factor * part;
        }
        if (covered == I(0))
            return {m_one};
        const I thickness = b - a;
        return {weighted + m_one * (thickness - covered), thickness};
    }

private:
    struct Range
    {
        bool hasStart; // else open: from the first depth
        bool hasEnd;
        I start;
        I end;
        I factor;
    };

    // An interval of no thickness takes the factor of the range it lies in, the one below where
    // two meet there.
    I atPoint(const I &x) const
    {
        for (const Range &range : m_segments) {
            if ((!range.hasStart || !(x < range.start)) && (!range.hasEnd || x < range.end))
                return range.factor;
        }
        for (const Range &range : m_segments) {
            if (range.hasEnd && range.end == x)
                return range.factor;
        }
        return m_one;
    }

    I m_one;
    std::vector<Range> m_segments;
};

// "× 1.25 from 0.00 to 10.00, × 1.10 below" in the report's direction.
QString factorText(const FactorWeights &weights, const FigureText &depths, bool up, const QString &point)
{
    QStringList parts;
    const std::optional<ExactInt> *previousEnd = nullptr;
    const auto depth = [&](const ExactInt &oriented) { return depths.depth(up ? -oriented : oriented); };
    for (const Segment &segment : weights.segments()) {
        const DepthValue &factor = segment.range->factor;
        QString part = QStringLiteral("\u00d7 ") + fixedPointText(factor.units, factor.places, point);
        if (segment.start && segment.end)
            part += QStringLiteral(" from %1 to %2").arg(depth(*segment.start), depth(*segment.end));
        else if (segment.start)
            part += previousEnd && *previousEnd == segment.start ? QStringLiteral(" below")
                                                                 : QStringLiteral(" below ") + depth(*segment.start);
        else if (segment.end)
            part += QStringLiteral(" above ") + depth(*segment.end);
        parts.append(part);
        previousEnd = &segment.end;
    }
    return parts.join(QStringLiteral(", "));
}

int placesOf(const VolumeFactor &factor, bool depths)
{
    int places = 0;
    for (const VolumeFactor::Range &range : factor.ranges) {
        if (!depths)
            places = std::max(places, range.factor.places);
        else
            for (const std::optional<DepthValue> &depth : {range.from, range.to})
                places = std::max(places, depth ? depth->places : 0);
    }
    return places;
}

// The factored totals of every row, in tenths: Cut, Fill and Net, summed as `down` is summed from
// the top and turned where `fromBottom`. Each interval's volume times its weight; the sums are kept
// over one denominator, 10^factorPlaces times the product of the thicknesses of the intervals that
// a range's end crosses, which few are. False for 64 bits where a product might not fit them.
template<typename I>
bool sumFactored(const VolumeLedger &down, const std::array<FactorWeights, 2> &factorWeights, bool byDepth,
                 int depthPlaces, int factorPlaces, bool fromBottom, std::array<ExactColumn, 3> &tenths)
{
    using FastIntegers::fromExact;
    std::array<WeightsOf<I>, 2> weights;
    std::array<std::vector<I>, 2> sums;
    ExactInt largestSum; // the bound below takes the volumes instead
    for (size_t f = 0; f < 2; ++f) {
        if (!weights[f].load(factorWeights[f])
            || !FastIntegers::valuesOf(down.totals(f == 0 ? VolumeLedger::Cut : VolumeLedger::Fill), sums[f],
                                       largestSum))
            return false;
    }
    const int count = down.intervalCount();
    std::vector<std::array<Weight<I>, 2>> intervalWeights;
    ExactInt crossed(1);
    ExactInt thickest(1);
    if (byDepth) {
        std::vector<I> initial;
        std::vector<I> end;
        if (!FastIntegers::orientedDepths(down, depthPlaces, initial, end, thickest))
            return false;
        intervalWeights.reserve(size_t(count));
        for (size_t k = 0; k < size_t(count); ++k) {
            intervalWeights.push_back({weights[0].of(initial[k], end[k]), weights[1].of(initial[k], end[k])});
            const I &thickness = intervalWeights.back()[0].thickness == I(1) ? intervalWeights.back()[1].thickness
                                                                             : intervalWeights.back()[0].thickness;
            if (!(thickness == I(1)))
                crossed = crossed * ExactInt(thickness);
        }
    }
    const int volumePlaces = down.volumePlaces();
    const ExactInt denominator = ExactInt::powerOfTen(factorPlaces) * crossed;
    const ExactInt divisor = volumePlaces == 0 ? denominator : denominator * ExactInt::powerOfTen(volumePlaces - 1);
    if constexpr (std::is_same_v<I, std::int64_t>) {
        // A weight's numerator is at most the largest factor times the interval's thickness, and
        // its share of the denominator the crossed part over that thickness: a term at most the
        // volume times the largest factor times the crossed part. A row's sum, and a net, at most
        // the intervals' volumes taken whole times that; ten times it for whole volume units.
        // Estimated in doubles, with room to spare.
        ExactInt largestFactor = factorWeights[0].one();
        for (const FactorWeights &w : factorWeights)
            for (const Segment &segment : w.segments())
                largestFactor = std::max(largestFactor, segment.factor);
        double volumes = 1;
        double largestVolume = 1;
        for (const std::vector<I> &column : sums) {
            for (size_t k = 1; k < column.size(); ++k) {
                const double volume = std::abs(double(column[k] - column[k - 1]));
                volumes += volume;
                largestVolume = std::max(largestVolume, volume);
            }
        }
        const double factor = largestFactor.toDouble();
        const double thickness = std::max(thickest, ExactInt(1)).toDouble() + 1;
        if (!(largestVolume * factor * thickness < 0x1p60) || !(10 * volumes * factor * crossed.toDouble() < 0x1p60)
            || !FastIntegers::fits62(divisor))
            return false;
    }

    const std::array<Weight<I>, 2> plain{weights[0].plain(), weights[1].plain()};
    const I share = fromExact<I>(crossed);
    std::array<std::vector<I>, 2> numerators;
    for (size_t f = 0; f < 2; ++f) {
        std::vector<I> &column = numerators[f];
        column.reserve(size_t(count) + 1);
        I sum(0);
        column.push_back(sum);
        for (size_t k = 0; k < size_t(count); ++k) {
            const Weight<I> &w = byDepth ? intervalWeights[k][f] : plain[f];
            const I volume = sums[f][k + 1] - sums[f][k];
            sum += volume * w.numerator
                   * (w.thickness == I(1) ? share : FastIntegers::exactQuotient(share, w.thickness));
            column.push_back(sum);
        }
    }
    const I by = fromExact<I>(divisor);
    const auto inTenths = [&](const I &numerator) {
        return FastIntegers::roundedQuotient(volumePlaces == 0 ? I(numerator * I(10)) : numerator, by);
    };
    for (ExactColumn &column : tenths)
        column.reserve(count + 1);
    for (size_t row = 0; row <= size_t(count); ++row) {
        // Summed from the bottom, what lies below the row: the whole less what lies above.
        const I cut = fromBottom ? I(numerators[0].back() - numerators[0][row]) : numerators[0][row];
        const I fill = fromBottom ? I(numerators[1].back() - numerators[1][row]) : numerators[1][row];
        tenths[FactoredTotals::Cut].append(inTenths(cut));
        tenths[FactoredTotals::Fill].append(inTenths(fill));
        tenths[FactoredTotals::Net].append(inTenths(cut - fill));
    }
    return true;
}

} // namespace

bool VolumeFactor::isOne() const
{
    return std::all_of(ranges.begin(), ranges.end(), [](const Range &range) { return isOneValue(range.factor); });
}

bool VolumeFactor::byDepth() const
{
    return std::any_of(ranges.begin(), ranges.end(),
                       [](const Range &range) { return (range.from || range.to) && !isOneValue(range.factor); });
}

std::variant<VolumeFactor, QString> readVolumeFactor(const QString &text, const QLocale &locale, DecimalMark mark)
{
    const DecimalReader reader(locale, mark);
    const QString trimmed = text.trimmed();
    VolumeFactor factor;
    if (!trimmed.contains(u':')) {
        const std::optional<DepthValue> value = readDepthValue(trimmed, reader, true);
        if (!value)
            return notAFactor(trimmed);
        factor.ranges.append({QString(), std::nullopt, std::nullopt, *value});
        return factor;
    }
    static const QRegularExpression pointSeparators(QStringLiteral("[,;]"));
    static const QRegularExpression commaSeparators(QStringLiteral(";"));
    const bool decimalComma = commaIsDecimalPoint(mark, locale);
    for (const QString &piece : trimmed.split(decimalComma ? commaSeparators : pointSeparators, Qt::SkipEmptyParts)) {
        const qsizetype colon = piece.indexOf(u':');
        const QString range = colon < 0 ? piece.trimmed() : piece.first(colon).trimmed();
        const auto ends = colon < 0 ? std::nullopt : readRange(range, reader);
        if (!ends)
            return QStringLiteral("\"%1\" is not a depth range with its factor, as in 0-10:1.25, 10-:1.10 or -10:1.2")
                .arg(piece.trimmed());
        if (ends->first && ends->second
            && ExactInt::compare(ends->first->units * ExactInt::powerOfTen(ends->second->places),
                                 ends->second->units * ExactInt::powerOfTen(ends->first->places))
                   == 0)
            return QStringLiteral("\"%1\" is no depth range: its two depths are one").arg(range);
        const QString written = piece.sliced(colon + 1).trimmed();
        const std::optional<DepthValue> value = readDepthValue(written, reader, true);
        if (!value)
            return notAFactor(written);
        factor.ranges.append({range, ends->first, ends->second, *value});
    }
    if (factor.ranges.isEmpty())
        return notAFactor(trimmed);
    return factor;
}

QStringList FactoredTotals::header()
{
    return {QStringLiteral("Cut \u00d7 factor"), QStringLiteral("Fill \u00d7 factor"),
            QStringLiteral("Net \u00d7 factors")};
}

QString FactoredTotals::summary() const
{
    return QStringLiteral("cut %1, fill %2, net %3")
        .arg(text(Cut, m_wholeRow), text(Fill, m_wholeRow), text(Net, m_wholeRow));
}

std::variant<FactoredTotals, QString> FactoredTotals::build(const VolumeLedger &ledger, const VolumeFactors &factors)
{
    if (const std::optional<VolumeRefusal> &refusal = ledger.totalsRefusal())
        return refusal->text();
    const bool byDepth = factors.cut.byDepth() || factors.fill.byDepth();
    if (byDepth && ledger.answersRefusal())
        return QStringLiteral("factors by depth need the depths: ") + ledger.answersRefusal()->text();
    std::optional<VolumeLedger> turned;
    const VolumeLedger &down = VolumeLedger::summedFromTop(ledger, turned);
    const IntervalNumbers &n = down.numbers();
    const bool up = n.direction() == IntervalNumbers::Direction::Up;
    const int depthPlaces = std::max({down.depthPlaces(), placesOf(factors.cut, true), placesOf(factors.fill, true)});
    const int factorPlaces = std::max(placesOf(factors.cut, false), placesOf(factors.fill, false));
    const std::array<FactorWeights, 2> weights{FactorWeights(factors.cut, factorPlaces, depthPlaces, up),
                                               FactorWeights(factors.fill, factorPlaces, depthPlaces, up)};
    for (int f = 0; f < 2; ++f) {
        if (const auto pair = weights[f].overlap())
            return QStringLiteral("the %1 factor's ranges %2 and %3 overlap")
                .arg(f == 0 ? QStringLiteral("cut") : QStringLiteral("fill"), pair->first->range->text,
                     pair->second->range->text);
    }

    FactoredTotals totals(FigureText(down, depthPlaces));
    const QString point = n.locale().decimalPoint();
    QStringList stated;
    for (int f = 0; f < 2; ++f) {
        const VolumeFactor &factor = f == 0 ? factors.cut : factors.fill;
        if (!factor.isOne())
            stated.append((f == 0 ? QStringLiteral("cut ") : QStringLiteral("fill "))
                          + factorText(weights[f], totals.m_text, up, point));
    }
    totals.m_factorsText = stated.join(QStringLiteral(", "));

    totals.m_wholeRow = ledger.fromBottom() ? 0 : down.intervalCount();
    if (!sumFactored<std::int64_t>(down, weights, byDepth, depthPlaces, factorPlaces, ledger.fromBottom(),
                                   totals.m_tenths))
        sumFactored<ExactInt>(down, weights, byDepth, depthPlaces, factorPlaces, ledger.fromBottom(), totals.m_tenths);
    return totals;
}

std::variant<PercentFactor, QString> percentFactor(PercentKind kind, const QString &percent, const QLocale &locale,
                                                   DecimalMark mark)
{
    const QString typed = percent.trimmed();
    const bool shrinkage = kind == PercentKind::Shrinkage;
    const QString refused = shrinkage ? QStringLiteral("\"%1\" is not a shrinkage: a percentage from 0 to under 100")
                                      : QStringLiteral("\"%1\" is not a swell: a percentage from 0 on");
    const std::optional<DepthValue> value = readDepthValue(typed, DecimalReader(locale, mark));
    if (!value || value->units.isNegative())
        return refused.arg(typed);
    const ExactInt hundred = ExactInt(100) * ExactInt::powerOfTen(value->places);
    // p / 100, written with two more places than p.
    const QString fraction = fixedPointText(value->units, value->places + 2, QStringLiteral("."));
    if (!shrinkage) {
        const QString multiplier = fixedPointText(hundred + value->units, value->places + 2, QStringLiteral("."));
        return PercentFactor{multiplier, QStringLiteral("swell %1 %: \u00d7 %2").arg(typed, multiplier)};
    }
    if (!(value->units < hundred))
        return refused.arg(typed);
    const ExactInt multiplier = ExactInt::roundedQuotient(hundred * ExactInt(10000), hundred - value->units);
    const QString text = fixedPointText(multiplier, 4, QStringLiteral("."));
    return PercentFactor{
        text,
        QStringLiteral("shrinkage %1 %: \u00d7 %2 (loose to compacted: 1 / (1 \u2212 %3))").arg(typed, text, fraction)};
}
