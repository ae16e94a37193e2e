#pragma once

#include "volume/pdfcontent.h"

#include <QByteArray>
#include <QPageSize>
#include <QString>

#include <optional>

class QChart;
class QLocale;
class QSaveFile;
class QWidget;
class Services;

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
