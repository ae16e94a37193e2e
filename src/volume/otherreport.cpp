/*
 * Reads further reports from files and sets them beside the main one. readOtherReport() runs a
 * chain, from reading the file through settling the column ends and filling the grid to
 * calculating the volumes, and the first step that fails ends it with a message. compareReports()
 * hands the resulting ledgers to Comparison, and the remaining functions word the outcome for
 * display, relying on `suggested` to tell where the ends came from.
 */
#include "volume/otherreport.h"

#include "columns/columnsuggestion.h"
#include "report/filledgrid.h"
#include "report/reportreader.h"
#include "report/statustexts.h"

#include <QFileInfo>

namespace {

// What names the report's own curve where its text came from no file.
const QString UnnamedReport = QStringLiteral("report text");

// Shares ownership of the whole table while pointing at the ledger inside it, so the ledger stays
// valid as long as the returned pointer lives, even after the table's other owners are gone.
std::shared_ptr<const VolumeLedger> ledgerOf(const std::shared_ptr<const VolumeTable> &table)
{
    return {table, &table->ledger};
}

} // namespace

ComparedReport OtherReport::compared() const
{
    return {name, ledgerOf(table)};
}

QString OtherReport::endsText() const
{
    return QStringLiteral("%1: column ends %2 and %3, %4")
        .arg(name)
        .arg(ends.end1)
        .arg(ends.end2)
        .arg(suggested ? QStringLiteral("suggested") : QStringLiteral("the main window's"));
}

std::variant<OtherReport, QString> readOtherReport(const QString &path, std::optional<ColumnEndPair> ends,
                                                   DecimalMark mark, const QLocale &locale)
{
    OtherReport other;
    other.path = path;
    other.name = QFileInfo(path).fileName();
    // Holds `other` by reference and puts its name before the reason, so the name has to be set
    // before the first refusal.
    const auto refused = [&other](const QString &why) { return other.name + QStringLiteral(": ") + why; };

    const ReportRead read = readReportFile(path);
    if (!read.ok)
        return refused(read.reason.isEmpty() ? QStringLiteral("cannot be read")
                                             : QStringLiteral("cannot be read: ") + read.reason);
    if (read.itemsKept == 0)
        return refused(QStringLiteral("no line holds \">\""));
    // Given ends are taken as they are; the report's own lines are consulted only without them.
    // Past this block `ends` holds a value either way, which the dereferences below rely on.
    if (!ends) {
        const ColumnSuggestion::Result suggestion = ColumnSuggestion::suggest(read.text);
        if (!suggestion.found())
            return refused(ColumnSuggestion::statusText(suggestion));
        ends = ColumnEndPair{suggestion.end1, suggestion.end2};
        other.suggested = true;
    }
    other.ends = *ends;

    auto filled = fillGrid(read.text, path, ends->end1, ends->end2, locale, FillGridChecks::Skip, mark);
    if (const auto *refusal = std::get_if<FillGridRefusal>(&filled))
        return refused(refusalMessage(*refusal));
    auto volumes = calculateVolumes(std::get<FilledGrid>(filled));
    if (const auto *refusal = std::get_if<VolumeRefusal>(&volumes))
        return refused(QStringLiteral("no volume table: ") + refusal->text());
    // The refusal has returned above, so the variant is sure to hold the table here.
    other.table = std::get<std::shared_ptr<const VolumeTable>>(std::move(volumes));
    return other;
}

std::variant<Comparison, QString> compareReports(const std::shared_ptr<const VolumeTable> &own,
                                                 const QList<OtherReport> &others, Comparison::Depths depths)
{
    const QString ownName = own->source.origin.reportName();
    QList<ComparedReport> reports;
    reports.append({ownName.isEmpty() ? UnnamedReport : ownName, ledgerOf(own)});
    for (const OtherReport &other : others) {
        // A copy, so that exchanging its ledger for one summed from the bottom leaves the table
        // kept in `other` as it was. Calling this again after the own table changes its direction
        // therefore starts from the same ledgers.
        ComparedReport compared = other.compared();
        if (own->ledger.fromBottom())
            compared.ledger = std::make_shared<const VolumeLedger>(compared.ledger->summedFromBottom());
        reports.append(std::move(compared));
    }
    return Comparison::build(reports, depths);
}

// Only the report added last has its ends named, however many there are; the summary follows when
// the comparison has a difference.
QString comparisonStatus(const Comparison &comparison, const QList<OtherReport> &others)
{
    QString status = others.isEmpty() ? QString() : others.constLast().endsText();
    if (comparison.hasDifference())
        status += StatusTexts::Separator + comparison.summary();
    return status;
}

// Given ends are tested first, so for them `mainEnds` plays no part. Suggested ends of 24 and 40
// bring no offer while the main window also has 24 and 40, since dividing again would change
// nothing; at 24 and 41 its ends are offered.
QString endsOffer(const OtherReport &other, ColumnEndPair mainEnds)
{
    if (!other.suggested)
        return QStringLiteral("Take its suggested ends");
    if (other.ends == mainEnds)
        return {};
    return QStringLiteral("Take the main window's ends");
}
