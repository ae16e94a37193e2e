#include "volume/ui/form_calculate.h"

#include "common/appinfo.h"
#include "common/numbers.h"
#include "common/savefile.h"
#include "common/savenames.h"
#include "draw/depthchart.h"
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "platform/fonts.h"
#include "platform/screenfit.h"
#include "platform/services.h"
#include "platform/tableexport.h"
#include "platform/twips.h"
#include "platform/windowlist.h"
#include "report/statustexts.h"
#include "volume/charttable.h"
#include "volume/reportmodel.h"
#include "volume/rowlinks.h"
#include "volume/ui/form_graph.h"
#include "volume/ui/graphwindow.h"
#include "volume/ui/pdfreport.h"
#include "volume/volumeoutputs.h"
#include "volume/volumetable.h"

#include <QAction>
#include <QDate>
#include <QPushButton>
#include <QShortcut>

Form_Calculate::Form_Calculate(ReportModel &model, GraphWindow &graph, Services &services, WindowList &windows,
                               QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_graph(graph)
    , m_services(services)
{
    setObjectName(QStringLiteral("Form_Calculate"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(Twips::toPixels(0, 0, 4845, 8235).size());
    ScreenFit::keepOnScreen(this);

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
    auto *saveCutFill = new QAction(QStringLiteral("Save cut and fill as CSV..."), this);
    connect(saveCutFill, &QAction::triggered, this, &Form_Calculate::GridCalc_SaveCutAndFill);
    GridCalc->addMenuAction(saveCutFill);
    auto *volumeAt = new QAction(QStringLiteral("Volume at depth..."), this);
    connect(volumeAt, &QAction::triggered, this, [this] { GridCalc_Ask(true); });
    GridCalc->addMenuAction(volumeAt);
    auto *depthOf = new QAction(QStringLiteral("Depth of volume..."), this);
    connect(depthOf, &QAction::triggered, this, [this] { GridCalc_Ask(false); });
    GridCalc->addMenuAction(depthOf);
    auto *savePdf = new QAction(QStringLiteral("Save as PDF..."), this);
    connect(savePdf, &QAction::triggered, this, &Form_Calculate::GridCalc_SaveAsPdf);
    GridCalc->addMenuAction(savePdf);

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

    // A new Fill Grid may leave this table older than the interval list.
    connect(&m_model, &ReportModel::intervalsChanged, this, &Form_Calculate::showStatus);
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
    const QStringList header = volumeTableHeader();
    GridCalc->setTextMatrix(0, 0, header[0]);
    GridCalc->setTextMatrix(0, 1, header[1]);
    for (int c = 0; c < 2; ++c)
        GridCalc->setColWidth(c, roundToInt32((GridCalc->widthTwips() - 480) / 2).value_or(0));
}

void Form_Calculate::Form_Activate()
{
    GridCalc->clear();
    InitGridCalc();
    const ReportModel::Volumes volumes = m_model.volumes();
    if (const auto *refusal = std::get_if<VolumeRefusal>(&volumes)) {
        m_built.reset();
        m_services.message(this, QLatin1String(NoDataMessage), MessageButtons::Ok);
        emit refused(*refusal);
        close();
        return;
    }
    const auto built = std::get<std::shared_ptr<const VolumeTable>>(volumes);
    if (built != m_built)
        m_answer.clear();
    m_built = built;
    showStatus();
    GridCalc->setCsvFileName(proposedName(QStringLiteral("-volumes.csv"), QStringLiteral("volumes.csv")));
    const VolumeLedger &ledger = m_built->ledger;
    GridCalc->setTextMatrix(1, 0, ownedText(ledger.depthText(0)));
    GridCalc->setTextMatrix(1, 1, ledger.volumeText(0));
    // The grid reads the further rows from the ledger when it shows them, with no copy per row.
    GridCalc->addSourceRows(ledger.rowCount() - 1, [table = m_built](int row, int col) {
        return col == 0 ? ownedText(table->ledger.depthText(row + 1)) : table->ledger.volumeText(row + 1);
    });
    // "Save as CSV..." writes the table as the command line does, not the grid's cells.
    GridCalc->setCsvContent([table = m_built] { return volumesCsv(table->ledger); });
    if (Form_Graph *chart = m_graph.window())
        chart->volumeTableBuilt(*m_built);
}

void Form_Calculate::ComGraph_Click()
{
    // The table shown; before a build, its one empty row.
    m_model.setChartTable(ChartTable(m_built));
    m_graph.show(m_model.chartTable());
    connect(m_graph.window(), &Form_Graph::rowClicked, this, &Form_Calculate::ChartCalc_RowClicked,
            Qt::UniqueConnection);
    highlightOnChart(GridCalc->currentGridRow());
}

void Form_Calculate::GridCalc_SaveAsPdf()
{
    if (!m_built)
        return;
    const std::optional<QString> path = askPdfFile(this, m_services, m_built->source.origin.reportPath);
    if (!path)
        return;
    const PdfReport report = pdfReportOf(*m_built, QDate::currentDate());
    if (chartShowsTable()) {
        writePdfReport(this, m_services, *path, report, m_graph.window()->chart());
        return;
    }
    // The chart of this table as the chart window would draw it, never shown.
    DepthChart offscreen;
    offscreen.setContent(chartContent(&m_built->ledger), locale());
    writePdfReport(this, m_services, *path, report, &offscreen);
}

void Form_Calculate::GridCalc_SaveCutAndFill()
{
    if (!m_built)
        return;
    const auto csv = totalsCsv(m_built->ledger);
    if (const auto *refusal = std::get_if<VolumeRefusal>(&csv)) {
        m_answer = QStringLiteral("no cut and fill totals: ") + refusal->text();
        showStatus();
        return;
    }
    const std::optional<QString> path = m_services.saveFile(
        this,
        {QStringLiteral("Save cut and fill as CSV"), QStringLiteral("CSV (comma-separated values)|*.csv"),
         proposedName(QStringLiteral("-cut-fill.csv"), QStringLiteral("volumes-cut-fill.csv")), QStringLiteral("csv")});
    if (!path)
        return;
    if (!SaveFile::write(*path, std::get<QByteArray>(csv)))
        m_services.message(this, QLatin1String(SaveFile::ErrorMessage), MessageButtons::Ok);
}

void Form_Calculate::GridCalc_Ask(bool atDepth)
{
    if (!m_built)
        return;
    const std::optional<QString> typed = m_services.askText(
        this, atDepth ? QStringLiteral("Volume at depth") : QStringLiteral("Depth of volume"),
        atDepth ? QStringLiteral("Depth:") : QStringLiteral("Volume:"), QString());
    if (!typed)
        return;
    m_answer = typedAnswer(m_built->ledger, atDepth, *typed, QLocale());
    showStatus();
}

bool Form_Calculate::chartShowsTable() const
{
    return m_built && m_graph.window() && m_graph.source() == m_built->source.origin.generation;
}

QString Form_Calculate::proposedName(const QString &suffix, const QString &fallback) const
{
    return SaveNames::besideReport(m_built->source.origin.reportPath, suffix, fallback);
}

void Form_Calculate::showStatus()
{
    if (!m_built)
        return;
    // The last answer first, where the narrow line shows it; the totals last.
    QString status = StatusTexts::volumeStatus(m_built->source.origin.reportName(), m_built->intervalCount(),
                                               !showsCurrentIntervals());
    if (!m_answer.isEmpty())
        status = m_answer + StatusTexts::Separator + status;
    if (const QString totals = m_built->ledger.totalsSummary(); !totals.isEmpty())
        status += StatusTexts::Separator + totals;
    Status->setStatus(status);
}

bool Form_Calculate::showsCurrentIntervals() const
{
    return m_built && m_built->source.origin.generation == m_model.origin().generation;
}

void Form_Calculate::followRow(int intervalRow)
{
    const int row = RowLinks::volumeRowOf(intervalRow, GridCalc->rows() - 1);
    GridCalc->selectGridRow(row);
    highlightOnChart(row);
}

void Form_Calculate::GridCalc_RowChosen(int row)
{
    highlightOnChart(row);
    emit rowChosen(RowLinks::intervalRowOf(row));
}

void Form_Calculate::ChartCalc_RowClicked(int index)
{
    // The chart's data row k is the table's row k + 1, while it shows this table.
    if (!chartShowsTable())
        return;
    GridCalc->selectGridRow(index + 1);
    // The row chosen on the chart is highlighted there as a row chosen anywhere else is.
    highlightOnChart(index + 1);
    emit rowChosen(RowLinks::intervalRowOf(index + 1));
}

void Form_Calculate::highlightOnChart(int row)
{
    if (chartShowsTable())
        m_graph.window()->highlightRow(row - 1);
}
