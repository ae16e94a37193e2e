#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

// A PDF read back as a reader would, with poppler's tools (scripts/install-deps installs
// poppler-utils): its text page by page, its document fields, its images, a page as a picture.
namespace PdfTools {

// Why the tools cannot be used: one was not found when the build was configured; empty when all
// are there. Without them a PDF is not checked at all, which must not pass.
QString missingTools();

// A field of pdfinfo, as "Pages" or "Page size"; empty when the PDF cannot be read.
QString info(const QString &pdf, const char *field);

// The text of each page in the order it was drawn (pdftotext -raw).
QStringList pageTexts(const QString &pdf);
// The same of a PDF held in memory; `folder` takes the file that is read.
QStringList pageTexts(const QByteArray &pdf, const QString &folder);

// What one page shows of a volume table: the headers "Depth Volume" (with "Cut Fill Net" beside
// them where the totals stand there), the rows after the first of
// them, and its number.
struct PageTable
{
    int headers = 0;
    QList<QStringList> rows;
    QString footer; // "page k of n"
};
PageTable pageTable(const QString &text);
// The table's rows over all the pages, in order.
QList<QStringList> tableRows(const QStringList &pages);

// The pixel sizes of the images in the PDF.
QList<QSize> imageSizes(const QString &pdf);

// A page drawn at `dpi`; `folder` takes the picture file. Null when it cannot be drawn.
QImage renderPage(const QString &pdf, int page, const QString &folder, int dpi = 50);

} // namespace PdfTools
