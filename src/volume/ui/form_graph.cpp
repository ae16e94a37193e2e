/*
 * Draws the depth-volume chart of one table, or a comparison of that table with further reports,
 * and keeps its menu, highlight and status line in step. A new table, a comparison or the cut and
 * fill switch leads to showContent, which sets the chart and the enabled actions from the members
 * and ends in showStatus. compare builds a comparison aside and replaces m_others and m_comparison
 * together only on success, so the two are filled or empty as a pair. m_said holds why the last
 * request was refused and is cleared when the next one starts.
 */
#include "volume/ui/form_graph.h"

#include "platform/chartcontrol.h"
#include "platform/chartexport.h"
#include "platform/controls.h"
#include "platform/filedrop.h"
#include "platform/screenfit.h"
#include "platform/services.h"
#include "platform/twips.h"
#include "report/statustexts.h"
#include "volume/chartplace.h"
#include "volume/reportmodel.h"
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
    // Stays disabled until showTable is given a table to report on.
    m_savePdf->setEnabled(false);
    connect(m_savePdf, &QAction::triggered, this, &Form_Graph::ChartCalc_SaveAsPdf);
    ChartCalc->addAction(m_savePdf);
    m_cutAndFill = new QAction(QStringLiteral("Show cut and fill"), ChartCalc);
    m_cutAndFill->setCheckable(true);
    // The slot ignores the signal's flag and reads the check mark itself, as it also does when
    // called for other reasons.
    connect(m_cutAndFill, &QAction::toggled, this, &Form_Graph::showContent);
    ChartCalc->addAction(m_cutAndFill);
    m_compare = new QAction(QStringLiteral("Compare with another report..."), ChartCalc);
    // False starts a new comparison in place of the one shown; "Add report to chart..." passes
    // true and keeps the reports already there.
    connect(m_compare, &QAction::triggered, this, [this] { ChartCalc_Compare(false); });
    ChartCalc->addAction(m_compare);
    m_addReport = new QAction(QStringLiteral("Add report to chart..."), ChartCalc);
    connect(m_addReport, &QAction::triggered, this, [this] { ChartCalc_Compare(true); });
    ChartCalc->addAction(m_addReport);
    m_stopComparing = new QAction(QStringLiteral("Stop comparing"), ChartCalc);
    connect(m_stopComparing, &QAction::triggered, this, &Form_Graph::ChartCalc_StopComparing);
    ChartCalc->addAction(m_stopComparing);
    ChartCalc->setPointerText([this](double, double depth) { return pointerText(depth); });
    // The rows of the other reports' curves are not the volume table's.
    connect(ChartCalc, &ChartControl::rowClicked, this, [this](int index) {
        if (!m_comparison)
            emit rowClicked(index);
    });

    Status = new StatusLine(this);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setGeometry(Twips::toPixels(120, ClientHeight, 6090, StatusLine::HeightTwips));
    Status->setAccessibleName(QStringLiteral("Chart status"));
    connect(Status, &StatusLine::linkChosen, this, &Form_Graph::Status_LinkChosen);

    // A report dropped on the window is compared with the one drawn, beside those compared.
    auto *drop = new FileDrop(this);
    connect(drop, &FileDrop::dropped, this,
            [this](const QString &path) { compareWith(path, m_comparison.has_value()); });

    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &QWidget::close);
    // Has to come after the controls and actions are made, since it runs through showContent and
    // showStatus, which use nearly all of them.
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
    m_said.clear();
    m_olderThanVolumes = false;
    m_highlighted = -1; // a row of the table it showed
    // Noted now, because stopComparing may empty m_others before the end of this method, where the
    // signal depends on it.
    const bool comparing = !m_others.isEmpty();
    // The reports compared are compared with the new table, where they can be.
    if (comparing && !(shown && compare(m_others))) {
        // A failed compare leaves the old comparison in place, but that one belongs to the table
        // just replaced, so it is dropped here. The reason stays for the status line; it is empty
        // where there was no table to compare with.
        const QString why = m_said;
        stopComparing();
        m_said = why;
    }
    // Runs once for both outcomes, after m_comparison is settled, so the chart is never set from
    // the old comparison.
    showContent();
    // The volume window compares its own table at each build; it needs word only where they went.
    if (comparing && m_others.isEmpty())
        emit comparisonChanged();
}

