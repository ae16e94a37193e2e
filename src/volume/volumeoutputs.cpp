/*
 * Turns a volume ledger into what is shown or saved: cell lists, CSV bytes, answer lines and chart
 * series. The functions walk the ledger's rows or put a single question to it, and keep no running
 * sums of their own. A ledger refuses its cut and fill totals separately from its answers between
 * the depths, so each output checks the refusal it depends on before asking for either; the plain
 * depth and volume columns need neither check.
 */
#include "volume/volumeoutputs.h"

#include "common/tabletext.h"
#include "volume/figuretext.h"
#include "volume/volumetable.h"

namespace {

// The texts of a row's point on the chart: its volume text and its depth, owning their
// characters, since a chart outlives the volume table it was drawn of.
std::pair<QString, QString> pointTexts(const VolumeLedger &ledger, int row)
{
    return {ledger.volumeText(row), ownedText(ledger.depthText(row))};
}

const QStringList TotalsHeader{QStringLiteral("Cut"), QStringLiteral("Fill"), QStringLiteral("Net")};

// The answer to one number asked for, or why there is none: the volume down to a depth, or the
// depth a volume is reached at.
std::variant<DepthAnswer, QString> answerOf(const VolumeLedger &ledger, bool atDepth, const QString &asked,
                                            const DecimalReader &reader)
{
    Decimal number;
    // Both texts go into one arg() call, which replaces the markers in a single pass: a typed "%2"
    // stays as typed, where chained calls would fill it in.
    if (!reader.read(asked, number))
        return QStringLiteral("\"%1\" is not a %2")
            .arg(asked, atDepth ? QStringLiteral("depth") : QStringLiteral("volume"));
    return atDepth ? ledger.volumeAt(number, asked) : ledger.depthOf(number, asked);
}

} // namespace

QList<QStringList> volumeCells(const VolumeLedger &ledger, bool withTotals, const FactoredTotals *factored)
{
    const bool totals = withTotals && !ledger.totalsRefusal();
    // Factored totals stand only beside the plain ones, so a row has 2, 5 or 8 cells, and refused
    // totals take both groups away without an error.
    factored = totals ? factored : nullptr;
    QList<QStringList> cells;
    cells.reserve(ledger.rowCount() + 1);
    cells.append(volumeTableHeader() + (totals ? TotalsHeader : QStringList())
                 + (factored ? FactoredTotals::header() : QStringList()));
    for (int row = 0; row < ledger.rowCount(); ++row) {
        // The cells outlive the ledger where a report is drawn from them later.
        QStringList cellsOfRow{ownedText(ledger.depthText(row)), ledger.volumeText(row)};
        if (totals) {
            for (const VolumeLedger::Column column : {VolumeLedger::Cut, VolumeLedger::Fill, VolumeLedger::Net})
                cellsOfRow.append(ledger.totalText(column, row));
        }
        if (factored) {
            for (const auto column : {FactoredTotals::Cut, FactoredTotals::Fill, FactoredTotals::Net})
                cellsOfRow.append(factored->text(column, row));
        }
        cells.append(std::move(cellsOfRow));
    }
    return cells;
}

namespace {

// The volume table as CSV, with the totals and the factored totals beside where they are given:
// written field by field, with no cell list made for it.
QByteArray tableCsv(const VolumeLedger &ledger, bool totals, const FactoredTotals *factored)
{
    const QList<VolumeLedger::Column> columns = totals ? QList{VolumeLedger::Counted, VolumeLedger::Cut,
                                                               VolumeLedger::Fill, VolumeLedger::Net}
                                                       : QList{VolumeLedger::Counted};
    // A size estimate of ten bytes a field, the header counted as a row. The added 1 is the depth
    // field, the 4 depth and three factored totals: 99 rows without totals give 100 * 10 * 2 =
    // 2000.
    TableText::CsvWriter writer((qsizetype(ledger.rowCount()) + 1) * 10 * (columns.size() + (factored ? 4 : 1)));
    for (const QString &header : volumeTableHeader() + (totals ? TotalsHeader : QStringList())
                                     + (factored ? FactoredTotals::header() : QStringList()))
        writer.field(header);
    writer.endRecord();
    // A plain number is written in place, with no QString made for it; a decimal comma needs quotes.
    const bool commaPoint = plainDecimalPoint(ledger.numbers().locale()) == ',';
    for (int row = 0; row < ledger.rowCount(); ++row) {
        writer.field(ledger.depthText(row));
        for (const VolumeLedger::Column column : columns) {
            // Where the ledger cannot write the number as plain characters, the condition fails
            // and the field is written from a QString below.
            if (!commaPoint
                && writer.plainFieldWith(64, [&](char *out) { return ledger.plainChars(column, row, out); }))
                continue;
            // The two texts are not interchangeable: the counted column follows the volume table's
            // "#.0" pattern, while a total is a plain tenth with a leading zero below one.
            writer.field(column == VolumeLedger::Counted ? ledger.volumeText(row) : ledger.totalText(column, row));
        }
        if (factored) {
            for (const auto column : {FactoredTotals::Cut, FactoredTotals::Fill, FactoredTotals::Net})
                factored->writeText(writer, column, row);
        }
        writer.endRecord();
    }
    return writer.bytes();
}

} // namespace

