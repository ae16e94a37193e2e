// The volume window and the chart window: the table rebuilt at each activation among the
// program's windows, the failure message that closes the volume window, and the chart that shows
// the chart table of every "Graph".
#include "platform/chartcontrol.h"
#include "platform/flexgrid.h"
#include "platform/twips.h"
#include "platform/windowlist.h"
#include "support/activation.h"
#include "support/controls.h"
#include "support/intervalsfixture.h"
#include "support/scriptedservices.h"
#include "support/testfiles.h"
#include "support/volumewindows.h"
#include "volume/charttable.h"
#include "volume/reportmodel.h"
#include "volume/ui/bandtablewindow.h"
#include "volume/ui/factorsdialog.h"
#include "volume/ui/form_calculate.h"
#include "volume/ui/form_graph.h"
#include "volume/ui/graphwindow.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using IntervalsFixture::interval;
using IntervalsFixture::intervalList;

const Intervals workedExample = intervalList(
    {interval("100.0", "12.2", ""), interval("101.5", "", "4.5"), interval("103.0", "0.04", "7")}, "104.0");
const Intervals otherReport = intervalList({interval("7", "0.6", ""), interval("8", "", "2")}, "9");

// The table's rows below the header: depth, volume.
QList<QStringList> tableOf(const FlexGrid &grid)
{
    QList<QStringList> rows;
    for (int r = 1; r < grid.rows(); ++r)
        rows.append({grid.textMatrix(r, 0), grid.textMatrix(r, 1)});
    return rows;
}

const QList<QStringList> workedTable{{"100.0", "0.0"}, {"101.5", "12.2"}, {"103.0", "16.7"}, {"104.0", "16.7"}};
const QList<QStringList> otherTable{{"7", "0.0"}, {"8", ".6"}, {"9", "2.6"}};

// A cell text that no build writes: where it survives, the table was not rebuilt.
const QString Stale = QStringLiteral("stale");

// The volume and chart windows, and what an accepted Fill Grid in the main window does.
struct Windows : VolumeWindows
{
    void setIntervals(const Intervals &intervals) { model.setFilled({intervals, {}}); }
};

// Triggers an entry of the volume table's context menu.
bool triggerMenu(Form_Calculate *volumes, const QString &text)
{
    const std::unique_ptr<QMenu> menu(GridCalc(volumes)->createContextMenu());
    for (QAction *action : menu->actions()) {
        if (action->text() == text) {
            action->trigger();
            return true;
        }
    }
    return false;
}

// Lets deleteLater() of closed windows take effect.
void processDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestFormCalculate : public QObject
{
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void loadGivesCaptionAndEmptyTable();
    void columnWidthRoundsHalfToEven_data();
    void columnWidthRoundsHalfToEven();
    void failureShowsMessageAndCloses_data();
    void failureShowsMessageAndCloses();
    void rebuiltAtEachActivation();
    void notRebuiltWithoutChangeOfWindow();
    void graphBuildsChartTable();
    void emptyReportGivesOneRow();
    void chartDrawsMarkersAtThePoints();
    void graphShowsEachNewTable();
    void closingVolumeWindowLeavesChart();
    void statusEndsWithTotals();
    void saveCutAndFill();
    void sumFromTheBottom();
    void factors();
    void volumesByBand();
    void saveStageStorage();
    void printedTotalsInTheStatusLine();
    void answersInTheStatusLine_data();
    void answersInTheStatusLine();
    void chartShowsCutAndFill();
    void chartSaysWhenTheVolumeTableChanged();
    void windowsOpenWithinTheScreen_data();
    void windowsOpenWithinTheScreen();
    void pointerAnswersFromTheTableShown();
};

void TestFormCalculate::layout_data()
{
    QTest::addColumn<bool>("chartWindow");
    QTest::addColumn<QString>("name"); // empty: the window's client area
    QTest::addColumn<QRect>("twips");
    QTest::newRow("Form_Calculate") << false << "" << QRect(0, 0, 4845, 8235);
    QTest::newRow("GridCalc") << false << "GridCalc" << QRect(0, 0, 4755, 7335);
    QTest::newRow("ComGraph") << false << "ComGraph" << QRect(1320, 7440, 1935, 375);
    QTest::newRow("the status line, under the button") << false << "Status" << QRect(60, 7860, 4725, 315);
    // The chart window grows by the status line under its client area of 6330 x 5280 twips.
    QTest::newRow("Form_Graph") << true << "" << QRect(0, 0, 6330, 5280 + 300 + 60);
    QTest::newRow("ChartCalc") << true << "ChartCalc" << QRect(360, 180, 5655, 4695);
    QTest::newRow("the chart's status line, under the client area") << true << "Status" << QRect(120, 5280, 6090, 300);
}

void TestFormCalculate::layout()
{
    QFETCH(bool, chartWindow);
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    Windows w;
    std::unique_ptr<QWidget> window;
    if (chartWindow)
        window = std::make_unique<Form_Graph>(ChartTable(std::shared_ptr<const VolumeTable>()), w.services);
    else
        window = std::make_unique<Form_Calculate>(w.model, w.graph, w.services, w.windows);
    const QRect expected = Twips::toPixels(twips.x(), twips.y(), twips.width(), twips.height());
    if (name.isEmpty()) {
        QCOMPARE(window->size(), expected.size());
        return;
    }
    auto *control = window->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget(), window.get());
    QCOMPARE(control->geometry(), expected);
}