void Form_Graph::volumeTableBuilt(const VolumeTable &table)
{
    const std::shared_ptr<const VolumeTable> &shown = m_table.table();
    // A chart without a table counts as older as soon as the volume window has built one.
    m_olderThanVolumes = !shown || shown->source.origin.generation != table.source.origin.generation;
    showStatus();
}

void Form_Graph::showStatus()
{
    // Without a table, the empty row drawn came from no report.
    const std::shared_ptr<const VolumeTable> &shown = m_table.table();
    QString status;
    if (!shown)
        status = m_olderThanVolumes ? QLatin1String(StatusTexts::ChartOlder) : QString();
    else
        status = StatusTexts::chartStatus(shown->source.origin.reportName(), shown->intervalCount(),
                                          m_olderThanVolumes);
    // What the comparison says first, where the narrow line shows it.
    if (m_comparison)
        status = comparisonStatus(*m_comparison, m_others) + StatusTexts::Separator + status;
    // Each step puts its text in front of the rest, so the line reads refusal, comparison, then
    // the table's own status.
    if (!m_said.isEmpty())
        status = m_said + StatusTexts::Separator + status;
    Status->setStatus(status);
    // constLast() needs a list that is not empty, which holds because m_comparison is only ever
    // set along with m_others. The offer concerns the last report alone, the one Status_LinkChosen
    // reads again.
    Status->setLink(m_comparison ? endsOffer(m_others.constLast(), mainEnds()) : QString());
}

void Form_Graph::showContent()
{
    const std::shared_ptr<const VolumeTable> &shown = m_table.table();
    // The cut and fill of one report would be read as further reports.
    m_cutAndFill->setEnabled(shown && !shown->ledger.totalsRefusal() && !m_comparison);
    m_compare->setEnabled(shown != nullptr);
    m_addReport->setEnabled(m_comparison && m_comparison->reportCount() < Comparison::MaxReports);
    m_stopComparing->setEnabled(m_comparison.has_value());
    // A comparison takes precedence over cut and fill. Disabling that action does not clear its
    // check mark, so the choice is back in force when comparing stops.
    ChartCalc->setContent(m_comparison ? m_comparison->chart() : m_table.content(m_cutAndFill->isChecked()));
    // New series show no highlight; the table's rows are the chart's again without a comparison.
    ChartCalc->setHighlightedRow(m_comparison ? -1 : m_highlighted);
    showStatus();
}

QString Form_Graph::pointerText(double depth)
{
    if (m_comparison)
        return m_comparison->pointerAnswer(depth);
    const std::shared_ptr<const VolumeTable> &shown = m_table.table();
    return shown ? pointerAnswer(shown->ledger, depth) : QString();
}

void Form_Graph::highlightRow(int index)
{
    // Kept during a comparison too, although nothing is highlighted then, so that showContent can
    // restore it once the comparison ends.
    m_highlighted = index;
    ChartCalc->setHighlightedRow(m_comparison ? -1 : index);
}

void Form_Graph::ChartCalc_Compare(bool add)
{
    const std::optional<QString> path = m_services.openFile(
        this, {QStringLiteral("Compare with a report"), QStringLiteral("Text (.txt)|*.txt|All files (*)|*"),
               m_services.environment(QStringLiteral("USERPROFILE")) + QStringLiteral("/My Documents"), m_lastChosen});
    if (!path)
        return;
    // Remembered before the report is read, so a file that is refused is still the one proposed
    // next time.
    m_lastChosen = *path;
    compareWith(*path, add);
}

