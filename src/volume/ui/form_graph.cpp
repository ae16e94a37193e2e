#include "volume/ui/form_graph.h"

#include "platform/chartcontrol.h"
#include "platform/chartexport.h"
#include "platform/twips.h"
#include "volume/ui/pdfreport.h"

#include <QAction>
#include <QShortcut>

Form_Graph::Form_Graph(const ChartTable &chartTable, Services &services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
{
    setObjectName(QStringLiteral("Form_Graph"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Form1"));
    resize(Twips::toPixels(0, 0, 6330, 5280).size());

    ChartCalc = new ChartControl(this);
    ChartCalc->setObjectName(QStringLiteral("ChartCalc"));
    ChartCalc->setGeometry(Twips::toPixels(360, 180, 5655, 4695));
    ChartCalc->setCategoryAxisTitle(QStringLiteral("Volume"));
    ChartCalc->setValueAxisTitle(QStringLiteral("Depth"));
    ChartCalc->setAccessibleName(QStringLiteral("Depth-volume chart"));
    ChartExport::installChartExportMenu(ChartCalc, ChartCalc->chart(), services);
    m_savePdf = new QAction(QStringLiteral("Save as PDF..."), ChartCalc);
    m_savePdf->setEnabled(false);
    connect(m_savePdf, &QAction::triggered, this, &Form_Graph::ChartCalc_SaveAsPdf);
    ChartCalc->addAction(m_savePdf);
    connect(ChartCalc, &ChartControl::rowClicked, this, &Form_Graph::rowClicked);
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &QWidget::close);
    Form_Load(chartTable);
}

QChart *Form_Graph::chart() const
{
    return ChartCalc->chart();
}

void Form_Graph::Form_Load(const ChartTable &chartTable)
{
    ChartCalc->setChartType(1);
    showTable(chartTable);
}

void Form_Graph::showTable(const ChartTable &chartTable)
{
    m_table = chartTable;
    ChartCalc->setData(chartTable);
}

void Form_Graph::setMadeFrom(std::optional<IntervalSource> source)
{
    m_madeFrom = std::move(source);
    m_savePdf->setEnabled(m_madeFrom.has_value());
}

void Form_Graph::highlightRow(int index)
{
    ChartCalc->setHighlightedRow(index);
}

void Form_Graph::ChartCalc_SaveAsPdf()
{
    if (!m_madeFrom)
        return;
    const std::optional<QString> path = askPdfFile(this, m_services, m_madeFrom->origin.reportPath);
    if (!path)
        return;
    // The table as the chart was handed it: the same texts the volume window showed.
    writePdfReport(this, m_services, *path, pdfReportOf(*m_madeFrom, volumeTableOfChart(m_table), QDate::currentDate()),
                   chart());
}