void TestFormCalculate::loadGivesCaptionAndEmptyTable()
{
    // Load, before the window is first shown: the caption and the headers over one empty row.
    Windows w;
    Form_Calculate window(w.model, w.graph, w.services, w.windows);
    QCOMPARE(window.windowTitle(), QStringLiteral("Calculation of: Tarvel v:1.1.0"));
    FlexGrid &grid = *GridCalc(&window);
    QCOMPARE(grid.cols(), 2);
    QCOMPARE(grid.rows(), 2);
    QCOMPARE(grid.textMatrix(0, 0), QStringLiteral("Depth"));
    QCOMPARE(grid.textMatrix(0, 1), QStringLiteral("Volume"));
    QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Volume"));
    QCOMPARE(tableOf(grid), (QList<QStringList>{{"", ""}}));
    QCOMPARE(grid.colWidth(0), 2138);
    QCOMPARE(grid.colWidth(1), 2138);
    QCOMPARE(grid.accessibleName(), QStringLiteral("Cumulative volumes"));
    QCOMPARE(ComGraph(&window)->text(), QStringLiteral("Graph"));
    QCOMPARE(ComGraph(&window)->accessibleName(), QStringLiteral("Graph"));
    QVERIFY(w.services.messages.isEmpty());
}

void TestFormCalculate::columnWidthRoundsHalfToEven_data()
{
    QTest::addColumn<int>("gridWidth");
    QTest::addColumn<int>("colWidth");
    QTest::newRow("4755 as laid out") << 4755 << 2138;
    QTest::newRow("4757: 2138.5 down to even") << 4757 << 2138;
    QTest::newRow("4759: 2139.5 up to even") << 4759 << 2140;
    QTest::newRow("4756: 2138 exactly") << 4756 << 2138;
}

void TestFormCalculate::columnWidthRoundsHalfToEven()
{
    // Each activation sets the widths anew from the grid's width.
    QFETCH(int, gridWidth);
    QFETCH(int, colWidth);
    Windows w;
    w.setIntervals(workedExample);
    QVERIFY(w.calculateShown());
    GridCalc(w.calculate)->setTwipsGeometry(0, 0, gridWidth, 7335);
    QVERIFY(w.calculateShown());
    QCOMPARE(GridCalc(w.calculate)->colWidth(0), colWidth);
    QCOMPARE(GridCalc(w.calculate)->colWidth(1), colWidth);
}

void TestFormCalculate::failureShowsMessageAndCloses_data()
{
    QTest::addColumn<bool>("firstShow");
    QTest::addColumn<Intervals>("intervals");
    QTest::newRow("Calculate before any Fill Grid") << true << Intervals{};
    QTest::newRow("back from the main window to an interval without volumes")
        << false << intervalList({interval("5", "", "")}, "6");
    QTest::newRow("back from the main window to a volume with a unit")
        << false << intervalList({interval("5", "3 m3", "")}, "6");
}

void TestFormCalculate::failureShowsMessageAndCloses()
{
    // The message with an OK button, then the window closes and is destroyed; the next
    // "Calculate" loads a new window, whose Load runs again.
    QFETCH(bool, firstShow);
    QFETCH(Intervals, intervals);
    Windows w;
    if (firstShow) {
        w.setIntervals(intervals);
        QVERIFY(w.pressCalculate());
    } else {
        w.setIntervals(workedExample);
        QVERIFY(w.calculateShown());
        QVERIFY(activate(&w.main));
        w.setIntervals(intervals);
        w.calculate->activateWindow();
    }
    QTRY_VERIFY(!w.calculate);
    const QList<ScriptedServices::Shown> once{{"No valid data in Grid !", MessageButtons::Ok}};
    QCOMPARE(w.services.messages, once);
    QCOMPARE(w.windows.count(), 1);
    QCOMPARE(w.model.intervals(), intervals);

    w.setIntervals(workedExample);
    QVERIFY(w.calculateShown());
    QCOMPARE(w.calculate->windowTitle(), QStringLiteral("Calculation of: Tarvel v:1.1.0"));
    QCOMPARE(tableOf(*GridCalc(w.calculate)), workedTable);
    QCOMPARE(w.services.messages, once);
}

void TestFormCalculate::rebuiltAtEachActivation()
{
    // First show, "Calculate" while open, and coming back from the main or the chart window
    // each rebuild the whole table from the interval list of that moment.
    Windows w;
    w.setIntervals(workedExample);
    QVERIFY(w.calculateShown());
    Form_Calculate *const window = w.calculate;
    FlexGrid &grid = *GridCalc(window);
    QCOMPARE(tableOf(grid), workedTable);

    // A new Fill Grid, then "Calculate" again: the same window shows the new list.
    w.setIntervals(otherReport);
    QVERIFY(w.calculateShown());
    QCOMPARE(w.calculate, window);
    QCOMPARE(tableOf(grid), otherTable);

    // "Calculate" without a change: the same table, built again.
    grid.setTextMatrix(1, 1, Stale);
    QVERIFY(w.calculateShown());
    QCOMPARE(tableOf(grid), otherTable);

    // Back from the main window: a longer list first, so that nothing of the shorter survives.
    QVERIFY(activate(&w.main));
    w.setIntervals(workedExample);
    QVERIFY(activate(window));
    QCOMPARE(tableOf(grid), workedTable);
    QCOMPARE(grid.rows(), 5);
    QVERIFY(activate(&w.main));
    w.setIntervals(otherReport);
    QVERIFY(activate(window));
    QCOMPARE(tableOf(grid), otherTable);
    QCOMPARE(grid.rows(), 4);

    // Back from the chart window.
    QVERIFY(w.pressGraph());
    grid.setTextMatrix(1, 1, Stale);
    QVERIFY(activate(window));
    QCOMPARE(tableOf(grid), otherTable);
    QVERIFY(w.services.messages.isEmpty());
}

