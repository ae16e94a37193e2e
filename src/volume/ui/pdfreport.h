#pragma once

#include "volume/depthtables.h"
#include "volume/volumefactors.h"
#include "volume/volumetable.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QPageSize>
#include <QString>
#include <QStringList>

#include <optional>

class QChart;
class QLocale;
class QSaveFile;
class QWidget;
class Services;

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

// The paper of the user's locale: Letter where it is in use, else A4.
QPageSize pageSizeFor(const QLocale &locale);

// The report as a portrait PDF: the heading, the warnings, the chart across the page width as
// vectors, then the table in columns that run on over further pages, each page numbered
// "page k of n". `chart` is the caller's; it keeps its size, and a null chart is left out.
// nullopt when it cannot be made.
std::optional<QByteArray> pdfReport(const PdfReport &report, QChart *chart, const QPageSize &pageSize);

// The same into a file, whole or not at all: an existing file stays as it was unless the new one
// is complete. `file` is not open yet.
bool savePdfReport(QSaveFile &file, const PdfReport &report, QChart *chart, const QPageSize &pageSize);
bool savePdfReport(const QString &path, const PdfReport &report, QChart *chart, const QPageSize &pageSize);

// "Save as PDF..." of a window, in two steps so that nothing is drawn for a cancelled dialog: the
// file, asked for through the services with the report's base name proposed (nullopt on a
// cancel), and then the report written into it with the chart on the paper of the user's locale,
// whole or not at all. A failed write shows its message through the services and gives false.
std::optional<QString> askPdfFile(QWidget *parent, Services &services, const QString &reportPath);
bool writePdfReport(QWidget *parent, Services &services, const QString &path, const PdfReport &report, QChart *chart);
