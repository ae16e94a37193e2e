#include "volume/comparison.h"

#include "common/tabletext.h"
#include "volume/figuretext.h"
#include "volume/volumeoutputs.h"

#include <algorithm>
#include <cmath>

namespace {

using Field = IntervalNumbers::Field;

QString directionName(const VolumeLedger &ledger)
{
    return ledger.numbers().direction() == IntervalNumbers::Direction::Up ? QStringLiteral("in elevations falling")
                                                                          : QStringLiteral("in depths growing");
}

// A report's depths in the table's units, turned to grow in the reports' direction: as 64 bits
// where they all fit them, which is the usual report and many times faster to walk; else exact.
template<typename Depth>
struct TurnedDepths
{
    std::vector<Depth> initial; // of interval k + 1
    std::vector<Depth> end;
};

std::optional<TurnedDepths<std::int64_t>> smallDepths(const VolumeLedger &ledger, int morePlaces)
{
    const IntervalNumbers &n = ledger.numbers();
    if (morePlaces > 18 || !n.column(IntervalNumbers::Initial).isSmall() || !n.column(IntervalNumbers::End).isSmall())
        return std::nullopt;
    const std::int64_t scale = PowersOfTen[morePlaces];
    const std::int64_t sign = n.direction() == IntervalNumbers::Direction::Up ? -1 : 1;
    TurnedDepths<std::int64_t> depths;
    for (const Field field : {IntervalNumbers::Initial, IntervalNumbers::End}) {
        const ExactColumn &column = n.column(field);
        std::vector<std::int64_t> &out = field == IntervalNumbers::Initial ? depths.initial : depths.end;
        out.reserve(size_t(column.size()));
        for (qsizetype k = 0; k < column.size(); ++k) {
            const std::int64_t units = column.smallAt(k);
            if (units == INT64_MIN || (units < 0 ? -units : units) > INT64_MAX / scale)
                return std::nullopt;
            out.push_back(sign * units * scale);
        }
    }
    return depths;
}

TurnedDepths<ExactInt> exactDepths(const VolumeLedger &ledger, int morePlaces)
{
    TurnedDepths<ExactInt> depths;
    for (int interval = 1; interval <= ledger.intervalCount(); ++interval) {
        depths.initial.push_back(ledger.orientedDepth(interval, IntervalNumbers::Initial, morePlaces));
        depths.end.push_back(ledger.orientedDepth(interval, IntervalNumbers::End, morePlaces));
    }
    return depths;
}

// The numbers of the walk: exact integers, or 128 bits where the reports' sums and depths are
// small enough that no step of the walk can overflow them (the usual report), which is many times
// faster. Both go through the same formulas (volumefraction.h).
#if TARVEL_HAS_INT128
using Wide = ExactInt::Small;

Wide sumOf(Wide, const ExactColumn &sums, int k)
{
    return sums.smallAt(k);
}
// 128 bits as an exact integer; |value| < 2^126.
ExactInt exactOf(Wide value)
{
    const bool negative = value < 0;
    const ExactInt::SmallUnsigned magnitude = negative ? ExactInt::SmallUnsigned(-value)
                                                       : ExactInt::SmallUnsigned(value);
    const ExactInt word(std::int64_t(1) << 32);
    const ExactInt exact = (ExactInt(std::int64_t(magnitude >> 64)) * word
                            + ExactInt(std::int64_t((magnitude >> 32) & 0xffffffffu)))
                               * word
                           + ExactInt(std::int64_t(magnitude & 0xffffffffu));
    return negative ? -exact : exact;
}
void appendTo(ExactColumn &column, Wide value)
{
    column.append(std::int64_t(value));
}
#endif
ExactInt sumOf(const ExactInt &, const ExactColumn &sums, int k)
{
    return sums.at(k);
}
const ExactInt &exactOf(const ExactInt &value)
{
    return value;
}
void appendTo(ExactColumn &column, const ExactInt &value)
{
    column.append(value);
}

// A report walked down the table's rows, in numbers of `Int`.
template<typename Depth, typename Int>
struct Walk
{
    const VolumeLedger *ledger;
    TurnedDepths<Depth> depths;
    int places;    // the report's volume places
    Int tenthUnit; // 10^(places - 1)
    int whole = 0; // the intervals that end at or above the depth of the last row walked

    int count() const { return int(depths.end.size()); }

