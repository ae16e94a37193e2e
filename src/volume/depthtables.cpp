#include "volume/depthtables.h"

#include "volume/fastintegers.h"
#include "volume/volumeledger.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace {

using FastIntegers::fromExact;
using FastIntegers::roundedQuotient;
using Column = VolumeLedger::Column;
constexpr Column Swept[3] = {VolumeLedger::Counted, VolumeLedger::Cut, VolumeLedger::Fill};

// The ledger's intervals and running sums in the units of the depths asked for, turned so that
// they grow in the report's direction: what the answers between the depths are worked out from.
template<typename I>
struct Profile
{
    std::vector<I> initial; // of each interval
    std::vector<I> end;
    std::array<std::vector<I>, 3> sums; // of Swept, row 0 first; those in use
    int columns = 1;
    int volumePlaces = 0;
    ExactInt thickest;
    ExactInt largestSum;
};

// `ledger` sums from the top and gives answers; `places` is at least its depths'. False where a
// value does not fit 64 bits with room for the differences taken of it.
template<typename I>
bool load(const VolumeLedger &ledger, int places, int columns, Profile<I> &p)
{
    if (!FastIntegers::orientedDepths(ledger, places, p.initial, p.end, p.thickest))
        return false;
    for (int c = 0; c < columns; ++c) {
        if (!FastIntegers::valuesOf(ledger.totals(Swept[c]), p.sums[size_t(c)], p.largestSum))
            return false;
    }
    p.columns = columns;
    p.volumePlaces = ledger.volumePlaces();
    return true;
}

// Whether every product the tables take of these sums, of depths up to `farthest` and of steps
// fits 64 bits: a fraction's numerator is at most three sums times the thickest interval, a
// band's at most twice that times it again, and ten times that for whole volume units.
bool fits(const Profile<std::int64_t> &p, const ExactInt &farthest)
{
    using FastIntegers::fits62;
    const ExactInt t = p.thickest + ExactInt(1);
    return fits62(farthest) && fits62(ExactInt(60) * (p.largestSum + ExactInt(1)) * t * t)
           && fits62(ExactInt::powerOfTen(p.volumePlaces) * t * t);
}

bool fits(const Profile<ExactInt> &, const ExactInt &)
{
    return true;
}

// The running sums at a depth: numerators over one denominator.
template<typename I>
struct Sums
{
    std::array<I, 3> numerator{};
    I denominator = I(1);
};

// The running sums at depths taken in the report's direction, each no earlier than the one before.
template<typename I>
class Sweep
{
public:
    explicit Sweep(const Profile<I> &profile)
        : m_p(profile)
        , m_tenthUnit(profile.volumePlaces > 0 ? fromExact<I>(ExactInt::powerOfTen(profile.volumePlaces - 1)) : I(1))
    {
    }

    const I &top() const { return m_p.initial.front(); }
    const I &bottom() const { return m_p.end.back(); }

    // Down to x: the intervals that end at or above it whole, the one it lies in by its part of
    // the thickness; nothing at or above the first depth, so that an interval of no thickness
    // there counts below it.
    void at(const I &x, Sums<I> &out)
    {
        out.denominator = I(1);
        if (x <= top()) {
            for (int c = 0; c < m_p.columns; ++c)
                out.numerator[size_t(c)] = I(0);
            return;
        }
        const size_t count = m_p.end.size();
        while (m_next < count && m_p.end[m_next] <= x)
            ++m_next;
        if (m_next < count && m_p.initial[m_next] < x) {
            const I thickness = m_p.end[m_next] - m_p.initial[m_next];
            const I part = x - m_p.initial[m_next];
            for (int c = 0; c < m_p.columns; ++c) {
                const std::vector<I> &sums = m_p.sums[size_t(c)];
                out.numerator[size_t(c)] = sums[m_next] * thickness + part * (sums[m_next + 1] - sums[m_next]);
            }
            out.denominator = thickness;
            return;
        }
        for (int c = 0; c < m_p.columns; ++c)
            out.numerator[size_t(c)] = m_p.sums[size_t(c)][m_next];
    }

    // numerator / denominator volume units in tenths, half away from zero: numerator in tenths'
    // units over the divisor.
    I tenthsNumerator(const I &numerator) const { return m_p.volumePlaces == 0 ? I(numerator * I(10)) : numerator; }
    I tenthsDivisor(const I &denominator) const
    {
        return m_p.volumePlaces == 0 ? denominator : I(denominator * m_tenthUnit);
    }
    I tenths(const I &numerator, const I &denominator) const
    {
        return roundedQuotient(tenthsNumerator(numerator), tenthsDivisor(denominator));
    }