// Returns whether the new comparison is shown. Each failure leaves the earlier comparison as it
// was and only puts its reason in the status line.
bool Form_Graph::compareWith(const QString &path, bool add)
{
    m_said.clear();
    if (!m_table.table())
        m_said = QStringLiteral("Not compared: the chart shows no volume table");
    else if (add && m_comparison && m_comparison->reportCount() >= Comparison::MaxReports)
        m_said = QStringLiteral("Not compared: a chart compares at most %1 reports").arg(Comparison::MaxReports);
    if (!m_said.isEmpty()) {
        showStatus();
        return false;
    }
    const auto other = readOtherReport(path, std::nullopt, decimalMark());
    if (const QString *why = std::get_if<QString>(&other)) {
        m_said = QStringLiteral("Not compared: ") + *why;
        showStatus();
        return false;
    }
    // The new list is a copy, so m_others keeps its reports until compare has succeeded. Without
    // `add` it starts empty, and the new report replaces all those compared before.
    QList<OtherReport> others = add ? m_others : QList<OtherReport>();
    others.append(std::get<OtherReport>(other));
    if (!compare(others)) {
        showStatus();
        return false;
    }
    comparisonShown();
    return true;
}

// On failure only m_said changes and nothing is redrawn; the caller decides whether to keep or
// drop the old comparison, and then refreshes the window. showTable passes m_others itself, so the
// reports are compared anew without reading their files again.
bool Form_Graph::compare(const QList<OtherReport> &others)
{
    auto built = compareReports(m_table.table(), others);
    if (const QString *why = std::get_if<QString>(&built)) {
        m_said = QStringLiteral("Not compared: ") + *why;
        return false;
    }
    m_others = others;
    m_comparison = std::get<Comparison>(std::move(built));
    return true;
}

void Form_Graph::comparisonShown()
{
    showContent();
    // Sent after the members and the chart are up to date, since the volume window answers by
    // reading otherReports() at once.
    emit comparisonChanged();
}

void Form_Graph::ChartCalc_StopComparing()
{
    m_said.clear();
    stopComparing();
    // The same signal tells of the end of a comparison; the volume window finds no other reports
    // and hides its own comparison.
    comparisonShown();
}

void Form_Graph::stopComparing()
{
    m_others.clear();
    m_comparison.reset();
}

void Form_Graph::Status_LinkChosen()
{
    if (m_others.isEmpty())
        return;
    const OtherReport &last = m_others.constLast();
    // Reads the file again, with the column ends of the report drawn where last.suggested is set,
    // else with none given. `last` refers into m_others, so it is used before that list can
    // change.
    const auto other = readOtherReport(last.path, last.suggested ? std::optional(mainEnds()) : std::nullopt,
                                       decimalMark());
    m_said.clear();
    if (const QString *why = std::get_if<QString>(&other)) {
        m_said = QStringLiteral("Not divided anew: ") + *why;
        showStatus();
        return;
    }
    QList<OtherReport> others = m_others;
    // Only the last report is exchanged, in a copy, so the others keep their places and a refusal
    // leaves the chart as it is.
    others.last() = std::get<OtherReport>(other);
    if (compare(others))
        comparisonShown();
    else
        showStatus();
}

DecimalMark Form_Graph::decimalMark() const
{
    // Without a model to ask, numbers in the other reports are read with the locale's mark.
    return m_model ? m_model->decimalMark() : DecimalMark::Locale;
}

ColumnEndPair Form_Graph::mainEnds() const
{
    const std::shared_ptr<const VolumeTable> &shown = m_table.table();
    return shown ? ColumnEndPair{shown->source.origin.colEnd1, shown->source.origin.colEnd2} : ColumnEndPair{};
}

void Form_Graph::ChartCalc_SaveAsPdf()
{
    const std::shared_ptr<const VolumeTable> &shown = m_table.table();
    if (!shown)
        return;
    const std::optional<QString> path = askPdfFile(this, m_services, shown->source.origin.reportPath);
    if (!path)
        return;
    // No factors or bands are passed from here, unlike in the volume window's save. The chart is
    // written as drawn, with its comparison or cut and fill.
    writePdfReport(this, m_services, *path, pdfReportOf(*shown, QDate::currentDate()), chart());
}