    // The volume down to `x`, which no row before it passed; none outside the report's depths.
    std::optional<VolumeFraction<Int>> volumeAt(const Depth &x)
    {
        if (x < depths.initial.front() || x > depths.end.back())
            return std::nullopt;
        while (whole < count() && depths.end[size_t(whole)] <= x)
            ++whole;
        // At the start of the next interval, or in the gap before it, the intervals above count
        // alone; inside it, a part of it.
        const ExactColumn &sums = ledger->totals(VolumeLedger::Counted);
        if (whole == count() || !(depths.initial[size_t(whole)] < x))
            return VolumeFraction<Int>{sumOf(Int(), sums, whole), Int(1)};
        return interpolatedVolume(sumOf(Int(), sums, whole), sumOf(Int(), sums, whole + 1),
                                  Int(depths.initial[size_t(whole)]), Int(depths.end[size_t(whole)]), Int(x));
    }
};

// Whether every step of walking these reports fits 128 bits: their depths and running sums as 64
// bits, each volume's places at most 19, and the products of the interpolation, of the tenths and
// of the difference of two far inside 2^126.
bool fitsWide(const QList<ComparedReport> &reports, const std::vector<TurnedDepths<std::int64_t>> &depths)
{
#if TARVEL_HAS_INT128
    long double sums = 0;
    long double span = 1;
    int finest = 0;
    int coarsest = 19;
    for (size_t k = 0; k < depths.size(); ++k) {
        const VolumeLedger &ledger = *reports[qsizetype(k)].ledger;
        const ExactColumn &column = ledger.totals(VolumeLedger::Counted);
        if (!column.isSmall() || ledger.volumePlaces() > 19)
            return false;
        for (qsizetype row = 0; row < column.size(); ++row)
            sums = std::max(sums, std::fabs((long double)column.smallAt(row)));
        for (const std::vector<std::int64_t> *ends : {&depths[k].initial, &depths[k].end}) {
            for (const std::int64_t d : *ends)
                span = std::max(span, std::fabs((long double)d));
        }
        finest = std::max(finest, ledger.volumePlaces());
        coarsest = std::min(coarsest, ledger.volumePlaces());
    }
    const long double scale = std::pow(10.0L, finest - coarsest);
    // A numerator is at most 6 x sums x span, ten times that for the tenths of whole units; the
    // difference of two, over both denominators, at most 24 x sums x span^2 x scale, and ten times
    // that; a tenth's divisor at most 4 x span^2 x 10^18.
    const long double largest = std::max(1000 * sums * span * span * scale, 4 * span * span * 1e18L);
    // The tenths are kept as 64 bits.
    return largest < 0x1p120L && 60 * sums * scale < 0x1p62L;
#else
    (void)reports;
    (void)depths;
    return false;
#endif
}

} // namespace

std::variant<Comparison, QString> Comparison::build(const QList<ComparedReport> &reports, Depths depths)
{
    if (reports.size() < 2 || reports.size() > MaxReports)
        return QStringLiteral("a comparison takes 2 to %1 reports").arg(MaxReports);
    for (const ComparedReport &report : reports) {
        if (const std::optional<ProfileRefusal> &refusal = report.ledger->answersRefusal())
            return report.name + QStringLiteral(": ") + refusal->text();
    }
    const VolumeLedger &first = *reports.constFirst().ledger;
    for (const ComparedReport &report : reports) {
        if (report.ledger->numbers().direction() != first.numbers().direction())
            return QStringLiteral("%1 runs %2 and %3 %4: reports that run different ways are not compared")
                .arg(reports.constFirst().name, directionName(first), report.name, directionName(*report.ledger));
    }

    Comparison c;
    c.m_reports = reports;
    c.m_depthPoint = first.numbers().depthPoint();
    for (const ComparedReport &report : reports)
        c.m_depthPlaces = std::max(c.m_depthPlaces, report.ledger->depthPlaces());
    const bool up = first.numbers().direction() == IntervalNumbers::Direction::Up;
    std::vector<TurnedDepths<std::int64_t>> small;
    for (const ComparedReport &report : reports) {
        std::optional<TurnedDepths<std::int64_t>> turned = smallDepths(*report.ledger,
                                                                       c.m_depthPlaces - report.ledger->depthPlaces());
        if (!turned)
            break;
        small.push_back(std::move(*turned));
    }
    const auto walksOf = [&](auto depth, auto number, auto turnedOf) {
        using Depth = decltype(depth);
        using Int = decltype(number);
        std::vector<Walk<Depth, Int>> walks;
        for (qsizetype k = 0; k < reports.size(); ++k) {
            const VolumeLedger &ledger = *reports[k].ledger;
            const int places = ledger.volumePlaces();
            Int unit(1);
            for (int p = 1; p < places; ++p)
                unit = unit * Int(10);
            walks.push_back({&ledger, turnedOf(k), places, unit, 0});
        }
        return walks;
    };
    if (small.size() == size_t(reports.size()) && fitsWide(reports, small)) {
#if TARVEL_HAS_INT128
        auto walks = walksOf(std::int64_t(), Wide(), [&](qsizetype k) { return std::move(small[size_t(k)]); });
        c.walk(walks, depths, up);
#endif
    } else if (small.size() == size_t(reports.size())) {
        auto walks = walksOf(std::int64_t(), ExactInt(), [&](qsizetype k) { return std::move(small[size_t(k)]); });
        c.walk(walks, depths, up);
    } else {
        auto walks = walksOf(ExactInt(), ExactInt(), [&](qsizetype k) {
            const VolumeLedger &ledger = *reports[k].ledger;
            return exactDepths(ledger, c.m_depthPlaces - ledger.depthPlaces());
        });
        c.walk(walks, depths, up);
    }
    return c;
}

