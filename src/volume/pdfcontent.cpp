#include "volume/pdfcontent.h"

#include "volume/volumetable.h"

PdfReport pdfReportOf(const VolumeTable &table, QDate date)
{
    const IntervalSource &source = table.source;
    PdfReport report;
    report.reportPath = source.origin.reportPath;
    report.colEnd1 = source.origin.colEnd1;
    report.colEnd2 = source.origin.colEnd2;
    report.date = date;
    report.warnings = source.warnings();
    if (const auto *totals = std::get_if<VolumeTotals>(&table.totals)) {
        report.totals = totals->summary();
        report.table = cutFillCells(table.rows, *totals);
    } else {
        report.table = volumeTableCells(table.rows);
    }
    return report;
}