QByteArray volumesCsv(const VolumeLedger &ledger)
{
    // The counted sums stand even where the cut and fill totals are refused, so there is no
    // refusal to return here.
    return tableCsv(ledger, false, nullptr);
}

std::variant<QByteArray, VolumeRefusal> totalsCsv(const VolumeLedger &ledger, const FactoredTotals *factored)
{
    // This must come first: without totals the ledger's Cut and Fill columns are empty, and
    // tableCsv() reads them unchecked.
    if (const std::optional<VolumeRefusal> &refusal = ledger.totalsRefusal())
        return *refusal;
    return tableCsv(ledger, true, factored);
}

std::variant<QByteArray, QString> answersCsv(const VolumeLedger &ledger, const QStringList &atDepths,
                                             const QStringList &depthOfVolumes, const DecimalReader &reader)
{
    if (const std::optional<ProfileRefusal> &refusal = ledger.answersRefusal())
        return refusal->text();
    QList<QStringList> lines;
    for (const bool atDepth : {true, false}) {
        for (const QString &asked : atDepth ? atDepths : depthOfVolumes) {
            const auto answer = answerOf(ledger, atDepth, asked, reader);
            // One question without an answer discards the lines gathered so far, so the result is
            // either complete or a reason.
            if (const auto *why = std::get_if<QString>(&answer))
                return *why;
            const DepthAnswer &a = std::get<DepthAnswer>(answer);
            // The depth comes first for both kinds of question: asking where 200.0 is reached
            // gives "122.03,200.0".
            lines.append({a.depth, a.volume});
        }
    }
    return TableText::csv(lines);
}

QString typedAnswer(const VolumeLedger &ledger, bool atDepth, const QString &typed, const QLocale &locale)
{
    // Checked before the typed text is read, so a refused ledger gives its own reason even when
    // the text is no number.
    if (const std::optional<ProfileRefusal> &refusal = ledger.answersRefusal())
        return QStringLiteral("no answers between the depths: ") + refusal->text();
    // A typed number reads with the report's decimal mark, as its depths and volumes did.
    const auto answer = answerOf(ledger, atDepth, typed.trimmed(), DecimalReader(locale, ledger.numbers().mark()));
    if (const auto *why = std::get_if<QString>(&answer))
        return *why;
    const DepthAnswer &a = std::get<DepthAnswer>(answer);
    return atDepth ? QStringLiteral("at %1: %2").arg(a.depth, a.volume)
                   : QStringLiteral("%1 reached at %2").arg(a.volume, a.depth);
}

QString pointerAnswer(const VolumeLedger &ledger, double depth)
{
    if (ledger.answersRefusal())
        return {};
    // A missing answer yields an empty label, its reason dropped.
    const auto answer = ledger.volumeAt(depth);
    const auto *a = std::get_if<DepthAnswer>(&answer);
    return a ? a->depth + QStringLiteral(": ") + a->volume : QString();
}

ChartSeries depthSeries(const std::shared_ptr<const VolumeLedger> &ledger, const QString &label)
{
    ChartSeries series;
    series.label = label;
    const int rows = ledger->rowCount();
    series.points.reserve(rows);
    for (int row = 0; row < rows; ++row)
        series.points.append({ledger->volumeNumber(row), ledger->depthNumber(row), {}, {}});
    // The captured shared pointer keeps the ledger alive as long as the series can ask for texts.
    // The index passed in is a ledger row, which holds because every row adds a point, also one
    // without a depth.
    series.texts = [ledger](int row) { return pointTexts(*ledger, row); };
    return series;
}

ChartContent chartContent(const VolumeLedger *ledger, bool cutAndFill)
{
    ChartSeries depths;
    depths.label = QStringLiteral("depth");
    ChartContent content{QStringLiteral("Volume"), QStringLiteral("Depth"), {}};
    if (!ledger) {
        depths.points.append({0.0, std::nullopt, QString(), QString()});
        content.series.append(depths);
        return content;
    }
    const int rows = ledger->rowCount();
    depths.points.reserve(rows);
    // Texts are made up front here, since a raw pointer gives the content no hold on the ledger.
    for (int row = 0; row < rows; ++row) {
        auto [volume, depth] = pointTexts(*ledger, row);
        depths.points.append(
            {ledger->volumeNumber(row), ledger->depthNumber(row), std::move(volume), std::move(depth)});
    }
    content.series.append(depths);
    if (!cutAndFill || ledger->totalsRefusal())
        return content;
    for (const auto &[column, label] :
         {std::pair{VolumeLedger::Cut, QStringLiteral("cut")}, std::pair{VolumeLedger::Fill, QStringLiteral("fill")}}) {
        ChartSeries series;
        series.label = label;
        series.points.reserve(rows);
        for (int row = 0; row < rows; ++row) {
            // The depth series must stay first in the list: cut and fill borrow its depths and
            // texts, and so share its gaps.
            const ChartSeries::Point &depth = content.series.constFirst().points[row];
            series.points.append(
                {ledger->totalNumber(column, row), depth.y, ledger->totalText(column, row), depth.yText});
        }
        content.series.append(series);
    }
    return content;
}
