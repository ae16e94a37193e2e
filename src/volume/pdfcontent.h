#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

struct VolumeTable;

// What a PDF report states besides its chart: where the volumes came from, the warnings of the
// checks, and the volume table.
struct PdfReport
{
    QString reportPath; // the report file's full path; empty when the text came from no file
    int colEnd1 = 0;
    int colEnd2 = 0;
    QDate date; // the day the report is made
    QStringList warnings;
    // Row 0 the header ("Depth", "Volume", and "Cut", "Fill", "Net" where there are totals), then
    // the rows: depth and volume exactly as the volume window shows them, and the totals beside.
    QList<QStringList> table;
    // "cut 214.7, fill 127.6, net 87.1", at the end of the summary under the heading; empty where
    // there are no totals.
    QString totals;
};

// The report of a volume table and of what it was built from, made on `date`: the report file,
// the column ends, the warnings of the checks of the interval list, and the table's rows.
PdfReport pdfReportOf(const VolumeTable &table, QDate date);
