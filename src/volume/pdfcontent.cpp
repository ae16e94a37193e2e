/*
 * Copies what a PDF report states into plain structs. For one report the text comes from a volume
 * table's ledger and origin; for a comparison, from the Comparison and a list of PdfSource entries
 * built beforehand with pdfSourceOf, and the single report's path, column ends and warnings then
 * stay at their defaults.
 */
#include "volume/pdfcontent.h"

#include "volume/comparison.h"
#include "volume/depthtables.h"
#include "volume/volumefactors.h"
#include "volume/volumeoutputs.h"
#include "volume/volumetable.h"

PdfReport pdfReportOf(const VolumeTable &table, QDate date, const PdfAnswers &answers)
{
    const IntervalSource &source = table.source;
    PdfReport report;
    report.reportPath = source.origin.reportPath;
    report.colEnd1 = source.origin.colEnd1;
    report.colEnd2 = source.origin.colEnd2;
    report.date = date;
    report.warnings = source.warnings();
    report.totals = table.ledger.totalsSummary();
    report.table = volumeCells(table.ledger, true);
    report.fromBottom = table.ledger.fromBottom();
    // Factored totals are dropped when the ledger refuses totals, even if `answers` holds them.
    if (answers.factored && !table.ledger.totalsRefusal())
        report.factors = answers.factored->factorsText() + QStringLiteral(": ") + answers.factored->summary();
    if (answers.bands)
        report.bands = answers.bands->cells();
    return report;
}

PdfSource pdfSourceOf(const VolumeTable &table, const QString &name, bool suggested)
{
    const IntervalOrigin &origin = table.source.origin;
    // Filled by position, so the order must follow PdfSource's fields.
    return {name, origin.reportPath, origin.colEnd1, origin.colEnd2, suggested, table.source.warnings()};
}

PdfReport comparedPdfReportOf(const Comparison &comparison, const QList<PdfSource> &sources, QDate date)
{
    PdfReport report;
    report.date = date;
    report.table = comparison.cells();
    report.sources = sources;
    report.summary = comparison.summary();
    return report;
}
