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

// A report's depths in the table's units, turned to grow in the reports' direction, with the
// intervals' ends that the table's rows stand at.
struct Walk
{
    const VolumeLedger *ledger = nullptr;
    ExactInt scale;
    int whole = 0; // the intervals that end at or above the depth of the last row walked

    ExactInt depth(int interval, Field field) const { return ledger->orientedDepth(interval, field, scale); }
    int count() const { return ledger->intervalCount(); }

    // The volume down to `x`, which no row before it passed; none outside the report's depths.
    std::optional<VolumeLedger::ExactVolume> volumeAt(const ExactInt &x)
    {
        if (x < depth(1, IntervalNumbers::Initial) || x > depth(count(), IntervalNumbers::End))
            return std::nullopt;
        while (whole < count() && depth(whole + 1, IntervalNumbers::End) <= x)
            ++whole;
        return ledger->volumeWithin(whole, x, scale);
    }
};

// `a` - `b`, both at their ledgers' own volume places, to a tenth.
ExactInt exactDifference(const VolumeLedger::ExactVolume &a, int placesA, const VolumeLedger::ExactVolume &b,
                         int placesB)
{
    const int places = std::max(placesA, placesB);
    const ExactInt numerator = a.numerator * ExactInt::powerOfTen(places - placesA) * b.denominator
                               - b.numerator * ExactInt::powerOfTen(places - placesB) * a.denominator;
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
    std::vector<Walk> walks;
    for (const ComparedReport &report : reports)
        walks.push_back({report.ledger.get(), ExactInt::powerOfTen(c.m_depthPlaces - report.ledger->depthPlaces())});

    // The depths, turned to grow: each report's own run in order, merged.
    std::vector<ExactInt> &rows = c.m_depthUnits;
    const Walk &own = walks.front();
    if (depths == Depths::FirstTable) {
        // The volume table's rows: each interval's initial depth, and the last end depth.
        rows.reserve(size_t(own.count()) + 1);
        for (int interval = 1; interval <= own.count(); ++interval)
            rows.push_back(own.depth(interval, IntervalNumbers::Initial));
        rows.push_back(own.depth(own.count(), IntervalNumbers::End));
    } else {
        for (const Walk &walk : walks) {
            std::vector<ExactInt> run;
            run.reserve(size_t(walk.count()) * 2);
            for (int interval = 1; interval <= walk.count(); ++interval) {
                for (const Field field : {IntervalNumbers::Initial, IntervalNumbers::End}) {
                    ExactInt d = walk.depth(interval, field);
                    if (run.empty() || run.back() != d)
                        run.push_back(std::move(d));
                }
            }
            std::vector<ExactInt> merged;
            merged.reserve(rows.size() + run.size());
            std::set_union(rows.begin(), rows.end(), run.begin(), run.end(), std::back_inserter(merged));
            rows = std::move(merged);
        }
    }

    const qsizetype count = qsizetype(rows.size());
    std::vector<std::vector<std::optional<VolumeLedger::ExactVolume>>> exact(walks.size());
    c.m_tenths.resize(walks.size());
    for (size_t k = 0; k < walks.size(); ++k) {
        exact[k].reserve(size_t(count));
        c.m_tenths[k].reserve(size_t(count));
        for (const ExactInt &x : rows) {
            exact[k].push_back(walks[k].volumeAt(x));
            c.m_tenths[k].push_back(exact[k].back() ? std::optional(walks[k].ledger->tenthsOf(*exact[k].back()))
                                                    : std::nullopt);
        }
    }
    if (c.hasDifference()) {
        c.m_difference.reserve(size_t(count));
        const int placesA = walks[0].ledger->volumePlaces();
        const int placesB = walks[1].ledger->volumePlaces();
        for (qsizetype row = 0; row < count; ++row) {
            const auto &a = exact[0][size_t(row)];
            const auto &b = exact[1][size_t(row)];
            c.m_difference.push_back(a && b ? std::optional(exactDifference(*a, placesA, *b, placesB)) : std::nullopt);
        }
    }
    // Back from the turned depths to the depths as the reports write them.
    if (first.numbers().direction() == IntervalNumbers::Direction::Up) {
        for (ExactInt &x : rows)
            x = -x;
    }
    return c;
}

QString Comparison::depthText(int row) const
{
    return fixedPointText(m_depthUnits[size_t(row)], m_depthPlaces, m_depthPoint);
}

double Comparison::depthNumber(int row) const
{
    return m_depthUnits[size_t(row)].toDouble(m_depthPlaces);
}

const std::optional<ExactInt> &Comparison::tenths(int report, int row) const
{
    return m_tenths[size_t(report)][size_t(row)];
}

QString Comparison::volumeText(int report, int row) const
{
    const std::optional<ExactInt> &t = tenths(report, row);
    return t ? FigureText(ledger(report), m_depthPlaces).tenths(*t) : QString();
}

std::optional<double> Comparison::volumeNumber(int report, int row) const
{
    const std::optional<ExactInt> &t = tenths(report, row);
    return t ? std::optional(t->toDouble(1)) : std::nullopt;
}

const std::optional<ExactInt> &Comparison::differenceTenths(int row) const
{
    static const std::optional<ExactInt> none;
    return hasDifference() ? m_difference[size_t(row)] : none;
}

QString Comparison::differenceText(int row) const
{
    const std::optional<ExactInt> &t = differenceTenths(row);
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
        QStringList line{figures.depth(m_depthUnits[size_t(row)])};
        for (int k = 0; k < reportCount(); ++k)
            line << text(tenths(k, row));
        if (hasDifference())
            line << text(m_difference[size_t(row)]);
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
    const auto write = [&](const std::optional<ExactInt> &t) {
        if (t)
            figures.writeTenths(out, *t);
        else
            out.plainField({});
    };
    for (int row = 0; row < rowCount(); ++row) {
        figures.writeDepth(out, m_depthUnits[size_t(row)]);
        for (int k = 0; k < reportCount(); ++k)
            write(tenths(k, row));
        if (hasDifference())
            write(m_difference[size_t(row)]);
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
        const std::optional<ExactInt> &difference = m_difference[size_t(row)];
        if (!difference)
            continue;
        const ExactInt &own = *tenths(0, row);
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
