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
// they grow in the report's direction: the answers between the depths, as exact fractions.
struct ProfileInput
{
    std::vector<ExactInt> initial; // of each interval
    std::vector<ExactInt> end;
    std::array<std::vector<ExactInt>, 3> sums; // of Swept, row 0 first; those in use
    int columns = 1;
    ExactInt top;    // the first depth
    ExactInt bottom; // the last
    ExactInt thickest;
    ExactInt largestSum;
    int volumePlaces = 0;
};

// `ledger` sums from the top and gives answers.
ProfileInput profileInput(const VolumeLedger &ledger, int places, int columns)
{
    const IntervalNumbers &n = ledger.numbers();
    const ExactInt scale = ExactInt::powerOfTen(places - n.depthPlaces());
    const bool up = n.direction() == IntervalNumbers::Direction::Up;
    const auto oriented = [&](int row, IntervalNumbers::Field field) {
        const ExactInt units = n.units(row, field) * scale;
        return up ? -units : units;
    };
    ProfileInput in;
    in.columns = columns;
    in.volumePlaces = ledger.volumePlaces();
    const int count = ledger.intervalCount();
    in.initial.reserve(size_t(count));
    in.end.reserve(size_t(count));
    for (int row = 1; row <= count; ++row) {
        in.initial.push_back(oriented(row, IntervalNumbers::Initial));
        in.end.push_back(oriented(row, IntervalNumbers::End));
        const ExactInt thickness = in.end.back() - in.initial.back();
        if (thickness > in.thickest)
            in.thickest = thickness;
    }
    in.top = in.initial.front();
    in.bottom = in.end.back();
    for (int c = 0; c < columns; ++c) {
        const ExactColumn &sums = ledger.totals(Swept[c]);
        in.sums[c].reserve(size_t(sums.size()));
        for (qsizetype row = 0; row < sums.size(); ++row) {
            in.sums[c].push_back(sums.at(row));
            const ExactInt magnitude = in.sums[c].back().abs();
            if (magnitude > in.largestSum)
                in.largestSum = magnitude;
        }
    }
    return in;
}

