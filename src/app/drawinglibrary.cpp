// The library that draws the chart and the PDF report of a batch, which `tarvel` opens when the
// command line asks for --chart or --pdf: QtGui and QtSvg, no window.
#include "app/batch.h"
#include "app/commandline.h"
#include "app/libraryexports.h"
#include "app/startup.h"
#include "draw/chartimage.h"
#include "draw/depthchart.h"
#include "draw/pdfreport.h"
#include "volume/comparison.h"
#include "volume/pdfcontent.h"
#include "volume/volumeoutputs.h"
#include "volume/volumetable.h"

#include <QDate>
#include <QGuiApplication>
#include <QLocale>

#include <memory>

namespace {

// The chart as the chart window shows it, its export writes it and the PDF report draws it: laid
// out once for both.
class DrawnReport final : public ReportPictures
{
public:
    explicit DrawnReport(const VolumeTable &table)
        : m_table(table)
    {
        m_chart.setContent(chartContent(&table.ledger), QLocale());
    }

    std::optional<QByteArray> chart(QSize size, ChartExport::ImageFormat format) override
    {
        return ChartExport::chartImage(&m_chart, size, format);
    }

    std::optional<QByteArray> pdf(const PdfAnswers &answers) override
    {
        return pdfReport(pdfReportOf(m_table, QDate::currentDate(), answers), &m_chart, pageSizeFor(QLocale()));
    }

private:
    const VolumeTable &m_table;
    DepthChart m_chart;
};

// A comparison's chart, laid out once for the chart file and the PDF report, as one report's is.
class DrawnComparison final : public ComparedPictures
{
public:
    explicit DrawnComparison(const Comparison &comparison)
        : m_comparison(comparison)
    {
        m_chart.setContent(comparison.chart(), QLocale());
    }

    std::optional<QByteArray> chart(QSize size, ChartExport::ImageFormat format) override
    {
        return ChartExport::chartImage(&m_chart, size, format);
    }

    std::optional<QByteArray> pdf(const QList<PdfSource> &sources) override
    {
        return pdfReport(comparedPdfReportOf(m_comparison, sources, QDate::currentDate()), &m_chart,
                         pageSizeFor(QLocale()));
    }

private:
    const Comparison &m_comparison;
    DepthChart m_chart;
};

} // namespace

int tarvel_main(int *argc, char **argv)
{
    // The same arguments read again can differ only where a file that they name changed in the
    // meantime, which makes them a usage error.
    const CommandLine line = parseCommandLine(argumentList(*argc, argv));
    if (line.action != CommandLine::Action::Batch)
        return usageError(line.error);
    // The chart and the PDF report need fonts and a painter, not windows: drawn on no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(*argc, argv);
    return runBatch(
        line, [](const VolumeTable &table) { return std::make_unique<DrawnReport>(table); },
        [](const Comparison &comparison) { return std::make_unique<DrawnComparison>(comparison); });
}
