/*
 * Reads PDF files for tests by running the poppler command-line tools and turning their output
 * into Qt values. The functions that need a tool go through run(), which yields no bytes on
 * failure, so a broken tool shows up as an empty result and not as an error. Page texts from
 * pageTexts() are the input for pageTable() and tableRows(), which pick out the table cells.
 */
#include "support/pdftools.h"

#include "support/testfiles.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace PdfTools {

namespace {

struct Tool
{
    const char *name;
    QString path;
};

// The paths are macros set by the build; missingTools() tells whether they lead to programs that
// can be run.
const Tool PdfToText{"pdftotext", QStringLiteral(TARVEL_PDFTOTEXT)};
const Tool PdfInfo{"pdfinfo", QStringLiteral(TARVEL_PDFINFO)};
const Tool PdfToPpm{"pdftoppm", QStringLiteral(TARVEL_PDFTOPPM)};
const Tool PdfImages{"pdfimages", QStringLiteral(TARVEL_PDFIMAGES)};

// The tool's standard output; empty when it failed.
QByteArray run(const Tool &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool.path, arguments);
    // Waits up to 60 seconds; a tool that could not start fails here too. The exit code means
    // something only after a normal exit, so that is checked first.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

} // namespace

QString missingTools()
{
    for (const Tool &tool : {PdfToText, PdfInfo, PdfToPpm, PdfImages}) {
        if (!QFileInfo(tool.path).isExecutable())
            return QStringLiteral("%1 was not found when the build was configured; scripts/install-deps installs "
                                  "poppler-utils")
                .arg(QLatin1String(tool.name));
    }
    return {};
}

QString info(const QString &pdf, const char *field)
{
    const QString text = QString::fromUtf8(run(PdfInfo, {pdf}));
    // Multiline mode lets ^ and $ match at each line, so "Pages" finds the line "Pages:  3" and
    // gives "3". A field that is not there gives an empty string.
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(QLatin1String(field)),
                                  QRegularExpression::MultilineOption);
    return line.match(text).captured(1).trimmed();
}

QStringList pageTexts(const QString &pdf)
{
    QStringList pages = QString::fromUtf8(run(PdfToText, {QStringLiteral("-raw"), pdf, QStringLiteral("-")}))
                            .split(QLatin1Char('\f'));
    // pdftotext ends every page with a form feed, so two pages split into three pieces, the last
    // one empty. Only that piece is removed, which keeps a blank last page in the count.
    if (!pages.isEmpty() && pages.constLast().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QStringList pageTexts(const QByteArray &pdf, const QString &folder)
{
    // The name is fixed, so a further call with the same folder overwrites the file.
    const QString path = folder + QStringLiteral("/read.pdf");
    if (!TestFiles::write(path, pdf))
        return {};
    return pageTexts(path);
}

PageTable pageTable(const QString &text)
{
    static const QRegularExpression footer(QStringLiteral("(page \\d+ of \\d+)$"));
    PageTable page;
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // The footer is tested first, as it would otherwise be taken for a row. Lines above the
        // first heading are skipped.
        const QRegularExpressionMatch number = footer.match(line);
        if (number.hasMatch())
            page.footer = number.captured(1);
        else if (line == QLatin1String("Depth Volume") || line == QLatin1String("Depth Volume Cut Fill Net"))
            ++page.headers;
        else if (page.headers > 0)
            page.rows.append(line.split(QLatin1Char(' ')));
    }
    return page;
}

QList<QStringList> tableRows(const QStringList &pages)
{
    QList<QStringList> rows;
    for (const QString &page : pages)
        rows.append(pageTable(page).rows);
    return rows;
}

QList<QSize> imageSizes(const QString &pdf)
{
    QList<QSize> sizes;
    // "page num type width height ...", after two heading lines
    const QStringList lines = QString::fromUtf8(run(PdfImages, {QStringLiteral("-list"), pdf}))
                                  .split(QLatin1Char('\n'));
    for (const QString &line : lines.mid(2)) {
        const QStringList fields = line.simplified().split(QLatin1Char(' '));
        // The line end after the last image leaves an empty line, which has too few fields and is
        // passed over.
        if (fields.size() > 4)
            sizes.append(QSize(fields[3].toInt(), fields[4].toInt()));
    }
    return sizes;
}

QImage renderPage(const QString &pdf, int page, const QString &folder, int dpi)
{
    const QString prefix = folder + QStringLiteral("/page");
    // First and last page are the same, so one page is drawn; -singlefile keeps the page number
    // out of the name, giving page.png.
    run(PdfToPpm, {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                   QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"),
                   pdf, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

} // namespace PdfTools