void TestFormCalculate::notRebuiltWithoutChangeOfWindow()
{
    // A window of ours that is not listed (a message box) coming and going, and asking for the
    // activation of the window that is active already, build nothing.
    Windows w;
    w.setIntervals(workedExample);
    QVERIFY(w.pressCalculate());
    QSignalSpy builds(GridCalc(w.calculate)->model(), &QAbstractItemModel::rowsInserted);
    // The show and the activation request both activate the window: one build.
    QVERIFY(QTest::qWaitForWindowActive(w.calculate));
    QCOMPARE(builds.count(), 1);
    Form_Calculate *const window = w.calculate;

    GridCalc(window)->setTextMatrix(1, 1, Stale);
    window->activateWindow();
    window->raise();
    window->activateWindow();
    QTest::qWait(20);
    QCOMPARE(GridCalc(window)->textMatrix(1, 1), Stale);

    QWidget box;
    box.resize(100, 50);
    box.show();
    QVERIFY(activate(&box));
    QVERIFY(activate(window));
    QCOMPARE(GridCalc(window)->textMatrix(1, 1), Stale);
    QCOMPARE(builds.count(), 1);
}

void TestFormCalculate::graphBuildsChartTable()
{
    // "Graph" copies the volume table into the chart table and opens the chart window with it.
    Windows w;
    w.setIntervals(workedExample);
    QVERIFY(w.calculateShown());
    QVERIFY(w.model.chartTable().isEmpty());
    QVERIFY(w.pressGraph());

    const ChartTable &table = w.model.chartTable();
    QCOMPARE(table.rows(), 5);
    QCOMPARE(table.columns(), 2);
    QVERIFY(!table.cell(1, 1));
    QCOMPARE(table.cell(1, 2), std::optional<QString>("depth"));
    const QList<QStringList> pairs{{"0.0", "100.0"}, {"12.2", "101.5"}, {"16.7", "103.0"}, {"16.7", "104.0"}};
    for (int r = 2; r <= 5; ++r) {
        QCOMPARE(table.cell(r, 1), std::optional<QString>(pairs[r - 2][0]));
        QCOMPARE(table.cell(r, 2), std::optional<QString>(pairs[r - 2][1]));
    }

    Form_Graph *chartWindow = w.graph.window();
    QCOMPARE(chartWindow->windowTitle(), QStringLiteral("Form1"));
    QVERIFY(chartWindow->isVisible());
    QCOMPARE(w.windows.count(), 3);
    QCOMPARE(w.windows.at(2), chartWindow);
    const ChartControl &chart = *ChartCalc(chartWindow);
    QCOMPARE(chart.accessibleName(), QStringLiteral("Depth-volume chart"));
    QCOMPARE(chart.categoryAxisTitle(), QStringLiteral("Volume"));
    QCOMPARE(chart.valueAxisTitle(), QStringLiteral("Depth"));
    QCOMPARE(chart.seriesCount(), 1);
    QCOMPARE(chart.seriesLabel(0), QStringLiteral("depth"));
    QCOMPARE(chart.categoryLabels(), (QStringList{"0.0", "12.2", "16.7", "16.7"}));
    QCOMPARE(chart.points(0), (QList<QPointF>{{0, 100.0}, {12.2, 101.5}, {16.7, 103.0}, {16.7, 104.0}}));
    QVERIFY(chart.valueAxisReversed());
}

void TestFormCalculate::emptyReportGivesOneRow()
{
    // A Fill Grid over an empty report: one row with an empty depth and "0.0", no message, and
    // a status that counts no interval in it; its chart table has the label row and one row
    // whose depth is an empty text.
    Windows w;
    w.setIntervals(intervalList({}, QString()));
    QVERIFY(w.calculateShown());
    QCOMPARE(tableOf(*GridCalc(w.calculate)), (QList<QStringList>{{"", "0.0"}}));
    QCOMPARE(VolumeStatus(w.calculate)->status(), QStringLiteral("0 intervals \u2014 cut 0.0, fill 0.0, net 0.0"));
    QVERIFY(w.services.messages.isEmpty());
    QVERIFY(w.pressGraph());
    QCOMPARE(w.model.chartTable().rows(), 2);
    QCOMPARE(w.model.chartTable().cell(2, 1), std::optional<QString>("0.0"));
    QCOMPARE(w.model.chartTable().cell(2, 2), std::optional<QString>(""));
    QCOMPARE(ChartCalc(w.graph.window())->categoryLabels(), QStringList{"0.0"});
    QVERIFY(ChartCalc(w.graph.window())->points(0).isEmpty());
}

