#include "volume/ui/form_graph.h"

#include "platform/chartcontrol.h"
#include "platform/chartexport.h"
#include "platform/controls.h"
#include "platform/screenfit.h"
#include "platform/twips.h"
#include "report/statustexts.h"
#include "volume/chartplace.h"
#include "volume/ui/pdfreport.h"
#include "volume/volumeoutputs.h"

#include <QAction>
#include <QShortcut>

namespace {

// The client area's height in twips; the status line stands under it.
constexpr int ClientHeight = 5280;

} // namespace

Form_Graph::Form_Graph(const ChartTable &table, Services &services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
{
    setObjectName(QStringLiteral("Form_Graph"));
    setAttribute(Qt::WA_DeleteOnClose);
    ScreenFit::keepOnScreen(this);
    setWindowTitle(QStringLiteral("Form1"));
    // The status line adds its height under the client area of 6330 x 5280 twips.
    resize(Twips::toPixels(0, 0, 6330, ClientHeight + StatusLine::HeightTwips + StatusLine::MarginTwips).size());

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

    Status = new StatusLine(this);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setGeometry(Twips::toPixels(120, ClientHeight, 6090, StatusLine::HeightTwips));
    Status->setAccessibleName(QStringLiteral("Chart status"));

    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &QWidget::close);
    Form_Load(table);
}

DepthChart *Form_Graph::chart() const
{
    return ChartCalc->chart();
}

void Form_Graph::Form_Load(const ChartTable &table)
{
    showTable(table);
}

void Form_Graph::showTable(const ChartTable &table)
{
    m_table = table;
    const std::shared_ptr<const VolumeTable> &shown = m_table.table();
    m_savePdf->setEnabled(shown != nullptr);
    m_cutAndFill->setEnabled(shown && !shown->ledger.totalsRefusal());
    showCutAndFill();
    m_olderThanVolumes = false;
    showStatus();
}

void Form_Graph::volumeTableBuilt(const VolumeTable &table)
{
    const std::shared_ptr<const VolumeTable> &shown = m_table.table();
    m_olderThanVolumes = !shown || shown->source.origin.generation != table.source.origin.generation;
    showStatus();
}

void Form_Graph::showStatus()
{
    // Without a table, the empty row drawn came from no report.
    const std::shared_ptr<const VolumeTable> &shown = m_table.table();
    if (!shown)
        Status->setStatus(m_olderThanVolumes ? QLatin1String(StatusTexts::ChartOlder) : QString());
    else
        Status->setStatus(
            StatusTexts::chartStatus(shown->source.origin.reportName(), shown->intervalCount(), m_olderThanVolumes));
}

void Form_Graph::showCutAndFill()
{
    ChartCalc->setContent(m_table.content(m_cutAndFill->isChecked()));
}

QString Form_Graph::pointerText(double depth)
{
    const std::shared_ptr<const VolumeTable> &shown = m_table.table();
    return shown ? pointerAnswer(shown->ledger, depth) : QString();
}

void Form_Graph::highlightRow(int index)
{
    ChartCalc->setHighlightedRow(index);
}

void Form_Graph::ChartCalc_SaveAsPdf()
{
    const std::shared_ptr<const VolumeTable> &shown = m_table.table();
    if (!shown)
        return;
    const std::optional<QString> path = askPdfFile(this, m_services, shown->source.origin.reportPath);
    if (!path)
        return;
    writePdfReport(this, m_services, *path, pdfReportOf(*shown, QDate::currentDate()), chart());
}
