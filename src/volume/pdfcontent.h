#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class BandTable;
class Comparison;
class FactoredTotals;
struct VolumeTable;

// One of the reports that a comparison's PDF report compares: where it came from, how it was
// divided and the warnings of its checks.
struct PdfSource
{
    QString name;       // as the comparison names it
    QString reportPath; // the report file as given; empty when the text came from no file
    int colEnd1 = 0;
    int colEnd2 = 0;
    bool suggested = false; // the column ends are those its own lines suggested
    QStringList warnings;
};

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
    // "fill × 1.25 from 0.00 to 10.00, × 1.10 below: cut 214.7, fill 159.5, net 55.2", after the
    // totals; empty without factors.
    QString factors{};
    // Where the table is summed from the bottom, which the summary says, and whose whole then stands
    // in its first row.
    bool fromBottom = false;
    // The volumes by band, the header first, after the volume table; empty where none were asked
    // for.
    QList<QStringList> bands{};
    // A comparison: the reports compared, in the order of the table's columns, which stand in
    // place of the report file, its column ends and its warnings; and the comparison's summary,
    // in place of the table's.
    QList<PdfSource> sources{};
    QString summary{};
};

// What a PDF report shows besides the volume table, where it was asked for.
struct PdfAnswers
{
    const FactoredTotals *factored = nullptr; // stated with the factored totals after the totals
    const BandTable *bands = nullptr;
};

// The report of a volume table and of what it was built from, made on `date`: the report file,
// the column ends, the warnings of the checks of the interval list, and the table's rows; and the
// factored totals and the bands of `answers`.
PdfReport pdfReportOf(const VolumeTable &table, QDate date, const PdfAnswers &answers = {});

// Where a compared report's volume table came from, named as the comparison names it.
PdfSource pdfSourceOf(const VolumeTable &table, const QString &name, bool suggested);

// The report of a comparison of the reports `sources`, made on `date`: the sources, the
// comparison's summary, and its table.
PdfReport comparedPdfReportOf(const Comparison &comparison, const QList<PdfSource> &sources, QDate date);
