#include "volume/ui/form_graph.h"

#include "platform/chartcontrol.h"
#include "platform/chartexport.h"
#include "platform/twips.h"
#include "volume/chartplace.h"
#include "volume/ui/pdfreport.h"
#include "volume/volumechart.h"

#include <QAction>
#include <QShortcut>

Form_Graph::Form_Graph(std::shared_ptr<const VolumeTable> table, Services &services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
{
    setObjectName(QStringLiteral("Form_Graph"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Form1"));
    resize(Twips::toPixels(0, 0, 6330, 5280).size());

    ChartCalc = new ChartControl(this);
    ChartCalc->setObjectName(QStringLiteral("ChartCalc"));
    ChartCalc->setGeometry(Twips::toPixels(ChartPlace::Left, ChartPlace::Top, ChartPlace::Width, ChartPlace::Height));
    ChartCalc->setAccessibleName(QStringLiteral("Depth-volume chart"));
    ChartExport::installChartExportMenu(ChartCalc, ChartCalc->chart(), services);
    m_savePdf = new QAction(QStringLiteral("Save as PDF..."), ChartCalc);
    m_savePdf->setEnabled(false);
    connect(m_savePdf, &QAction::triggered, this, &Form_Graph::ChartCalc_SaveAsPdf);
    ChartCalc->addAction(m_savePdf);
    m_cutAndFill = new QAction(QStringLiteral("Show cut and fill"), ChartCalc);
    m_cutAndFill->setCheckable(true);
    connect(m_cutAndFill, &QAction::toggled, this, &Form_Graph::showCutAndFill);
    ChartCalc->addAction(m_cutAndFill);
    ChartCalc->setPointerText([this](double, double depth) { return pointerText(depth); });
    connect(ChartCalc, &ChartControl::rowClicked, this, &Form_Graph::rowClicked);
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &QWidget::close);
    Form_Load(std::move(table));
}

DepthChart *Form_Graph::chart() const
{
    return ChartCalc->chart();
}

void Form_Graph::Form_Load(std::shared_ptr<const VolumeTable> table)
{
    showTable(std::move(table));
}

void Form_Graph::showTable(std::shared_ptr<const VolumeTable> table)
{
    m_table = std::move(table);
    m_savePdf->setEnabled(m_table != nullptr);
    m_profile.reset();
    m_cutAndFill->setEnabled(m_table && std::holds_alternative<VolumeTotals>(m_table->totals));
    showCutAndFill();
}

void Form_Graph::showCutAndFill()
{
    ChartContent content = volumeChart(m_table ? m_table->rows : QList<VolumeRow>{VolumeRow{}}, locale());
    if (m_cutAndFill->isChecked() && m_table) {
        if (const auto *totals = std::get_if<VolumeTotals>(&m_table->totals))
            content.series.append(cutFillSeries(content.series.constFirst(), *totals));
    }
    ChartCalc->setContent(content);
}

QString Form_Graph::pointerText(double depth)
{
    if (!m_table)
        return QString();
    if (!m_profile)
        m_profile = DepthProfile::of(*m_table, QLocale());
    const auto *profile = std::get_if<DepthProfile>(&*m_profile);
    const std::optional<DepthAnswer> answer = profile ? profile->volumeAt(depth) : std::nullopt;
    return answer ? answer->depth + QStringLiteral(": ") + answer->volume : QString();
}

void Form_Graph::highlightRow(int index)
{
    ChartCalc->setHighlightedRow(index);
}

void Form_Graph::ChartCalc_SaveAsPdf()
{
    if (!m_table)
        return;
    const std::optional<QString> path = askPdfFile(this, m_services, m_table->source.origin.reportPath);
    if (!path)
        return;
    writePdfReport(this, m_services, *path, pdfReportOf(*m_table, QDate::currentDate()), chart());
}