void TestFormCalculate::chartDrawsMarkersAtThePoints()
{
    // As drawn: each point a white centre in a ring of the series' colour, joined by the line,
    // deeper points lower in the window.
    Windows w;
    w.setIntervals(intervalList(
        {interval("10", "5", ""), interval("12", "5", ""), interval("15", "", "10"), interval("16", "2", "")}, "19"));
    QVERIFY(w.calculateShown());
    QVERIFY(w.pressGraph());
    Form_Graph &window = *w.graph.window();
    ChartControl &chart = *ChartCalc(&window);
    // The volume table's chosen row highlights point 0, over its marker.
    window.highlightRow(-1);
    const QImage image = window.grab().toImage();
    const auto isWhite = [&](QPoint at) { return image.pixelColor(at) == QColor(Qt::white); };
    const auto isSeries = [&](QPoint at) {
        const QColor c = image.pixelColor(at);
        return c.blue() > 150 && c.blue() - c.red() > 60;
    };
    const auto ringAround = [&](QPoint centre) {
        for (int dx = -5; dx <= 5; ++dx)
            for (int dy = -5; dy <= 5; ++dy)
                if (isSeries(centre + QPoint(dx, dy)))
                    return true;
        return false;
    };

    const QList<QPointF> points = chart.points(0);
    QCOMPARE(points.size(), 5);
    int lastY = -1;
    for (qsizetype k = 0; k < points.size(); ++k) {
        const QPoint at = (chart.chart()->mapToPosition(points[k]) + chart.pos()).toPoint();
        QVERIFY2(ringAround(at), qPrintable(QStringLiteral("point %1").arg(k)));
        if (k > 0 && k + 1 < points.size())
            QVERIFY2(isWhite(at), qPrintable(QStringLiteral("point %1").arg(k)));
        QVERIFY(at.y() > lastY);
        lastY = at.y();
    }
    // Halfway between two markers lies the line.
    const QPointF middle = (chart.chart()->mapToPosition(points[1]) + chart.chart()->mapToPosition(points[2])) / 2;
    QVERIFY(ringAround((middle + chart.pos()).toPoint()));
}

void TestFormCalculate::graphShowsEachNewTable()
{
    // "Graph" while the chart window is open rebuilds the chart table, and the same window, with
    // its caption and size, shows it and comes to the front; closed and opened again, it shows
    // the table of that moment.
    Windows w;
    w.setIntervals(workedExample);
    QVERIFY(w.calculateShown());
    QVERIFY(w.pressGraph());
    QPointer<Form_Graph> first = w.graph.window();
    const QSize size = first->size();

    w.setIntervals(otherReport);
    QVERIFY(w.calculateShown());
    QCOMPARE(tableOf(*GridCalc(w.calculate)), otherTable);
    QVERIFY(w.pressGraph());
    QCOMPARE(w.graph.window(), first.data());
    QCOMPARE(w.windows.count(), 3);
    QCOMPARE(w.model.chartTable().rows(), 4);
    QCOMPARE(w.model.chartTable().cell(3, 1), std::optional<QString>(".6"));
    QCOMPARE(ChartCalc(first)->points(0), (QList<QPointF>{{0, 7}, {0.6, 8}, {2.6, 9}}));
    QCOMPARE(ChartCalc(first)->categoryLabels(), (QStringList{"0.0", ".6", "2.6"}));
    QCOMPARE(first->windowTitle(), QStringLiteral("Form1"));
    QCOMPARE(first->size(), size);

    first->close();
    processDeferredDeletes();
    QVERIFY(!first);
    QCOMPARE(w.windows.count(), 2);
    w.setIntervals(workedExample);
    QVERIFY(w.calculateShown());
    QVERIFY(w.pressGraph());
    QCOMPARE(ChartCalc(w.graph.window())->points(0),
             (QList<QPointF>{{0, 100.0}, {12.2, 101.5}, {16.7, 103.0}, {16.7, 104.0}}));
    QCOMPARE(w.graph.window()->windowTitle(), QStringLiteral("Form1"));
}

void TestFormCalculate::closingVolumeWindowLeavesChart()
{
    Windows w;
    w.setIntervals(workedExample);
    QVERIFY(w.calculateShown());
    QVERIFY(w.pressGraph());
    w.calculate->close();
    processDeferredDeletes();
    QVERIFY(!w.calculate);
    QVERIFY(w.graph.window());
    QVERIFY(w.graph.window()->isVisible());
    QCOMPARE(w.windows.count(), 2);
    QCOMPARE(w.windows.at(1), w.graph.window());
}