template<typename Walks>
void Comparison::walk(Walks &walks, Depths depths, bool up)
{
    using Depth = std::decay_t<decltype(walks.front().depths.end.front())>;
    // The depths, turned to grow: each report's own run in order, merged.
    std::vector<Depth> rows;
    const auto &own = walks.front().depths;
    if (depths == Depths::FirstTable) {
        // The volume table's rows: each interval's initial depth, and the last end depth.
        rows = own.initial;
        rows.push_back(own.end.back());
    } else {
        for (const auto &walk : walks) {
            std::vector<Depth> run;
            run.reserve(walk.depths.end.size() * 2);
            for (size_t k = 0; k < walk.depths.end.size(); ++k) {
                for (const Depth *d : {&walk.depths.initial[k], &walk.depths.end[k]}) {
                    if (run.empty() || run.back() != *d)
                        run.push_back(*d);
                }
            }
            std::vector<Depth> merged;
            merged.reserve(rows.size() + run.size());
            std::set_union(rows.begin(), rows.end(), run.begin(), run.end(), std::back_inserter(merged));
            rows = std::move(merged);
        }
    }

    // Row by row, each report's exact volume, its tenths, and the exact difference of two.
    using Int = decltype(walks.front().tenthUnit);
    const int count = int(rows.size());
    m_tenths.resize(walks.size());
    for (Run &run : m_tenths)
        run.values.reserve(count);
    if (hasDifference())
        m_difference.values.reserve(count);
    std::vector<std::optional<VolumeFraction<Int>>> exact(walks.size());
    // The difference of two at the last depth of both, for the summary's share.
    std::optional<VolumeDifference<Int>> last;
    const auto add = [](Run &run, int row, const Int &value) {
        if (run.values.size() == 0)
            run.first = row;
        appendTo(run.values, value);
    };
    // The difference is taken at the finer of the two volume places, and its tenths there.
    const int places = hasDifference() ? std::max(walks[0].places, walks[1].places) : 0;
    Int scales[2] = {Int(1), Int(1)};
    Int differenceUnit(1);
    if (hasDifference()) {
        for (int k = 0; k < 2; ++k) {
            for (int p = walks[size_t(k)].places; p < places; ++p)
                scales[k] = scales[k] * Int(10);
        }
        for (int p = 1; p < places; ++p)
            differenceUnit = differenceUnit * Int(10);
    }
    for (int row = 0; row < count; ++row) {
        for (size_t k = 0; k < walks.size(); ++k) {
            exact[k] = walks[k].volumeAt(rows[size_t(row)]);
            if (exact[k]) {
                const VolumeFraction<Int> &v = *exact[k];
                // A report's own depth gives a whole number of units, as the volume table shows it.
                add(m_tenths[k], row,
                    v.denominator == Int(1) && walks[k].places == 1
                        ? v.numerator
                        : tenthsOfFraction(v, walks[k].places, walks[k].tenthUnit));
            }
        }
        if (hasDifference() && exact[0] && exact[1]) {
            last = volumeDifference(*exact[0], scales[0], *exact[1], scales[1]);
            add(m_difference, row, tenthsOfFraction({last->difference, last->denominator}, places, differenceUnit));
        }
    }
    // The summary's share, of the exact volumes at the last depth of both, in tenths of a per cent.
    if (last && !(last->own == Int(0)))
        m_share = ExactInt::roundedQuotient(exactOf(last->difference) * ExactInt(1000), exactOf(last->own));
    // Back from the turned depths to the depths as the reports write them.
    m_depthUnits.reserve(count);
    for (const Depth &x : rows)
        m_depthUnits.append(up ? -ExactInt(x) : ExactInt(x));
}

QString Comparison::depthText(int row) const
{
    return fixedPointText(m_depthUnits.at(row), m_depthPlaces, m_depthPoint);
}

double Comparison::depthNumber(int row) const
{
    return m_depthUnits.at(row).toDouble(m_depthPlaces);
}

std::optional<ExactInt> Comparison::tenths(int report, int row) const
{
    return m_tenths[size_t(report)].at(row);
}

QString Comparison::volumeText(int report, int row) const
{
    const std::optional<ExactInt> t = tenths(report, row);
    // Every figure of the table is written as the first report writes its own, as the CSV does.
    return t ? FigureText(ledger(0), m_depthPlaces).tenths(*t) : QString();
}

