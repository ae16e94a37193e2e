#include "volume/ui/form_graph.h"

#include "platform/chartcontrol.h"
#include "platform/chartexport.h"
#include "platform/twips.h"
#include "volume/charttable.h"

#include <QShortcut>

Form_Graph::Form_Graph(const ChartTable &chartTable, Services &services, QWidget *parent)
    : QWidget(parent)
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
    ChartCalc->setData(chartTable);
}

void Form_Graph::highlightRow(int index)
{
    ChartCalc->setHighlightedRow(index);
}