void TestFormCalculate::statusEndsWithTotals()
{
    // Every fill is summed, also the 7 beside the cut 0.04 that the table does not count.
    Windows w;
    w.setIntervals(workedExample);
    QVERIFY(w.calculateShown());
    QCOMPARE(VolumeStatus(w.calculate)->status(), QStringLiteral("3 intervals \u2014 cut 12.2, fill 11.5, net 0.7"));

    // A fill beside a cut that does not read gives no totals; the table stands as it was.
    w.setIntervals(intervalList({interval("1", "2", "m3")}, "2"));
    QVERIFY(activate(&w.main) && activate(w.calculate));
    QCOMPARE(tableOf(*GridCalc(w.calculate)), (QList<QStringList>{{"1", "0.0"}, {"2", "2.0"}}));
    QCOMPARE(VolumeStatus(w.calculate)->status(), QStringLiteral("1 interval"));
    QVERIFY(triggerMenu(w.calculate, "Save cut and fill as CSV..."));
    QVERIFY(w.services.saveDialogs.isEmpty());
    QCOMPARE(VolumeStatus(w.calculate)->status(),
             QStringLiteral("no cut and fill totals: row 1: Fill Volume is not a number \u2014 1 interval"));
    QVERIFY(w.services.messages.isEmpty());
}

void TestFormCalculate::saveCutAndFill()
{
    // The file dialog proposes a name, the CSV holds the table with the three totals beside it.
    Windows w;
    w.setIntervals(workedExample);
    QVERIFY(w.calculateShown());
    QTemporaryDir dir;
    const QString path = dir.filePath("totals.csv");
    w.services.chooseSaveFile(path);
    QVERIFY(triggerMenu(w.calculate, "Save cut and fill as CSV..."));
    QCOMPARE(w.services.saveDialogs.size(), 1);
    QCOMPARE(w.services.saveDialogs[0].fileName, QStringLiteral("volumes-cut-fill.csv"));
    QCOMPARE(TestFiles::read(path), QByteArray("Depth,Volume,Cut,Fill,Net\r\n"
                                               "100.0,0.0,0.0,0.0,0.0\r\n"
                                               "101.5,12.2,12.2,0.0,12.2\r\n"
                                               "103.0,16.7,12.2,4.5,7.7\r\n"
                                               "104.0,16.7,12.2,11.5,0.7\r\n"));

    // A file that cannot be written: the saving message, nothing else.
    w.services.chooseSaveFile(dir.filePath("no/such/folder/totals.csv"));
    QVERIFY(triggerMenu(w.calculate, "Save cut and fill as CSV..."));
    QCOMPARE(w.services.texts(), QStringList{"There is an error saving the file !"});
}

void TestFormCalculate::sumFromTheBottom()
{
    // Checked, the table shows what lies below each depth, the status line says so, and "Graph"
    // draws it; the next activation keeps it. Unchecked, the table is summed from the top again.
    Windows w;
    w.setIntervals(workedExample);
    QVERIFY(w.calculateShown());
    QVERIFY(triggerMenu(w.calculate, "Sum from the bottom"));
    const QList<QStringList> fromBottom{{"100.0", "16.7"}, {"101.5", "4.5"}, {"103.0", ".0"}, {"104.0", "0.0"}};
    QCOMPARE(tableOf(*GridCalc(w.calculate)), fromBottom);
    QCOMPARE(VolumeStatus(w.calculate)->status(),
             QStringLiteral("3 intervals \u2014 summed from the bottom \u2014 cut 12.2, fill 11.5, net 0.7"));
    QVERIFY(w.pressGraph());
    QCOMPARE(w.model.chartTable().cell(2, 1), std::optional<QString>(QStringLiteral("16.7")));
    QVERIFY(activate(&w.main) && activate(w.calculate));
    QCOMPARE(tableOf(*GridCalc(w.calculate)), fromBottom);
    QVERIFY(triggerMenu(w.calculate, "Sum from the bottom"));
    QCOMPARE(tableOf(*GridCalc(w.calculate)), workedTable);
    QCOMPARE(VolumeStatus(w.calculate)->status(), QStringLiteral("3 intervals \u2014 cut 12.2, fill 11.5, net 0.7"));
}

