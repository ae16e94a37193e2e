#pragma once

#include "volume/pdfcontent.h"

#include <QByteArray>
#include <QPageSize>
#include <QString>

#include <optional>

class DepthChart;
class QLocale;
class QSaveFile;

// The paper of the user's locale: Letter where it is in use, else A4.
QPageSize pageSizeFor(const QLocale &locale);

// The report as a portrait PDF: the heading, the warnings, the chart across the page width as
// vectors, then the table in columns that run on over further pages, each page numbered
// "page k of n". `chart` is the caller's and keeps its size; a null chart is left out. nullopt
// when it cannot be made.
std::optional<QByteArray> pdfReport(const PdfReport &report, const DepthChart *chart, const QPageSize &pageSize);

// The same into a file, whole or not at all: an existing file stays as it was unless the new one
// is complete. `file` is not open yet.
bool savePdfReport(QSaveFile &file, const PdfReport &report, const DepthChart *chart, const QPageSize &pageSize);
bool savePdfReport(const QString &path, const PdfReport &report, const DepthChart *chart, const QPageSize &pageSize);
