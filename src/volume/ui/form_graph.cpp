#include "volume/ui/form_graph.h"

#include "platform/chartcontrol.h"
#include "platform/chartexport.h"
#include "platform/twips.h"
#include "volume/chartplace.h"
#include "volume/ui/pdfreport.h"
#include "volume/volumeoutputs.h"

#include <QAction>
#include <QShortcut>

Form_Graph::Form_Graph(const ChartTable &table, Services &services, QWidget *parent)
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
    Form_Load(table);
}

QChart *Form_Graph::chart() const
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