void TestFormCalculate::factors()
{
    // "Factors..." opens its dialog; OK takes factors that read, and the status line then shows
    // the factored totals beside the totals, which "Save cut and fill as CSV..." writes too.
    Windows w;
    w.setIntervals(workedExample);
    QVERIFY(w.calculateShown());
    QVERIFY(triggerMenu(w.calculate, "Factors..."));
    QPointer<FactorsDialog> dialog = w.calculate->findChild<FactorsDialog *>();
    QVERIFY(dialog && dialog->isVisible());
    const auto field = [&](const char *name) { return dialog->findChild<QLineEdit *>(QLatin1String(name)); };
    const auto ok = [&] { dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click(); };
    QCOMPARE(field("CutFactor")->text(), QStringLiteral("1"));

    // The helper states the multiplier of a percentage and puts it in a field.
    field("Percent")->setText(QStringLiteral("30"));
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("PercentResult"))->text(),
             QStringLiteral("shrinkage 30 %: \u00d7 1.4286 (loose to compacted: 1 / (1 \u2212 0.30))"));
    dialog->findChild<QComboBox *>(QStringLiteral("PercentKind"))->setCurrentIndex(1);
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("PercentResult"))->text(),
             QStringLiteral("swell 30 %: \u00d7 1.30"));
    dialog->findChild<QPushButton *>(QStringLiteral("UseForCut"))->click();
    QCOMPARE(field("CutFactor")->text(), QStringLiteral("1.30"));

    // A factor that does not read: the dialog names it and stays.
    field("CutFactor")->setText(QStringLiteral("1"));
    field("FillFactor")->setText(QStringLiteral("-1.25"));
    ok();
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("Refused"))->text(),
             QStringLiteral("Fill factor: \"-1.25\" is not a factor: a factor is a number above zero, as in 1.25"));
    // 11.5 x 1.25 = 14.375; 12.24 - 14.375 = -2.135.
    field("FillFactor")->setText(QStringLiteral("1.25"));
    ok();
    QTRY_VERIFY(!dialog);
    QCOMPARE(VolumeStatus(w.calculate)->status(),
             QStringLiteral("3 intervals \u2014 cut 12.2, fill 11.5, net 0.7 \u2014 fill \u00d7 1.25: cut 12.2, fill "
                            "14.4, net -2.1"));
    QVERIFY(w.services.messages.isEmpty());
    QTemporaryDir dir;
    w.services.chooseSaveFile(dir.filePath("totals.csv"));
    QVERIFY(triggerMenu(w.calculate, "Save cut and fill as CSV..."));
    QCOMPARE(TestFiles::read(dir.filePath("totals.csv")),
             QByteArray("Depth,Volume,Cut,Fill,Net,Cut \xc3\x97 factor,Fill \xc3\x97 factor,Net \xc3\x97 factors\r\n"
                        "100.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0\r\n"
                        "101.5,12.2,12.2,0.0,12.2,12.2,0.0,12.2\r\n"
                        "103.0,16.7,12.2,4.5,7.7,12.2,5.6,6.6\r\n"
                        "104.0,16.7,12.2,11.5,0.7,12.2,14.4,-2.1\r\n"));

    // Opened again, the fields hold what was given; Escape leaves the factors as they are.
    QVERIFY(triggerMenu(w.calculate, "Factors..."));
    dialog = w.calculate->findChild<FactorsDialog *>();
    QCOMPARE(field("FillFactor")->text(), QStringLiteral("1.25"));
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY(!dialog);
    QVERIFY(VolumeStatus(w.calculate)->status().endsWith(QStringLiteral("net -2.1")));
}

void TestFormCalculate::volumesByBand()
{
    // The step or the edges asked for, the bands shown in a window of their own, which saves
    // them as --bands writes them and closes with Escape; a step that is none is said why.
    Windows w;
    w.setIntervals(workedExample);
    QVERIFY(w.calculateShown());
    w.services.enterText(QStringLiteral("0"));
    QVERIFY(triggerMenu(w.calculate, "Volumes by band..."));
    QCOMPARE(w.services.textDialogs.constLast().label, QStringLiteral("Step, or band edges:"));
    QCOMPARE(VolumeStatus(w.calculate)->status(),
             QStringLiteral("no bands: \"0\" is not a step: a step is a depth above zero \u2014 3 intervals \u2014 cut "
                            "12.2, fill 11.5, net 0.7"));
    QVERIFY(!w.calculate->findChild<BandTableWindow *>());

    w.services.enterText(QStringLiteral("1.5"));
    QVERIFY(triggerMenu(w.calculate, "Volumes by band..."));
    QPointer<BandTableWindow> bands = w.calculate->findChild<BandTableWindow *>();
    QVERIFY(bands && bands->isVisible());
    const FlexGrid *grid = bands->findChild<FlexGrid *>(QStringLiteral("GridBands"));
    QList<QStringList> rows;
    for (int r = 0; r < grid->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->cols(); ++c)
            cells.append(grid->textMatrix(r, c));
        rows.append(cells);
    }
    QCOMPARE(rows, (QList<QStringList>{{"Band from", "Band to", "Cut", "Fill", "Net", "Volume"},
                                       {"100.0", "101.5", "12.2", "0.0", "12.2", "12.2"},
                                       {"101.5", "103.0", "0.0", "4.5", "-4.5", "4.5"},
                                       {"103.0", "104.0", "0.0", "7.0", "-7.0", "0.0"}}));
    QTemporaryDir dir;
    w.services.chooseSaveFile(dir.filePath("bands.csv"));
    bands->findChild<QPushButton *>(QStringLiteral("ComSaveBands"))->click();
    QCOMPARE(TestFiles::read(dir.filePath("bands.csv")),
             QByteArray("Band from,Band to,Cut,Fill,Net,Volume\r\n100.0,101.5,12.2,0.0,12.2,12.2\r\n"
                        "101.5,103.0,0.0,4.5,-4.5,4.5\r\n103.0,104.0,0.0,7.0,-7.0,0.0\r\n"));
    QTest::keyClick(bands, Qt::Key_Escape);
    QTRY_VERIFY(!bands);
}

void TestFormCalculate::saveStageStorage()
{
    // The step asked for, then the file: the pairs from the last depth up.
    Windows w;
    w.setIntervals(workedExample);
    QVERIFY(w.calculateShown());
    QTemporaryDir dir;
    w.services.enterText(QStringLiteral("1"));
    w.services.chooseSaveFile(dir.filePath("stage.csv"));
    QVERIFY(triggerMenu(w.calculate, "Save stage-storage as CSV..."));
    QCOMPARE(w.services.saveDialogs.constLast().fileName, QStringLiteral("volumes-stage-storage.csv"));
    QCOMPARE(TestFiles::read(dir.filePath("stage.csv")),
             QByteArray("Depth,Storage\r\n104.0,0.0\r\n103.0,0.0\r\n102.0,3.0\r\n101.0,8.6\r\n100.0,16.7\r\n"));
    w.services.enterText(QStringLiteral("step"));
    QVERIFY(triggerMenu(w.calculate, "Save stage-storage as CSV..."));
    QCOMPARE(w.services.saveDialogs.size(), 1);
    QVERIFY(VolumeStatus(w.calculate)
                ->status()
                .startsWith(QStringLiteral("\"step\" is not a step: a step is a depth above zero \u2014 ")));
}

