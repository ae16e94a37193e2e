#include "volume/ui/form_calculate.h"

#include "common/appinfo.h"
#include "common/numbers.h"
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "platform/fonts.h"
#include "platform/services.h"
#include "platform/twips.h"
#include "platform/windowlist.h"
#include "report/statustexts.h"
#include "volume/charttable.h"
#include "volume/ui/form_graph.h"
#include "volume/ui/graphwindow.h"
#include "volume/volumetable.h"

#include <QPushButton>
#include <QShortcut>

Form_Calculate::Form_Calculate(const Intervals &intervals, const IntervalOrigin &origin, ChartTable &chartTable,
                               GraphWindow &graph, Services &services, WindowList &windows, QWidget *parent)
    : QWidget(parent)
    , m_intervals(intervals)
    , m_origin(origin)
    , m_chartTable(chartTable)
    , m_graph(graph)
    , m_services(services)
{
    setObjectName(QStringLiteral("Form_Calculate"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(Twips::toPixels(0, 0, 4845, 8235).size());

    GridCalc = new FlexGrid(this);
    GridCalc->setObjectName(QStringLiteral("GridCalc"));
    GridCalc->setTwipsGeometry(0, 0, 4755, 7335);
    GridCalc->setFont(Fonts::fixedPitch());
    GridCalc->setAccessibleName(QStringLiteral("Cumulative volumes"));

    ComGraph = new QPushButton(QStringLiteral("Graph"), this);
    ComGraph->setObjectName(QStringLiteral("ComGraph"));
    ComGraph->setGeometry(Twips::toPixels(1320, 7440, 1935, 375));
    ComGraph->setAccessibleName(QStringLiteral("Graph"));
    connect(ComGraph, &QPushButton::clicked, this, &Form_Calculate::ComGraph_Click);
    GridCalc->setServices(&services);

    // Under the button, in the room the window has there.
    Status = new StatusLine(this);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setGeometry(Twips::toPixels(60, 7860, 4725, 315));
    Status->setAccessibleName(QStringLiteral("Volume status"));

    connect(GridCalc, &FlexGrid::rowChosen, this, &Form_Calculate::GridCalc_RowChosen);
    // A chart window that an earlier volume window opened.
    if (Form_Graph *chart = m_graph.window())
        connect(chart, &Form_Graph::rowClicked, this, &Form_Calculate::ChartCalc_RowClicked, Qt::UniqueConnection);

    const QKeySequence graphKey(Qt::CTRL | Qt::Key_G);
    connect(new QShortcut(graphKey, this), &QShortcut::activated, ComGraph, &QPushButton::click);
    ComGraph->setToolTip(QStringLiteral("Graph (%1)").arg(graphKey.toString(QKeySequence::NativeText)));
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &QWidget::close);

    windows.add(this);
    connect(&windows, &WindowList::activated, this, [this](QWidget *window) {
        if (window == this)
            Form_Activate();
    });
    Form_Load();
}

void Form_Calculate::Form_Load()
{
    setWindowTitle(QStringLiteral("Calculation of: ") + AppInfo::versionTitle());
    InitGridCalc();
}

void Form_Calculate::InitGridCalc()
{
    GridCalc->setCols(2);
    GridCalc->setRows(2);
    GridCalc->setFixedRows(1);
    GridCalc->setTextMatrix(0, 0, QStringLiteral("Depth"));
    GridCalc->setTextMatrix(0, 1, QStringLiteral("Volume"));
    for (int c = 0; c < 2; ++c)
        GridCalc->setColWidth(c, roundToInt32((GridCalc->widthTwips() - 480) / 2).value_or(0));
}

void Form_Calculate::Form_Activate()
{
    GridCalc->clear();
    InitGridCalc();
    const std::optional<QList<VolumeRow>> rows = buildVolumeTable(m_intervals, QLocale());
    if (!rows || rows->isEmpty()) {
        m_builtGeneration = -1;
        m_services.message(this, QLatin1String(NoDataMessage), MessageButtons::Ok);
        close();
        return;
    }
    m_builtName = m_origin.reportName;
    m_builtCount = int(m_intervals.size() - 2);
    m_builtGeneration = m_origin.generation;
    showStatus();
    GridCalc->setTextMatrix(1, 0, rows->constFirst().depth);
    GridCalc->setTextMatrix(1, 1, rows->constFirst().volume);
    // The grid reads the further rows from the table when it shows them, with no copy per row.
    GridCalc->addSourceRows(int(rows->size() - 1), [table = *rows](int row, int col) {
        const VolumeRow &r = table[row + 1];
        return col == 0 ? r.depth : r.volume;
    });
}

void Form_Calculate::ComGraph_Click()
{
    m_chartTable = chartTableFromGrid(GridCalc->rows(), [this](int row, int col) { return GridCalc->textMatrix(row, col); });
    m_graph.show(m_builtGeneration);
    connect(m_graph.window(), &Form_Graph::rowClicked, this, &Form_Calculate::ChartCalc_RowClicked,
            Qt::UniqueConnection);
    highlightOnChart(GridCalc->currentGridRow());
}

void Form_Calculate::showStatus()
{
    if (m_builtGeneration < 0)
        return;
    Status->setStatus(StatusTexts::volumeStatus(m_builtName, m_builtCount, !showsCurrentIntervals()));
}

bool Form_Calculate::showsCurrentIntervals() const
{
    return m_builtGeneration >= 0 && m_builtGeneration == m_origin.generation;
}

void Form_Calculate::followRow(int row)
{
    GridCalc->selectGridRow(row);
    highlightOnChart(row);
}

void Form_Calculate::GridCalc_RowChosen(int row)
{
    highlightOnChart(row);
    emit rowChosen(row);
}

void Form_Calculate::ChartCalc_RowClicked(int index)
{
    // The chart's data row k is the table's row k + 1, while it shows this table.
    if (m_graph.source() != m_builtGeneration)
        return;
    GridCalc->selectGridRow(index + 1);
    emit rowChosen(index + 1);
}

void Form_Calculate::highlightOnChart(int row)
{
    if (Form_Graph *chart = m_graph.window(); chart && m_graph.source() == m_builtGeneration)
        chart->highlightRow(row - 1);
}
