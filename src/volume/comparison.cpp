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

// A report walked down the table's rows.
template<typename Depth>
struct Walk
{
    const VolumeLedger *ledger;
    int morePlaces; // the table's depth places beyond the report's
    TurnedDepths<Depth> depths;
    int whole = 0; // the intervals that end at or above the depth of the last row walked

    int count() const { return int(depths.end.size()); }

    // The volume down to `x`, which no row before it passed; none outside the report's depths.
    std::optional<VolumeLedger::ExactVolume> volumeAt(const Depth &x)
    {
        if (x < depths.initial.front() || x > depths.end.back())
            return std::nullopt;
        while (whole < count() && depths.end[size_t(whole)] <= x)
            ++whole;
        // At the start of the next interval, or in the gap before it, the intervals above count
        // alone.
        if (whole == count() || !(depths.initial[size_t(whole)] < x))
            return VolumeLedger::ExactVolume{ledger->totals(VolumeLedger::Counted).at(whole), ExactInt(1)};
        return ledger->volumeWithin(whole, ExactInt(x), morePlaces);
    }
};

// `a` - `b`, both at their ledgers' own volume places, to a tenth.
ExactInt exactDifference(const VolumeLedger::ExactVolume &a, int placesA, const VolumeLedger::ExactVolume &b,
                         int placesB)
{
    const int places = std::max(placesA, placesB);
    const auto scaled = [&](const ExactInt &units, int from) {
        return from == places ? units : units * ExactInt::powerOfTen(places - from);
    };
    const ExactInt numerator = scaled(a.numerator, placesA) * b.denominator
                               - scaled(b.numerator, placesB) * a.denominator;
    return VolumeLedger::tenthsOf({numerator, a.denominator * b.denominator}, places);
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
    std::vector<Walk<std::int64_t>> small;
    for (const ComparedReport &report : reports) {
        const int morePlaces = c.m_depthPlaces - report.ledger->depthPlaces();
        std::optional<TurnedDepths<std::int64_t>> turned = smallDepths(*report.ledger, morePlaces);
        if (!turned)
            break;
        small.push_back({report.ledger.get(), morePlaces, std::move(*turned), 0});
    }
    if (small.size() == size_t(reports.size())) {
        c.walk(small, depths, first.numbers().direction() == IntervalNumbers::Direction::Up);
    } else {
        std::vector<Walk<ExactInt>> exact;
        for (const ComparedReport &report : reports) {
            const int morePlaces = c.m_depthPlaces - report.ledger->depthPlaces();
            exact.push_back({report.ledger.get(), morePlaces, exactDepths(*report.ledger, morePlaces), 0});
        }
        c.walk(exact, depths, first.numbers().direction() == IntervalNumbers::Direction::Up);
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
    const int count = int(rows.size());
    m_tenths.resize(walks.size());
    std::vector<std::optional<VolumeLedger::ExactVolume>> exact(walks.size());
    const auto add = [](Run &run, int row, const ExactInt &value) {
        if (run.values.size() == 0)
            run.first = row;
        run.values.append(value);
    };
    for (int row = 0; row < count; ++row) {
        for (size_t k = 0; k < walks.size(); ++k) {
            exact[k] = walks[k].volumeAt(rows[size_t(row)]);
            if (exact[k])
                add(m_tenths[k], row, walks[k].ledger->tenthsOf(*exact[k]));
        }
        if (hasDifference() && exact[0] && exact[1])
            add(m_difference, row,
                exactDifference(*exact[0], walks[0].ledger->volumePlaces(), *exact[1],
                                walks[1].ledger->volumePlaces()));
    }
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
    return t ? FigureText(ledger(report), m_depthPlaces).tenths(*t) : QString();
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

QList<QStringList> Comparison::cells() const
{
    QList<QStringList> cells{header()};
    cells.reserve(rowCount() + 1);
    const FigureText figures(ledger(0), m_depthPlaces);
    const auto text = [&](const std::optional<ExactInt> &t) { return t ? figures.tenths(*t) : QString(); };
    for (int row = 0; row < rowCount(); ++row) {
        QStringList line{figures.depth(m_depthUnits.at(row))};
        for (int k = 0; k < reportCount(); ++k)
            line << text(tenths(k, row));
        if (hasDifference())
            line << text(differenceTenths(row));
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
        if (!own.isZero())
            line += QStringLiteral(" (%1 %)").arg(
                figures.tenths(ExactInt::roundedQuotient(*difference * ExactInt(1000), own)));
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
    ChartContent content = chartContent(&ledger(0));
    content.series.clear();
    for (int k = 0; k < reportCount(); ++k) {
        ChartSeries series = chartContent(&ledger(k)).series.constFirst();
        series.label = name(k);
        content.series.append(std::move(series));
    }
    content.palette = ChartContent::Palette::Compared;
    return content;
}