void TestFormCalculate::printedTotalsInTheStatusLine()
{
    // The report's own total, as loading noted it, beside the totals it is checked against.
    Windows w;
    FilledGrid filled = IntervalsFixture::filledOf(workedExample, QLocale::c());
    filled.source.origin.printedTotals = {{9, QStringLiteral("TOTAL 12.24 11.00")}};
    w.model.setFilled(filled);
    QVERIFY(w.calculateShown());
    QCOMPARE(VolumeStatus(w.calculate)->status(),
             QStringLiteral("3 intervals \u2014 The report's own total 12.24 agrees with the cut total \u2014 The "
                            "report's total 11.00 differs from the fill total 11.50 by 0.50 (line 9) \u2014 cut 12.2, "
                            "fill 11.5, net 0.7"));
}

void TestFormCalculate::answersInTheStatusLine_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("answer"); // empty: the dialog is cancelled

    QTest::newRow("inside an interval") << "Volume at depth..."
                                        << "102.25"
                                        << "at 102.25: 14.5";
    QTest::newRow("at a depth of the table") << "Volume at depth..."
                                             << "101.5"
                                             << "at 101.5: 12.2";
    QTest::newRow("outside") << "Volume at depth..."
                             << "99"
                             << "no volume at 99: the depths run from 100.0 to 104.0";
    QTest::newRow("not a number") << "Volume at depth..."
                                  << "deep"
                                  << "\"deep\" is not a depth";
    QTest::newRow("depth of a volume") << "Depth of volume..."
                                       << "16"
                                       << "16.0 reached at 102.8";
    QTest::newRow("volume never reached") << "Depth of volume..."
                                          << "17"
                                          << "the volume never reaches 17 between the depths 100.0 and 104.0";
    QTest::newRow("cancelled") << "Depth of volume..." << QString() << QString();
}

void TestFormCalculate::answersInTheStatusLine()
{
    // The answer stands first in the status line, before what the table was built from and the
    // totals; it stays through the activation that follows the dialog.
    QFETCH(QString, entry);
    QFETCH(QString, typed);
    QFETCH(QString, answer);
    Windows w;
    w.setIntervals(workedExample);
    QVERIFY(w.calculateShown());
    const QString status = VolumeStatus(w.calculate)->status();
    if (typed.isNull())
        w.services.cancelText();
    else
        w.services.enterText(typed);
    QVERIFY(triggerMenu(w.calculate, entry));
    QCOMPARE(w.services.textDialogs.size(), 1);
    QCOMPARE(w.services.textDialogs[0].title, entry.chopped(3));
    QVERIFY(activate(&w.main) && activate(w.calculate));
    QCOMPARE(VolumeStatus(w.calculate)->status(),
             answer.isEmpty() ? status : answer + QStringLiteral(" \u2014 ") + status);
    QVERIFY(w.services.messages.isEmpty());

    // A new table lets the answer go.
    w.setIntervals(otherReport);
    QVERIFY(activate(&w.main) && activate(w.calculate));
    QVERIFY(VolumeStatus(w.calculate)->status().startsWith(QStringLiteral("2 intervals")));
}

void TestFormCalculate::chartShowsCutAndFill()
{
    // Off by default: the chart's one series. On: the cut and the fill totals against the depths,
    // in the legend as "cut" and "fill"; they follow each new table while it is on.
    Windows w;
    w.setIntervals(workedExample);
    QVERIFY(w.calculateShown());
    QVERIFY(w.pressGraph());
    ChartControl *chart = ChartCalc(w.graph.window());
    QAction *show = nullptr;
    for (QAction *action : chart->actions())
        if (action->text() == QStringLiteral("Show cut and fill"))
            show = action;
    QVERIFY(show && show->isCheckable() && !show->isChecked() && show->isEnabled());
    QCOMPARE(chart->seriesCount(), 1);

    show->trigger();
    QCOMPARE(chart->seriesCount(), 3);
    QCOMPARE(chart->seriesLabel(0), QStringLiteral("depth"));
    QCOMPARE(chart->points(0), (QList<QPointF>{{0, 100}, {12.2, 101.5}, {16.7, 103}, {16.7, 104}}));
    QCOMPARE(chart->seriesLabel(1), QStringLiteral("cut"));
    QCOMPARE(chart->points(1), (QList<QPointF>{{0, 100}, {12.2, 101.5}, {12.2, 103}, {12.2, 104}}));
    QCOMPARE(chart->seriesLabel(2), QStringLiteral("fill"));
    QCOMPARE(chart->points(2), (QList<QPointF>{{0, 100}, {0, 101.5}, {4.5, 103}, {11.5, 104}}));
    QCoreApplication::processEvents();
    QStringList legend;
    for (const DepthChart::Text &text : chart->chart()->texts())
        if (text.kind == DepthChart::Text::Kind::Legend)
            legend.append(text.text);
    QCOMPARE(legend, (QStringList{"depth", "cut", "fill"}));

    w.setIntervals(otherReport);
    QVERIFY(activate(&w.main) && activate(w.calculate));
    QVERIFY(w.pressGraph());
    QCOMPARE(chart->seriesCount(), 3);
    show->trigger();
    QCOMPARE(chart->seriesCount(), 1);
    QCOMPARE(chart->points(0), (QList<QPointF>{{0, 7}, {0.6, 8}, {2.6, 9}}));
}

