/*
 * Fills the volume window with a table of depths and accumulated volumes and answers the questions
 * in its menu. Activation takes the model's table as m_built; showTable derives m_shown from it,
 * either the same table or one summed from the bottom, and m_factored is worked out from m_shown.
 * Answers, bands and saved files read m_shown and so follow the summing direction, while file
 * names, the report's name and the check of printed totals come from m_built. Rows chosen here and
 * points clicked on the chart are passed on only while the chart shows the same generation, summed
 * the same way.
 */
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
#include "volume/otherreport.h"
#include "volume/printedtotalchecks.h"
#include "volume/reportmodel.h"
#include "volume/rowlinks.h"
#include "volume/ui/bandtablewindow.h"
#include "volume/ui/comparisonwindow.h"
#include "volume/ui/factorsdialog.h"
#include "volume/ui/form_graph.h"
#include "volume/ui/graphwindow.h"
#include "volume/ui/pdfreport.h"
#include "volume/volumeoutputs.h"
#include "volume/volumetable.h"

#include <QAction>
#include <QDate>
#include <QPushButton>
#include <QShortcut>

// Leaves the grid with its headings and one blank row; the volumes come with Form_Activate, which
// the window list's signal sets off.
Form_Calculate::Form_Calculate(ReportModel &model, GraphWindow &graph, Services &services, WindowList &windows,
                               QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_graph(graph)
    , m_services(services)
{
    setObjectName(QStringLiteral("Form_Calculate"));
    // close() then leads to a deferred delete, so a method that calls close(), as Form_Activate
    // does, can still return through a live object.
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
    // Both questions share GridCalc_Ask; the flag chooses whether the typed number is a depth or a
    // volume.
    connect(depthOf, &QAction::triggered, this, [this] { GridCalc_Ask(false); });
    GridCalc->addMenuAction(depthOf);
    auto *fromBottom = new QAction(QStringLiteral("Sum from the bottom"), this);
    fromBottom->setCheckable(true);
    // toggled hands over the new check state, which the slot stores as the summing direction.
    connect(fromBottom, &QAction::toggled, this, &Form_Calculate::GridCalc_SumFromBottom);
    GridCalc->addMenuAction(fromBottom);
    auto *factors = new QAction(QStringLiteral("Factors..."), this);
    connect(factors, &QAction::triggered, this, &Form_Calculate::GridCalc_Factors);
    GridCalc->addMenuAction(factors);
    auto *bands = new QAction(QStringLiteral("Volumes by band..."), this);
    connect(bands, &QAction::triggered, this, &Form_Calculate::GridCalc_Bands);
    GridCalc->addMenuAction(bands);
    auto *stageStorage = new QAction(QStringLiteral("Save stage-storage as CSV..."), this);
    connect(stageStorage, &QAction::triggered, this, &Form_Calculate::GridCalc_SaveStageStorage);
    GridCalc->addMenuAction(stageStorage);
    m_showCompared = new QAction(QStringLiteral("Show compared volumes"), this);
    // showComparison enables it once a comparison is built, and hideComparison disables it again.
    m_showCompared->setEnabled(false);
    connect(m_showCompared, &QAction::triggered, this, [this] { showComparison(true); });
    GridCalc->addMenuAction(m_showCompared);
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
        followChart(chart);

    const QKeySequence graphKey(Qt::CTRL | Qt::Key_G);
    // Goes through the button's click(), so the key does just what a press of the button does.
    connect(new QShortcut(graphKey, this), &QShortcut::activated, ComGraph, &QPushButton::click);
    ComGraph->setToolTip(QStringLiteral("Graph (%1)").arg(graphKey.toString(QKeySequence::NativeText)));
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &QWidget::close);

    // A new Fill Grid may leave this table older than the interval list.
    connect(&m_model, &ReportModel::intervalsChanged, this, &Form_Calculate::showStatus);
    windows.add(this);
    // The list reports each window it sees activated, so the handler picks out this one. With
    // `this` as context the connection ends with the window.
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

// Leaves the grid as showTable needs it: the heading in row 0 and one blank data row. Each refill
// calls clear() and then this, since showTable writes row 1 and appends the others.
void Form_Calculate::InitGridCalc()
{
    GridCalc->setCols(2);
    GridCalc->setRows(2);
    GridCalc->setFixedRows(1);
    const QStringList header = volumeTableHeader();
    GridCalc->setTextMatrix(0, 0, header[0]);
    GridCalc->setTextMatrix(0, 1, header[1]);
    // The two columns share the grid's width less 480 twips: at 4755 twips, 4275 are left, about
    // 2137 for each.
    for (int c = 0; c < 2; ++c)
        GridCalc->setColWidth(c, roundToInt32((GridCalc->widthTwips() - 480) / 2).value_or(0));
}

void Form_Calculate::Form_Activate()
{
    // Emptied before the model is asked, so that after a refusal no old volumes stand behind the
    // message.
    GridCalc->clear();
    InitGridCalc();
    const ReportModel::Volumes volumes = m_model.volumes();
    if (const auto *refusal = std::get_if<VolumeRefusal>(&volumes)) {
        m_built.reset();
        m_services.message(this, QLatin1String(NoDataMessage), MessageButtons::Ok);
        // `refusal` points into the local `volumes`, which lives until this method returns, so
        // receivers can read it during the signal.
        emit refused(*refusal);
        close();
        return;
    }
    const auto built = std::get<std::shared_ptr<const VolumeTable>>(volumes);
    // Compares pointers, not contents. While the model hands back the same table, switching
    // windows keeps the last answer and the derived m_shown; another table drops both, and
    // showTable derives m_shown anew.
    if (built != m_built) {
        m_answer.clear();
        m_shown.reset();
    }
    m_built = built;
    showTable();
}

// Needs m_built set and a grid fresh from InitGridCalc. Without that reset, the rows appended
// below would follow those of the table before.
void Form_Calculate::showTable()
{
    // The derived table is kept while its direction still matches the menu's choice, so a mere
    // activation does not sum again.
    if (!m_shown || m_shown->ledger.fromBottom() != m_fromBottom) {
        m_shown = m_fromBottom ? std::make_shared<const VolumeTable>(
                      VolumeTable{m_built->source, m_built->ledger.summedFromBottom()})
                               : m_built;
        // The factored totals belong to the ledger just replaced; buildFactored works them out
        // again below.
        m_factored.reset();
    }
    // Must come before showStatus, which reads m_factored.
    buildFactored();
    showStatus();
    GridCalc->setCsvFileName(proposedName(QStringLiteral("-volumes.csv"), QStringLiteral("volumes.csv")));
    const VolumeLedger &ledger = m_shown->ledger;
    // Ledger row 0 goes into grid row 1, under the heading, so ledger row r always stands in grid
    // row r + 1.
    GridCalc->setTextMatrix(1, 0, ownedText(ledger.depthText(0)));
    GridCalc->setTextMatrix(1, 1, ledger.volumeText(0));
    // The grid reads the further rows from the ledger when it shows them, with no copy per row.
    GridCalc->addSourceRows(ledger.rowCount() - 1, [table = m_shown](int row, int col) {
        // Added rows count from 0 but start at ledger row 1: of 5 ledger rows 4 are added, and the
        // last, row 3, reads ledger row 4. The captured pointer keeps the table alive as long as
        // the grid holds this function, even after m_shown moves on.
        return col == 0 ? ownedText(table->ledger.depthText(row + 1)) : table->ledger.volumeText(row + 1);
    });
    // "Save as CSV..." writes the table as the command line does, not the grid's cells.
    GridCalc->setCsvContent([table = m_shown] { return volumesCsv(table->ledger); });
    // The chart window only compares generations here, so m_built serves whichever way the shown
    // table is summed.
    if (Form_Graph *chart = m_graph.window())
        chart->volumeTableBuilt(*m_built);
    // Refreshes the comparison with the new table without bringing back a window the user closed.
    // If the comparison is refused, the reason replaces the last answer.
    showComparison(false);
}

// Keeps a result that is already there, a refusal's text included, so whoever changes the table or
// the factors must reset m_factored first. Factors of 1 leave it empty.
void Form_Calculate::buildFactored()
{
    if (!m_factors.isOne() && m_shown && !m_factored)
        m_factored = FactoredTotals::build(m_shown->ledger, m_factors);
}

// Null both where no factors apply and where the totals were refused; callers that must tell the
// two apart look at m_factored itself.
const FactoredTotals *Form_Calculate::factored() const
{
    return m_factored ? std::get_if<FactoredTotals>(&*m_factored) : nullptr;
}

void Form_Calculate::sayAnswer(const QString &answer)
{
    m_answer = answer;
    showStatus();
}

void Form_Calculate::GridCalc_SumFromBottom(bool fromBottom)
{
    // Stored before the check, so a choice made while no table is built still counts at the next
    // build.
    m_fromBottom = fromBottom;
    if (!m_built)
        return;
    // The last answer counted the other way.
    m_answer.clear();
    // The grid goes back to its one blank row, since showTable appends to what it finds.
    GridCalc->clear();
    InitGridCalc();
    showTable();
}

void Form_Calculate::GridCalc_Factors()
{
    if (!m_built)
        return;
    // Starts from the texts last accepted, not from the numbers, so the user finds each factor as
    // it was typed.
    auto *dialog = new FactorsDialog(m_factorTexts[0], m_factorTexts[1], m_shown->ledger.numbers().mark(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        m_factors = dialog->factors();
        m_factorTexts[0] = dialog->cutText();
        m_factorTexts[1] = dialog->fillText();
        // Dropped first, since buildFactored leaves an existing result alone. With both factors
        // back at 1 it stays empty, and the status line no longer mentions factors.
        m_factored.reset();
        buildFactored();
        showStatus();
    });
    // open() returns at once, so the factors are taken in the handler above; a cancelled dialog
    // changes nothing.
    dialog->open();
}

void Form_Calculate::GridCalc_Bands()
{
    if (!m_built)
        return;
    const std::optional<QString> typed = m_services.askText(this, QStringLiteral("Volumes by band"),
                                                            QStringLiteral("Step, or band edges:"), m_bandsTyped);
    if (!typed)
        return;
    // Kept before it is read, so that a text that gives no bands is offered again for correction.
    m_bandsTyped = *typed;
    // Typed numbers read with the report's decimal mark, as the typed answers do.
    const auto layout = readBandLayout(*typed, QLocale(), m_shown->ledger.numbers().mark());
    if (const auto *why = std::get_if<QString>(&layout))
        return sayAnswer(QStringLiteral("no bands: ") + *why);
    auto built = BandTable::build(m_shown->ledger, std::get<BandLayout>(layout));
    if (const auto *why = std::get_if<QString>(&built))
        return sayAnswer(QStringLiteral("no bands: ") + *why);
    // Stored only once the bands could be built, so a failed attempt leaves the PDF report with
    // the last layout that worked.
    m_bands = std::get<BandLayout>(layout);
    // One band window is reused for each new table; the QPointer turns null when that window is
    // destroyed, and the next request makes another.
    if (!m_bandWindow)
        m_bandWindow = new BandTableWindow(m_services, this);
    m_bandWindow->showTable(std::make_shared<const BandTable>(std::get<BandTable>(std::move(built))),
                            m_built->source.origin.reportName());
    m_bandWindow->show();
    m_bandWindow->raise();
    m_bandWindow->activateWindow();
}

void Form_Calculate::GridCalc_SaveStageStorage()
{
    if (!m_built)
        return;
    const std::optional<QString> typed = m_services.askText(this, QStringLiteral("Save stage-storage as CSV"),
                                                            QStringLiteral("Step:"), m_stageStepTyped);
    if (!typed)
        return;
    m_stageStepTyped = *typed;
    const std::optional<DepthValue> step = readDepthValue(
        typed->trimmed(), DecimalReader(QLocale(), m_shown->ledger.numbers().mark()), true);
    if (!step)
        return sayAnswer(QStringLiteral("\"%1\" is not a step: a step is a depth above zero").arg(typed->trimmed()));
    // The pairs are worked out before a file is asked for, so a step that gives none is refused
    // without the user choosing a name in vain.
    const auto csv = stageStorageCsv(m_shown->ledger, *step);
    if (const auto *why = std::get_if<QString>(&csv))
        return sayAnswer(QStringLiteral("no stage-storage pairs: ") + *why);
    const std::optional<QString> path = m_services.saveFile(
        this, {QStringLiteral("Save stage-storage as CSV"), QStringLiteral("CSV (comma-separated values)|*.csv"),
               proposedName(QStringLiteral("-stage-storage.csv"), QStringLiteral("volumes-stage-storage.csv")),
               QStringLiteral("csv")});
    // No path means the user cancelled, and nothing is written or said.
    if (path && !SaveFile::write(*path, std::get<QByteArray>(csv)))
        m_services.message(this, QLatin1String(SaveFile::ErrorMessage), MessageButtons::Ok);
}

void Form_Calculate::ComGraph_Click()
{
    // The table shown; before a build, its one empty row.
    m_model.setChartTable(ChartTable(m_shown));
    // Reads back the chart table set just above, so the model's must be replaced first.
    m_graph.show(m_model.chartTable());
    // show() may have made a new chart window, whose signals are not connected yet; for one
    // already followed this adds nothing.
    followChart(m_graph.window());
    // Comes last: a chart window given a table forgets its highlight, and highlightOnChart does
    // nothing until the chart shows this table.
    highlightOnChart(GridCalc->currentGridRow());
}

void Form_Calculate::GridCalc_SaveAsPdf()
{
    if (!m_built)
        return;
    const std::optional<QString> path = askPdfFile(this, m_services, m_built->source.origin.reportPath);
    if (!path)
        return;
    // The bands last asked for here, and the factors, go into the report too.
    std::optional<std::variant<BandTable, QString>> bands;
    // Only the layout was kept, so the bands are built again from the table as shown now. If this
    // table refuses them, the report gets a null pointer and goes without bands.
    if (m_bands)
        bands = BandTable::build(m_shown->ledger, *m_bands);
    const PdfReport report = pdfReportOf(*m_shown, QDate::currentDate(),
                                         {factored(), bands ? std::get_if<BandTable>(&*bands) : nullptr});
    // An open chart of this same table is written as it stands in its window.
    if (chartShowsTable()) {
        writePdfReport(this, m_services, *path, report, m_graph.window()->chart());
        return;
    }
    // The chart of this table as the chart window would draw it, never shown.
    DepthChart offscreen;
    offscreen.setContent(chartContent(&m_shown->ledger), locale());
    writePdfReport(this, m_services, *path, report, &offscreen);
}

void Form_Calculate::GridCalc_SaveCutAndFill()
{
    if (!m_built)
        return;
    // Factors that were given but could not be applied stop the save, so the user does not get a
    // file that silently lacks them. Without factors, totalsCsv gets null and the save goes on.
    if (m_factored && !factored())
        return sayAnswer(QStringLiteral("no factored totals: ") + std::get<QString>(*m_factored));
    const auto csv = totalsCsv(m_shown->ledger, factored());
    if (const auto *refusal = std::get_if<VolumeRefusal>(&csv))
        return sayAnswer(QStringLiteral("no cut and fill totals: ") + refusal->text());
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
    // Asks the shown ledger, so after "Sum from the bottom" the answer counts from the bottom too.
    sayAnswer(typedAnswer(m_shown->ledger, atDepth, *typed, QLocale()));
}

// Compares the generation and the summing direction rather than the table pointers. After "Sum
// from the bottom" is switched, a chart drawn before no longer counts as this table's, and rows
// are not passed either way until the next "Graph".
bool Form_Calculate::chartShowsTable() const
{
    if (!m_shown || !m_graph.window() || m_graph.source() != m_shown->source.origin.generation)
        return false;
    // Summed the same way, too.
    const std::shared_ptr<const VolumeTable> &charted = m_graph.window()->shownTable();
    return charted && charted->ledger.fromBottom() == m_shown->ledger.fromBottom();
}

// Needs m_built, which each caller has made sure of.
QString Form_Calculate::proposedName(const QString &suffix, const QString &fallback) const
{
    return SaveNames::besideReport(m_built->source.origin.reportPath, suffix, fallback);
}

// Puts the whole line together anew from the members, so whoever changes m_answer, m_fromBottom or
// m_factored calls it afterwards. The parts are joined in a fixed order, and those with nothing to
// say are left out.
void Form_Calculate::showStatus()
{
    if (!m_built)
        return;
    // The last answer first, where the narrow line shows it; the totals last.
    QString status = StatusTexts::volumeStatus(m_built->source.origin.reportName(), m_built->intervalCount(),
                                               !showsCurrentIntervals());
    if (!m_answer.isEmpty())
        status = m_answer + StatusTexts::Separator + status;
    if (m_fromBottom)
        status += StatusTexts::Separator + QStringLiteral("summed from the bottom");
    // The report's own printed total, beside the totals it is checked against.
    for (const PrintedTotalCheck &check : checkPrintedTotals(m_built->ledger, m_built->source.origin.printedTotals))
        status += StatusTexts::Separator + check.text;
    if (const QString totals = m_built->ledger.totalsSummary(); !totals.isEmpty())
        status += StatusTexts::Separator + totals;
    // Three cases: totals to show, a refusal whose text is shown in their place, or, with
    // m_factored empty, nothing at all.
    if (const FactoredTotals *totals = factored())
        status += StatusTexts::Separator + totals->factorsText() + QStringLiteral(": ") + totals->summary();
    else if (m_factored)
        status += StatusTexts::Separator + QStringLiteral("no factored totals: ") + std::get<QString>(*m_factored);
    Status->setStatus(status);
}

// False before a build. Afterwards it turns false once the model's generation moves on, and
// showStatus then marks the table as older than the interval list.
bool Form_Calculate::showsCurrentIntervals() const
{
    return m_built && m_built->source.origin.generation == m_model.origin().generation;
}

void Form_Calculate::followRow(int intervalRow)
{
    // rows() counts the heading, so one less is the number of the last data row: with 10 depths,
    // rows() is 11 and the limit 10.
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
    // A click on the first point, index 0, selects grid row 1, and highlightOnChart(1) sends index
    // 0 back to the chart.
    GridCalc->selectGridRow(index + 1);
    // The row chosen on the chart is highlighted there as a row chosen anywhere else is.
    highlightOnChart(index + 1);
    emit rowChosen(RowLinks::intervalRowOf(index + 1));
}

void Form_Calculate::followChart(Form_Graph *chart)
{
    // Called at construction and at each "Graph", often with the same window. Without
    // UniqueConnection a second press would make one click on the chart run the slot twice. The
    // check works on member functions, not on lambdas, so these receivers have to stay methods.
    connect(chart, &Form_Graph::rowClicked, this, &Form_Calculate::ChartCalc_RowClicked, Qt::UniqueConnection);
    connect(chart, &Form_Graph::comparisonChanged, this, &Form_Calculate::ChartCalc_ComparisonChanged,
            Qt::UniqueConnection);
    connect(chart, &QObject::destroyed, this, &Form_Calculate::ChartCalc_Destroyed, Qt::UniqueConnection);
}

void Form_Calculate::ChartCalc_ComparisonChanged()
{
    // Also reached when comparing stops: otherReports() is then empty, and showComparison hides
    // the window instead of raising it.
    showComparison(true);
}

// destroyed comes from the QObject destructor, when the chart window's own part is already gone,
// so this must not ask the chart for anything, as showComparison would.
void Form_Calculate::ChartCalc_Destroyed()
{
    // The comparison lived in the chart window.
    hideComparison();
}

// Hidden, not deleted: while the window exists, only a call with bringUp shows it again.
void Form_Calculate::hideComparison()
{
    m_showCompared->setEnabled(false);
    if (m_comparisonWindow)
        m_comparisonWindow->hide();
}

void Form_Calculate::showComparison(bool bringUp)
{
    const Form_Graph *chart = m_graph.window();
    if (!m_shown || !chart || chart->otherReports().isEmpty())
        return hideComparison();
    auto built = compareReports(m_shown, chart->otherReports(), Comparison::Depths::FirstTable);
    if (const QString *why = std::get_if<QString>(&built)) {
        hideComparison();
        return sayAnswer(QStringLiteral("Not compared: ") + *why);
    }
    m_showCompared->setEnabled(true);
    // Shown at the first build of a comparison; after the user closed it, only when it changes.
    const bool show = bringUp || !m_comparisonWindow;
    // `show` is settled before this line, because from here on the window exists and would be
    // taken for one the user had closed.
    if (!m_comparisonWindow)
        m_comparisonWindow = new ComparisonWindow(m_services, this);
    // Handed over even while the window stays hidden, so "Show compared volumes" never brings up
    // an old comparison.
    m_comparisonWindow->showComparison(std::make_shared<const Comparison>(std::get<Comparison>(std::move(built))));
    if (show)
        m_comparisonWindow->show();
}

void Form_Calculate::highlightOnChart(int row)
{
    // Grid row 1 is the chart's index 0. The heading, row 0, gives -1, which the chart window uses
    // for no highlight.
    if (chartShowsTable())
        m_graph.window()->highlightRow(row - 1);
}