std::optional<double> Comparison::volumeNumber(int report, int row) const
{
    const std::optional<ExactInt> t = tenths(report, row);
    return t ? std::optional(t->toDouble(1)) : std::nullopt;
}

std::optional<ExactInt> Comparison::differenceTenths(int row) const
{
    return m_difference.at(row);
}

QString Comparison::differenceText(int row) const
{
    const std::optional<ExactInt> t = differenceTenths(row);
    return t ? FigureText(ledger(0), m_depthPlaces).tenths(*t) : QString();
}

QStringList Comparison::header() const
{
    QStringList header{QStringLiteral("Depth")};
    if (hasDifference())
        return header << QStringLiteral("Volume") << QStringLiteral("Other") << QStringLiteral("Difference");
    for (const ComparedReport &report : m_reports)
        header << report.name;
    return header;
}

QString Comparison::cell(int row, int column) const
{
    if (column == 0)
        return depthText(row);
    return column <= reportCount() ? volumeText(column - 1, row) : differenceText(row);
}

QList<QStringList> Comparison::cells() const
{
    QList<QStringList> cells{header()};
    cells.reserve(rowCount() + 1);
    const int columns = int(cells.constFirst().size());
    for (int row = 0; row < rowCount(); ++row) {
        QStringList line;
        for (int column = 0; column < columns; ++column)
            line << cell(row, column);
        cells.append(line);
    }
    return cells;
}

QByteArray Comparison::csv() const
{
    const int columns = reportCount() + (hasDifference() ? 2 : 1);
    TableText::CsvWriter out(qsizetype(rowCount() + 1) * columns * 12);
    for (const QString &title : header())
        out.field(title);
    out.endRecord();
    const FigureText figures(ledger(0), m_depthPlaces);
    const auto write = [&](const Run &run, int row) {
        const qsizetype k = row - run.first;
        if (k < 0 || k >= run.values.size())
            out.plainField({});
        else if (run.values.isSmall())
            figures.writeTenths(out, run.values.smallAt(k));
        else
            figures.writeTenths(out, run.values.at(k));
    };
    for (int row = 0; row < rowCount(); ++row) {
        if (m_depthUnits.isSmall())
            figures.writeDepth(out, m_depthUnits.smallAt(row));
        else
            figures.writeDepth(out, m_depthUnits.at(row));
        for (const Run &run : m_tenths)
            write(run, row);
        if (hasDifference())
            write(m_difference, row);
        out.endRecord();
    }
    return out.bytes();
}

QString Comparison::summary() const
{
    if (!hasDifference())
        return {};
    const FigureText figures(ledger(0), m_depthPlaces);
    for (int row = rowCount() - 1; row >= 0; --row) {
        const std::optional<ExactInt> difference = differenceTenths(row);
        if (!difference)
            continue;
        const ExactInt own = *tenths(0, row);
        QString line = QStringLiteral("at %1: %2 against %3, difference %4")
                           .arg(depthText(row), figures.tenths(own), figures.tenths(*tenths(1, row)),
                                figures.tenths(*difference));
        // The share of the first report's volume, to a tenth of a per cent.
        if (m_share)
            line += QStringLiteral(" (%1 %)").arg(figures.tenths(*m_share));
        return line;
    }
    const auto range = [&](int k) {
        const VolumeLedger &l = ledger(k);
        return QStringLiteral("%1 from %2 to %3").arg(name(k), l.depthText(0), l.depthText(l.rowCount() - 1));
    };
    return QStringLiteral("no depth lies in both reports: %1, %2").arg(range(0), range(1));
}

QString Comparison::pointerAnswer(double depth) const
{
    if (!std::isfinite(depth))
        return {};
    // The depth nearest the pointer that the table's places write.
    QString text = QString::number(depth, 'f', m_depthPlaces);
    Decimal decimal;
    if (!DecimalReader(QLocale::c()).read(text, decimal))
        return {};
    text.replace(QLatin1Char('.'), m_depthPoint);
    QStringList volumes;
    bool any = false;
    for (int k = 0; k < reportCount(); ++k) {
        const auto answer = ledger(k).volumeAt(decimal, QString());
        if (const DepthAnswer *a = std::get_if<DepthAnswer>(&answer)) {
            volumes << a->volume;
            any = true;
        } else {
            volumes << QStringLiteral("no volume");
        }
    }
    if (!any)
        return {};
    return text + QStringLiteral(": ") + volumes.join(QStringLiteral(" / "));
}

ChartContent Comparison::chart() const
{
    // The titles of a report's chart; each report's curve with its texts made only where shown.
    ChartContent content = chartContent(nullptr);
    content.series.clear();
    for (const ComparedReport &report : m_reports)
        content.series.append(depthSeries(report.ledger, report.name));
    content.palette = ChartContent::Palette::Compared;
    return content;
}