void TestFormCalculate::chartSaysWhenTheVolumeTableChanged()
{
    // The chart names the volume table it was drawn from. A new list reaches the volume table at
    // the next Calculate, and from then on the chart says that it is older, until "Graph" draws
    // the new table; a Calculate of the same list leaves the chart current.
    Windows w;
    w.setIntervals(workedExample);
    QVERIFY(w.calculateShown());
    QVERIFY(w.pressGraph());
    StatusLine *status = findControl<StatusLine>(*w.graph.window(), QStringLiteral("Status"));
    QCOMPARE(status->accessibleName(), QStringLiteral("Chart status"));
    const QString drawn = QStringLiteral("Volume table: 3 intervals");
    QCOMPARE(status->status(), drawn);

    w.setIntervals(otherReport);
    QVERIFY(activate(w.graph.window()));
    QCOMPARE(status->status(), drawn);
    QVERIFY(w.calculateShown());
    const QString older = QStringLiteral(
        "The volume table has changed since this chart was drawn: press Graph \u2014 ");
    QCOMPARE(status->status(), older + drawn);
    QCOMPARE(ChartCalc(w.graph.window())->points(0).size(), 4); // still the chart of the first table
    QVERIFY(activate(w.graph.window()) && activate(w.calculate));
    QCOMPARE(status->status(), older + drawn);

    QVERIFY(w.pressGraph());
    QCOMPARE(status->status(), QStringLiteral("Volume table: 2 intervals"));
    w.setIntervals(otherReport);
    QVERIFY(w.calculateShown());
    QCOMPARE(status->status(), QStringLiteral("Volume table: 2 intervals"));
    QVERIFY(w.services.messages.isEmpty());
}

void TestFormCalculate::windowsOpenWithinTheScreen_data()
{
    QTest::addColumn<bool>("chartWindow");
    QTest::addColumn<bool>("runsOff"); // placed where it runs off the bottom and the right
    QTest::newRow("volume window, placed off the screen") << false << true;
    QTest::newRow("chart window, placed off the screen") << true << true;
    QTest::newRow("chart window, placed within: it stays") << true << false;
}

void TestFormCalculate::windowsOpenWithinTheScreen()
{
    // Where the window system puts a new window so that it runs off the screen's available
    // area, it is moved in once it is shown; a window placed within stays where it was put.
    QFETCH(bool, chartWindow);
    QFETCH(bool, runsOff);
    Windows w;
    w.setIntervals(workedExample);
    std::unique_ptr<QWidget> window;
    if (chartWindow)
        window = std::make_unique<Form_Graph>(ChartTable(std::shared_ptr<const VolumeTable>()), w.services);
    else
        window = std::make_unique<Form_Calculate>(w.model, w.graph, w.services, w.windows);
    const QRect available = window->screen()->availableGeometry();
    const QPoint placed = runsOff ? available.bottomRight() - QPoint(100, 100) : available.topLeft() + QPoint(10, 10);
    window->move(placed);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_VERIFY(available.contains(window->frameGeometry()));
    if (!runsOff)
        QCOMPARE(window->pos(), placed);
    else
        QCOMPARE(window->frameGeometry().bottomRight(), available.bottomRight());
}

// The pointer's label answers from the table the chart shows now, not from one it showed before:
// 10 a metre, then 30 a metre, over the same depths.
void TestFormCalculate::pointerAnswersFromTheTableShown()
{
    const auto tableOf = [](const QString &volume) {
        const Intervals list = IntervalsFixture::intervalList(
            {IntervalsFixture::interval("0.0", volume, ""), IntervalsFixture::interval("1.0", volume, "")}, "2.0");
        return std::get<std::shared_ptr<const VolumeTable>>(
            calculateVolumes(IntervalsFixture::filledOf(list, QLocale::c())));
    };
    ScriptedServices services;
    Form_Graph graph(ChartTable(tableOf("10")), services);
    graph.show();
    QVERIFY(QTest::qWaitForWindowExposed(&graph));
    ChartControl *chart = ChartCalc(&graph);
    const auto hoverAtTheMiddle = [&] {
        const QPoint pixel = chart->chart()->mapToPosition(QPointF(chart->points(0)[1].x(), 1.0)).toPoint();
        QTest::mouseMove(chart, pixel + QPoint(1, 0));
        QTest::mouseMove(chart, pixel);
        return chart->pointerLabel();
    };
    QCOMPARE(hoverAtTheMiddle(), QStringLiteral("1.0: 10.0"));
    graph.showTable(ChartTable(tableOf("30")));
    QCOMPARE(hoverAtTheMiddle(), QStringLiteral("1.0: 30.0"));
}

QTEST_MAIN(TestFormCalculate)
#include "tst_form_calculate.moc"