// Whether every product the tables take of these sums and of depths up to `farthest` fits 64
// bits: a fraction's numerator is at most three sums times the thickest interval, a band's at
// most twice that times it again, and ten times that for whole volume units.
bool fits64(const ProfileInput &in, const ExactInt &farthest)
{
    using FastIntegers::fits62;
    const ExactInt t = in.thickest + ExactInt(1);
    return fits62(farthest) && fits62(in.top.abs()) && fits62(in.bottom.abs())
           && fits62(ExactInt(60) * (in.largestSum + ExactInt(1)) * t * t)
           && fits62(ExactInt::powerOfTen(in.volumePlaces) * t * t);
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
    explicit Sweep(const ProfileInput &in)
        : m_columns(in.columns)
        , m_top(fromExact<I>(in.top))
        , m_volumePlaces(in.volumePlaces)
        , m_tenthUnit(in.volumePlaces > 0 ? fromExact<I>(ExactInt::powerOfTen(in.volumePlaces - 1)) : I(1))
    {
        m_initial.reserve(in.initial.size());
        m_end.reserve(in.end.size());
        for (size_t k = 0; k < in.initial.size(); ++k) {
            m_initial.push_back(fromExact<I>(in.initial[k]));
            m_end.push_back(fromExact<I>(in.end[k]));
        }
        for (int c = 0; c < m_columns; ++c) {
            m_sums[c].reserve(in.sums[c].size());
            for (const ExactInt &sum : in.sums[c])
                m_sums[c].push_back(fromExact<I>(sum));
        }
    }

    // Down to x: the intervals that end at or above it whole, the one it lies in by its part of
    // the thickness; nothing at or above the first depth, so that an interval of no thickness
    // there counts below it.
    void at(const I &x, Sums<I> &out)
    {
        out.denominator = I(1);
        if (x <= m_top) {
            for (int c = 0; c < m_columns; ++c)
                out.numerator[c] = I(0);
            return;
        }
        const size_t count = m_end.size();
        while (m_next < count && m_end[m_next] <= x)
            ++m_next;
        if (m_next < count && m_initial[m_next] < x) {
            const I thickness = m_end[m_next] - m_initial[m_next];
            const I part = x - m_initial[m_next];
            for (int c = 0; c < m_columns; ++c) {
                const I &before = m_sums[c][m_next];
                out.numerator[c] = before * thickness + part * (m_sums[c][m_next + 1] - before);
            }
            out.denominator = thickness;
            return;
        }
        for (int c = 0; c < m_columns; ++c)
            out.numerator[c] = m_sums[c][m_next];
    }

    // numerator / denominator volume units in tenths, half away from zero.
    I tenths(const I &numerator, const I &denominator) const
    {
        if (m_volumePlaces == 0)
            return roundedQuotient(numerator * I(10), denominator);
        if (m_volumePlaces == 1 && denominator == I(1))
            return numerator;
        return roundedQuotient(numerator, denominator * m_tenthUnit);
    }

    // The whole of a column: what lies above the last depth.
    const I &whole(int column) const { return m_sums[column].back(); }

private:
    int m_columns;
    I m_top;
    int m_volumePlaces;
    I m_tenthUnit;
    std::vector<I> m_initial;
    std::vector<I> m_end;
    std::array<std::vector<I>, 3> m_sums;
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

template<typename I>
void fillBands(const ProfileInput &in, const std::vector<ExactInt> &edges, std::array<ExactColumn, 4> &tenths)
{
    Sweep<I> sweep(in);
    Sums<I> above;
    Sums<I> below;
    sweep.at(fromExact<I>(edges.front()), above);
    for (size_t k = 1; k < edges.size(); ++k) {
        sweep.at(fromExact<I>(edges[k]), below);
        const I denominator = above.denominator * below.denominator;
        std::array<I, 3> band;
        for (int c = 0; c < 3; ++c)
            band[c] = below.numerator[c] * above.denominator - above.numerator[c] * below.denominator;
        // Cut, Fill, Net, Volume
        tenths[0].append(sweep.tenths(band[1], denominator));
        tenths[1].append(sweep.tenths(band[2], denominator));
        tenths[2].append(sweep.tenths(band[1] - band[2], denominator));
        tenths[3].append(sweep.tenths(band[0], denominator));
        std::swap(above, below);
    }
}

// The storage at each depth, depths in the report's direction.
template<typename I>
void fillStorage(const ProfileInput &in, const std::vector<ExactInt> &depths, ExactColumn &tenths)
{
    Sweep<I> sweep(in);
    Sums<I> at;
    for (const ExactInt &depth : depths) {
        sweep.at(fromExact<I>(depth), at);
        tenths.append(sweep.tenths(sweep.whole(0) * at.denominator - at.numerator[0], at.denominator));
    }
}

bool decimalCommaLocale(const QLocale &locale)
{
    return locale.decimalPoint() == QLatin1String(",");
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

std::variant<BandSpec, QString> readBandSpec(const QString &typed, const QLocale &locale)
{
    static const QRegularExpression pointSeparators(QStringLiteral("[,;\\s]+"));
    static const QRegularExpression commaSeparators(QStringLiteral("[;\\s]+"));
    const QStringList parts = typed.split(decimalCommaLocale(locale) ? commaSeparators : pointSeparators,
                                          Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QStringLiteral("a step, or two band edges or more");
    const DecimalReader reader(locale);
    BandSpec spec;
    if (parts.size() == 1) {
        spec.step = readDepthValue(parts[0], reader, true);
        if (!spec.step)
            return QStringLiteral("\"%1\" is not a step: a step is a depth above zero").arg(parts[0]);
        return spec;
    }
    for (const QString &part : parts) {
        const std::optional<DepthValue> edge = readDepthValue(part, reader);
        if (!edge)
            return QStringLiteral("\"%1\" is not a depth").arg(part);
        spec.edges.append(*edge);
    }
    return spec;
}

QStringList BandTable::header()
{
    return {QStringLiteral("Band from"), QStringLiteral("Band to"), QStringLiteral("Cut"),
            QStringLiteral("Fill"),      QStringLiteral("Net"),     QStringLiteral("Volume")};
}

std::variant<BandTable, QString> BandTable::build(const VolumeLedger &ledger, const BandSpec &spec)
{
    if (const std::optional<ProfileRefusal> &refusal = ledger.answersRefusal())
        return refusal->text();
    if (const std::optional<VolumeRefusal> &refusal = ledger.totalsRefusal())
        return refusal->text();
    std::optional<VolumeLedger> flipped;
    const VolumeLedger &down = VolumeLedger::summedFromTop(ledger, flipped);

    int places = down.depthPlaces();
    for (const DepthValue &edge : spec.edges)
        places = std::max(places, edge.places);
    if (spec.step)
        places = std::max(places, spec.step->places);
    const ProfileInput in = profileInput(down, places, 3);
    const bool up = down.numbers().direction() == IntervalNumbers::Direction::Up;
    const auto oriented = [&](const DepthValue &depth) {
        const ExactInt units = depth.units * ExactInt::powerOfTen(places - depth.places);
        return up ? -units : units;
    };
    FigureText text(down, places);

    std::vector<ExactInt> edges;
    if (spec.step) {
        const ExactInt step = oriented(*spec.step).abs();
        const ExactInt count = std::max(stepsBetween(in.top, in.bottom, step), ExactInt(1));
        if (count > ExactInt(MaxDepthTableRows))
            return tooManyRows(QStringLiteral("bands"), count, text.depth(step), text.depth(up ? -in.top : in.top),
                               text.depth(up ? -in.bottom : in.bottom));
        const int bands = int(*count.toInt64());
        edges.reserve(size_t(bands) + 1);
        ExactInt edge = in.top;
        for (int k = 0; k < bands; ++k, edge += step)
            edges.push_back(edge);
        edges.push_back(in.bottom);
    } else {
        for (const DepthValue &edge : spec.edges)
            edges.push_back(oriented(edge));
        std::sort(edges.begin(), edges.end());
        edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
        if (edges.size() < 2)
            return QStringLiteral("bands need two different edges at least");
        if (edges.size() - 1 > size_t(MaxDepthTableRows))
            return QStringLiteral("at most %1 bands").arg(MaxDepthTableRows);
    }

    BandTable table(text);
    table.m_edges.reserve(qsizetype(edges.size()));
    for (const ExactInt &edge : edges)
        table.m_edges.append(up ? -edge : edge);
    for (ExactColumn &column : table.m_tenths)
        column.reserve(qsizetype(edges.size()) - 1);
    const ExactInt farthest = std::max(edges.front().abs(), edges.back().abs());
    if (fits64(in, farthest))
        fillBands<std::int64_t>(in, edges, table.m_tenths);
    else
        fillBands<ExactInt>(in, edges, table.m_tenths);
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
    TableText::CsvWriter writer((qsizetype(bandCount()) + 1) * 48);
    for (const QString &name : header())
        writer.field(name);
    writer.endRecord();
    const bool small = m_edges.isSmall() && std::all_of(m_tenths.begin(), m_tenths.end(), [](const ExactColumn &c) {
                           return c.isSmall();
                       });
    for (int band = 0; band < bandCount(); ++band) {
        for (const int edge : {band, band + 1}) {
            if (small)
                m_text.writeDepth(writer, m_edges.smallAt(edge));
            else
                m_text.writeDepth(writer, m_edges.at(edge));
        }
        for (const ExactColumn &column : m_tenths) {
            if (small)
                m_text.writeTenths(writer, column.smallAt(band));
            else
                m_text.writeTenths(writer, column.at(band));
        }
        writer.endRecord();
    }
    return writer.bytes();
}

std::variant<QByteArray, QString> stageStorageCsv(const VolumeLedger &ledger, const DepthValue &step)
{
    if (const std::optional<ProfileRefusal> &refusal = ledger.answersRefusal())
        return refusal->text();
    std::optional<VolumeLedger> flipped;
    const VolumeLedger &down = VolumeLedger::summedFromTop(ledger, flipped);
    const int places = std::max(down.depthPlaces(), step.places);
    const ProfileInput in = profileInput(down, places, 1);
    const bool up = down.numbers().direction() == IntervalNumbers::Direction::Up;
    FigureText text(down, places);
    const ExactInt stepUnits = step.units * ExactInt::powerOfTen(places - step.places);

    // From the last depth up by the step while above the first; the first depth last.
    const ExactInt steps = stepsBetween(in.top, in.bottom, stepUnits);
    if (steps + ExactInt(1) > ExactInt(MaxDepthTableRows))
        return tooManyRows(QStringLiteral("rows"), steps + ExactInt(1), text.depth(stepUnits),
                           text.depth(up ? -in.bottom : in.bottom), text.depth(up ? -in.top : in.top));
    const int rows = int(*steps.toInt64()) + 1;
    // In the report's direction, top first, as the sweep takes them.
    std::vector<ExactInt> depths(static_cast<size_t>(rows));
    depths[0] = in.top;
    ExactInt depth = in.bottom;
    for (int k = rows - 1; k >= 1; --k, depth -= stepUnits)
        depths[size_t(k)] = depth;

    ExactColumn tenths;
    tenths.reserve(rows);
    if (fits64(in, std::max(in.top.abs(), in.bottom.abs())))
        fillStorage<std::int64_t>(in, depths, tenths);
    else
        fillStorage<ExactInt>(in, depths, tenths);

    TableText::CsvWriter writer(qsizetype(rows + 1) * 24);
    writer.field(QStringLiteral("Depth"));
    writer.field(QStringLiteral("Storage"));
    writer.endRecord();
    for (int k = rows - 1; k >= 0; --k) {
        const ExactInt &oriented = depths[size_t(k)];
        text.writeDepth(writer, up ? -oriented : oriented);
        text.writeTenths(writer, tenths.at(k));
        writer.endRecord();
    }
    return writer.bytes();
}