    // The whole of a column: what lies above the last depth.
    const I &whole(int column) const { return m_p.sums[size_t(column)].back(); }

private:
    const Profile<I> &m_p;
    I m_tenthUnit;
    size_t m_next = 0;
};

// The number of steps from `from` to `to` (to >= from), the last one perhaps short.
ExactInt stepsBetween(const ExactInt &from, const ExactInt &to, const ExactInt &step)
{
    return -ExactInt::flooredQuotient(from - to, step);
}

QString tooManyRows(const QString &what, const ExactInt &count, const QString &step, const QString &from,
                    const QString &to)
{
    return QStringLiteral("a step of %1 makes %2 %3 from %4 to %5; at most %6")
        .arg(step, QString::fromStdString(count.magnitudeDigits()), what, from, to)
        .arg(MaxDepthTableRows);
}

// The first and the last depth, oriented, at `places`.
std::pair<ExactInt, ExactInt> depthEnds(const VolumeLedger &ledger, int places)
{
    const IntervalNumbers &n = ledger.numbers();
    const ExactInt scale = ExactInt::powerOfTen(places - n.depthPlaces());
    const bool up = n.direction() == IntervalNumbers::Direction::Up;
    const ExactInt top = n.units(1, IntervalNumbers::Initial) * scale;
    const ExactInt bottom = n.units(ledger.intervalCount(), IntervalNumbers::End) * scale;
    return up ? std::pair{-top, -bottom} : std::pair{top, bottom};
}

// The edges of the bands, oriented: those given, or `count` steps from the top, the last edge at
// the bottom.
struct Edges
{
    std::vector<ExactInt> given;
    ExactInt step;
    int count = 0; // of bands
    bool up = false;
};

template<typename I>
bool fillBands(const VolumeLedger &down, int places, const Edges &edges, ExactColumn &reportEdges,
               std::array<ExactColumn, 4> &tenths)
{
    Profile<I> profile;
    const ExactInt farthest = edges.given.empty() ? edges.step
                                                  : std::max(edges.given.front().abs(), edges.given.back().abs());
    if (!load(down, places, 3, profile) || !fits(profile, farthest))
        return false;
    Sweep<I> sweep(profile);
    const I step = edges.given.empty() ? fromExact<I>(edges.step) : I(0);
    I edge = edges.given.empty() ? sweep.top() : fromExact<I>(edges.given.front());
    const auto next = [&](int k) {
        if (!edges.given.empty())
            return fromExact<I>(edges.given[size_t(k)]);
        return k == edges.count ? sweep.bottom() : I(edge + step);
    };
    reportEdges.reserve(edges.count + 1);
    for (ExactColumn &column : tenths)
        column.reserve(edges.count);
    Sums<I> above;
    Sums<I> below;
    sweep.at(edge, above);
    reportEdges.append(edges.up ? I(-edge) : edge);
    for (int k = 1; k <= edges.count; ++k) {
        edge = next(k);
        reportEdges.append(edges.up ? I(-edge) : edge);
        sweep.at(edge, below);
        // The band's four figures share one divisor.
        const FastIntegers::RoundedDivider<I> divide(sweep.tenthsDivisor(above.denominator * below.denominator));
        std::array<I, 3> band;
        for (size_t c = 0; c < 3; ++c)
            band[c] = sweep.tenthsNumerator(below.numerator[c] * above.denominator
                                            - above.numerator[c] * below.denominator);
        // Cut, Fill, Net, Volume
        tenths[0].append(divide(band[1]));
        tenths[1].append(divide(band[2]));
        tenths[2].append(divide(band[1] - band[2]));
        tenths[3].append(divide(band[0]));
        std::swap(above, below);
    }
    return true;
}

// The storage at `rows` depths from the bottom up by `step`, the top last: the depths in the
// report's units and the storage in tenths, in that order.
template<typename I>
bool fillStorage(const VolumeLedger &down, int places, const ExactInt &step, int rows, bool up, ExactColumn &depths,
                 ExactColumn &tenths)
{
    Profile<I> profile;
    if (!load(down, places, 1, profile) || !fits(profile, step))
        return false;
    Sweep<I> sweep(profile);
    const I stepUnits = fromExact<I>(step);
    // The sweep takes them in the report's direction: the top, then up from the bottom reversed.
    std::vector<I> at(static_cast<size_t>(rows));
    at[0] = sweep.top();
    I depth = sweep.bottom();
    for (int k = rows - 1; k >= 1; --k, depth -= stepUnits)
        at[size_t(k)] = depth;
    std::vector<I> storage(at.size());
    Sums<I> sums;
    for (size_t k = 0; k < at.size(); ++k) {
        sweep.at(at[k], sums);
        storage[k] = sweep.tenths(sweep.whole(0) * sums.denominator - sums.numerator[0], sums.denominator);
    }
    depths.reserve(rows);
    tenths.reserve(rows);
    for (size_t k = at.size(); k-- > 0;) {
        depths.append(up ? I(-at[k]) : at[k]);
        tenths.append(storage[k]);
    }
    return true;
}

} // namespace

