/*
 * Joins the PDF writer to the window services: one function asks for the target path, the other
 * writes to it and reports a failure.
 */
#include "volume/ui/pdfreport.h"

#include "common/savefile.h"
#include "common/savenames.h"
#include "draw/pdfreport.h"
#include "platform/services.h"

#include <QLocale>

std::optional<QString> askPdfFile(QWidget *parent, Services &services, const QString &reportPath)
{
    return services.saveFile(
        parent, {QStringLiteral("Save as PDF"), QStringLiteral("PDF document|*.pdf"),
                 SaveNames::besideReport(reportPath, QStringLiteral(".pdf"), QStringLiteral("volumes.pdf")),
                 QStringLiteral("pdf")});
}

bool writePdfReport(QWidget *parent, Services &services, const QString &path, const PdfReport &report,
                    const DepthChart *chart)
{
    // The paper follows the application's default locale at the moment of writing; the message
    // below is reached only when the save fails.
    if (savePdfReport(path, report, chart, pageSizeFor(QLocale())))
        return true;
    services.message(parent, QLatin1String(SaveFile::ErrorMessage), MessageButtons::Ok);
    return false;
}