std::optional<DepthValue> readDepthValue(QStringView text, const DecimalReader &reader, bool step)
{
    Decimal number;
    if (!reader.read(text, number))
        return std::nullopt;
    const qint64 places = std::max<qint64>(number.places, number.isZero() ? 0 : -number.exponent);
    if (number.truncated || places > MaxDepthPlaces || number.top() > MaxDepthDigits)
        return std::nullopt;
    if (step && (number.isZero() || number.negative))
        return std::nullopt;
    return DepthValue{ExactInt::fromDigits(number.digits, number.count, int(number.exponent + places), number.negative),
                      int(places)};
}

std::variant<BandLayout, QString> readBandLayout(const QString &typed, const QLocale &locale, DecimalMark mark)
{
    static const QRegularExpression pointSeparators(QStringLiteral("[,;\\s]+"));
    static const QRegularExpression commaSeparators(QStringLiteral("[;\\s]+"));
    const QStringList parts = typed.split(commaIsDecimalPoint(mark, locale) ? commaSeparators : pointSeparators,
                                          Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QStringLiteral("a step, or two band edges or more");
    const DecimalReader reader(locale, mark);
    BandLayout layout;
    if (parts.size() == 1) {
        layout.step = readDepthValue(parts[0], reader, true);
        if (!layout.step)
            return QStringLiteral("\"%1\" is not a step: a step is a depth above zero").arg(parts[0]);
        return layout;
    }
    for (const QString &part : parts) {
        const std::optional<DepthValue> edge = readDepthValue(part, reader);
        if (!edge)
            return QStringLiteral("\"%1\" is not a depth").arg(part);
        layout.edges.append(*edge);
    }
    return layout;
}

QStringList BandTable::header()
{
    return {QStringLiteral("Band from"), QStringLiteral("Band to"), QStringLiteral("Cut"),
            QStringLiteral("Fill"),      QStringLiteral("Net"),     QStringLiteral("Volume")};
}

std::variant<BandTable, QString> BandTable::build(const VolumeLedger &ledger, const BandLayout &layout)
{
    if (const std::optional<ProfileRefusal> &refusal = ledger.answersRefusal())
        return refusal->text();
    if (const std::optional<VolumeRefusal> &refusal = ledger.totalsRefusal())
        return refusal->text();
    std::optional<VolumeLedger> turned;
    const VolumeLedger &down = VolumeLedger::summedFromTop(ledger, turned);

    int places = down.depthPlaces();
    for (const DepthValue &edge : layout.edges)
        places = std::max(places, edge.places);
    if (layout.step)
        places = std::max(places, layout.step->places);
    Edges edges;
    edges.up = down.numbers().direction() == IntervalNumbers::Direction::Up;
    const auto oriented = [&](const DepthValue &depth) {
        const ExactInt units = depth.units * ExactInt::powerOfTen(places - depth.places);
        return edges.up ? -units : units;
    };
    FigureText text(down, places);
    if (layout.step) {
        const auto [top, bottom] = depthEnds(down, places);
        edges.step = oriented(*layout.step).abs();
        const ExactInt count = std::max(stepsBetween(top, bottom, edges.step), ExactInt(1));
        const auto reported = [&](const ExactInt &depth) { return text.depth(edges.up ? -depth : depth); };
        if (count > ExactInt(MaxDepthTableRows))
            return tooManyRows(QStringLiteral("bands"), count, text.depth(edges.step), reported(top), reported(bottom));
        edges.count = int(*count.toInt64());
    } else {
        for (const DepthValue &edge : layout.edges)
            edges.given.push_back(oriented(edge));
        std::sort(edges.given.begin(), edges.given.end());
        edges.given.erase(std::unique(edges.given.begin(), edges.given.end()), edges.given.end());
        if (edges.given.size() < 2)
            return QStringLiteral("bands need two different edges at least");
        if (edges.given.size() - 1 > size_t(MaxDepthTableRows))
            return QStringLiteral("at most %1 bands").arg(MaxDepthTableRows);
        edges.count = int(edges.given.size()) - 1;
    }

    BandTable table(text);
    if (!fillBands<std::int64_t>(down, places, edges, table.m_edges, table.m_tenths))
        fillBands<ExactInt>(down, places, edges, table.m_edges, table.m_tenths);
    return table;
}

QString BandTable::cell(int band, int column) const
{
    if (column == From || column == To)
        return m_text.depth(m_edges.at(band + (column == To ? 1 : 0)));
    return m_text.tenths(m_tenths[column - Cut].at(band));
}

QList<QStringList> BandTable::cells() const
{
    QList<QStringList> cells{header()};
    cells.reserve(bandCount() + 1);
    for (int band = 0; band < bandCount(); ++band) {
        QStringList row;
        for (int column = 0; column < ColumnCount; ++column)
            row.append(cell(band, column));
        cells.append(row);
    }
    return cells;
}

QByteArray BandTable::csv() const
{
    const bool small = m_edges.isSmall() && std::all_of(m_tenths.begin(), m_tenths.end(), [](const ExactColumn &c) {
                           return c.isSmall();
                       });
    // Nearly every table: plain figures, a row written at once.
    if (small && m_text.plain()) {
        QByteArray bytes = header().join(u',').toLatin1() + "\r\n";
        bytes.reserve(bytes.size() + (qsizetype(bandCount()) + 1) * 40);
        char row[ColumnCount * 64 + 8];
        for (int band = 0; band < bandCount(); ++band) {
            char *p = m_text.depthChars(m_edges.smallAt(band), row);
            *p++ = ',';
            p = m_text.depthChars(m_edges.smallAt(band + 1), p);
            for (const ExactColumn &column : m_tenths) {
                *p++ = ',';
                p = m_text.tenthsChars(column.smallAt(band), p);
            }
            *p++ = '\r';
            *p++ = '\n';
            bytes.append(row, p - row);
        }
        return bytes;
    }
    TableText::CsvWriter writer((qsizetype(bandCount()) + 1) * 48);
    for (const QString &name : header())
        writer.field(name);
    writer.endRecord();
    for (int band = 0; band < bandCount(); ++band) {
        for (const int edge : {band, band + 1})
            m_text.writeDepth(writer, m_edges.at(edge));
        for (const ExactColumn &column : m_tenths)
            m_text.writeTenths(writer, column.at(band));
        writer.endRecord();
    }
    return writer.bytes();
}

std::variant<QByteArray, QString> stageStorageCsv(const VolumeLedger &ledger, const DepthValue &step)
{
    if (const std::optional<ProfileRefusal> &refusal = ledger.answersRefusal())
        return refusal->text();
    std::optional<VolumeLedger> turned;
    const VolumeLedger &down = VolumeLedger::summedFromTop(ledger, turned);
    const int places = std::max(down.depthPlaces(), step.places);
    const bool up = down.numbers().direction() == IntervalNumbers::Direction::Up;
    FigureText text(down, places);
    const ExactInt stepUnits = step.units * ExactInt::powerOfTen(places - step.places);

    // From the last depth up by the step while above the first; the first depth last.
    const auto [top, bottom] = depthEnds(down, places);
    const ExactInt rows = stepsBetween(top, bottom, stepUnits) + ExactInt(1);
    const auto reported = [&](const ExactInt &depth) { return text.depth(up ? -depth : depth); };
    if (rows > ExactInt(MaxDepthTableRows))
        return tooManyRows(QStringLiteral("rows"), rows, text.depth(stepUnits), reported(bottom), reported(top));
    ExactColumn depths;
    ExactColumn tenths;
    const int count = int(*rows.toInt64());
    if (!fillStorage<std::int64_t>(down, places, stepUnits, count, up, depths, tenths))
        fillStorage<ExactInt>(down, places, stepUnits, count, up, depths, tenths);

    // Nearly every table: plain figures, a row written at once.
    if (depths.isSmall() && tenths.isSmall() && text.plain()) {
        QByteArray bytes("Depth,Storage\r\n");
        bytes.reserve(bytes.size() + qsizetype(count) * 20);
        char row[2 * 64 + 4];
        for (int k = 0; k < count; ++k) {
            char *p = text.depthChars(depths.smallAt(k), row);
            *p++ = ',';
            p = text.tenthsChars(tenths.smallAt(k), p);
            *p++ = '\r';
            *p++ = '\n';
            bytes.append(row, p - row);
        }
        return bytes;
    }
    TableText::CsvWriter writer(qsizetype(count + 1) * 24);
    writer.field(QStringLiteral("Depth"));
    writer.field(QStringLiteral("Storage"));
    writer.endRecord();
    for (int k = 0; k < count; ++k) {
        text.writeDepth(writer, depths.at(k));
        text.writeTenths(writer, tenths.at(k));
        writer.endRecord();
    }
    return writer.bytes();
}
