// The volume and chart windows as the main window opens and closes them: "Calculate" before
// and after Fill Grid, and the shut-down that closes both, the newer first.
#include "platform/chartcontrol.h"
#include "support/startedprogram.h"
#include "support/testfiles.h"
#include "volume/ui/form_calculate.h"
#include "volume/ui/form_graph.h"

#include <QPointer>
#include <QTemporaryDir>

namespace {

// One report line under the column ends 40 and 60: depths, cut volume, fill volume.
QString line(const QString &depths, const QString &cut, const QString &fill)
{
    return depths.leftJustified(40) + cut.leftJustified(20) + fill + QStringLiteral("\r\n");
}

const QString workedReport = line("100.0 > 101.5", "12.2", "") + line("101.5 > 103.0", "", "4.5")
                             + line("103.0 > 104.0", "0.04", "7");
const QList<QStringList> workedTable{{"100.0", "0.0"}, {"101.5", "12.2"}, {"103.0", "16.7"}, {"104.0", "16.7"}};
const QString otherReport = line("7 > 8", "0.6", "") + line("8 > 9", "", "2");
const QList<QStringList> otherTable{{"7", "0.0"}, {"8", ".6"}, {"9", "2.6"}};

QList<QStringList> tableOf(const FlexGrid &grid)
{
    QList<QStringList> rows;
    for (int r = 1; r < grid.rows(); ++r)
        rows.append({grid.textMatrix(r, 0), grid.textMatrix(r, 1)});
    return rows;
}

// Notes the windows that receive their close event, in order.
class CloseRecorder : public QObject
{
public:
    QStringList closed;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close)
            closed.append(watched->objectName());
        return false;
    }
};

// The program started with the column ends 40 and 60 and its main window shown.
struct Started : StartedProgram
{
    Started() { window->show(); }

    bool fillGrid(const QString &report)
    {
        if (!activate(window.get()))
            return false;
        TextEdit()->setText(report);
        ComFillGrid()->click();
        return true;
    }

    Form_Graph *graph()
    {
        Form_Calculate *calculateWindow = window->calculateWindow();
        if (!calculateWindow || !activate(calculateWindow))
            return nullptr;
        ComGraph(calculateWindow)->click();
        Form_Graph *shown = program->graph.window();
        return shown && QTest::qWaitForWindowActive(shown) ? shown : nullptr;
    }
};

} // namespace

class TestVolumeWindows : public QObject
{
    Q_OBJECT

private slots:
    void calculateBeforeFillGrid();
    void calculateAgainShowsNewList();
    void shutDownClosesNewestFirst_data();
    void shutDownClosesNewestFirst();
    void chartOfDepthsBeyondTheDoubleRange();
    void printedTotalOfTheLoadedReport();
};

void TestVolumeWindows::printedTotalOfTheLoadedReport()
{
    // The total line after the table of the report loaded last reaches the volume window through
    // Fill Grid.
    Started s;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("totalled.txt"));
    QVERIFY(TestFiles::write(path, (workedReport + QStringLiteral("TOTAL     12.24     11.50\r\n")).toUtf8()));
    QVERIFY(activate(s.window.get()));
    QVERIFY(s.window->openReport(path));
    s.ComFillGrid()->click();
    s.Com_Calculate()->click();
    QTRY_VERIFY(s.window->calculateWindow() && s.window->calculateWindow()->isActiveWindow());
    QCOMPARE(
        VolumeStatus(s.window->calculateWindow())->status(),
        QStringLiteral("totalled.txt: 3 intervals \u2014 The report's own total 12.24 agrees with the cut total "
                       "\u2014 The report's own total 11.50 agrees with the fill total \u2014 cut 12.2, fill 11.5, "
                       "net 0.7"));
}

void TestVolumeWindows::calculateBeforeFillGrid()
{
    // No interval list yet: the message, then the window closes and is destroyed. After a Fill
    // Grid, "Calculate" loads a new volume window.
    Started s;
    QVERIFY(activate(s.window.get()));
    s.Com_Calculate()->click();
    QVERIFY(s.window->calculateWindow());
    QTRY_VERIFY(!s.window->calculateWindow());
    const QList<ScriptedServices::Shown> once{{"No valid data in Grid !", MessageButtons::Ok}};
    QCOMPARE(s.services.messages, once);
    QCOMPARE(s.program->windows.count(), 1);
    QVERIFY(s.window->isVisible());

    QVERIFY(s.fillGrid(workedReport));
    Form_Calculate *window = s.calculate();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Calculation of: Tarvel v:1.1.0"));
    QCOMPARE(tableOf(*GridCalc(window)), workedTable);
    QCOMPARE(s.services.messages, once);
}

void TestVolumeWindows::calculateAgainShowsNewList()
{
    Started s;
    QVERIFY(s.fillGrid(workedReport));
    Form_Calculate *window = s.calculate();
    QVERIFY(window);
    QCOMPARE(tableOf(*GridCalc(window)), workedTable);

    QVERIFY(s.fillGrid(otherReport));
    QCOMPARE(s.calculate(), window);
    QCOMPARE(tableOf(*GridCalc(window)), otherTable);
    QCOMPARE(s.calculate(), window);
    QCOMPARE(tableOf(*GridCalc(window)), otherTable);
    QVERIFY(s.services.messages.isEmpty());
}

void TestVolumeWindows::shutDownClosesNewestFirst_data()
{
    QTest::addColumn<bool>("calculateReopened");
    QTest::addColumn<QStringList>("closed");
    QTest::newRow("chart window opened last") << false << QStringList{"Form_Graph", "Form_Calculate"};
    QTest::newRow("volume window opened again after the chart") << true << QStringList{"Form_Calculate", "Form_Graph"};
}

void TestVolumeWindows::shutDownClosesNewestFirst()
{
    QFETCH(bool, calculateReopened);
    QFETCH(QStringList, closed);
    Started s;
    QVERIFY(s.fillGrid(workedReport));
    QVERIFY(s.calculate());
    QVERIFY(s.graph());
    if (calculateReopened) {
        s.window->calculateWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(s.calculate());
    }
    QPointer<Form_Calculate> calculateWindow = s.window->calculateWindow();
    QPointer<Form_Graph> graphWindow = s.program->graph.window();
    CloseRecorder recorder;
    calculateWindow->installEventFilter(&recorder);
    graphWindow->installEventFilter(&recorder);
    QCOMPARE(s.program->windows.count(), 3);

    QVERIFY(s.window->close());
    QCOMPARE(recorder.closed, closed);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!calculateWindow);
    QVERIFY(!graphWindow);
    QCOMPARE(s.program->windows.count(), 1);
    QVERIFY(!s.window->isVisible());
    QVERIFY(s.services.messages.isEmpty());
}

void TestVolumeWindows::chartOfDepthsBeyondTheDoubleRange()
{
    // Depths from 1e308 to -1e308 span more than a double holds: the chart window shows no point
    // and goes on working, as does the program with its changed column ends.
    Started s;
    s.HScrollCol(2)->setValue(59);
    QVERIFY(s.fillGrid(line("0 > 1e308", "5", "") + line("1e308 > -1e308", "5", "")));
    QVERIFY(s.calculate());
    Form_Graph *graph = s.graph();
    QVERIFY(graph);
    auto *chart = graph->findChild<ChartControl *>("ChartCalc");
    QVERIFY(chart);
    graph->grab();
    QCOMPARE(chart->categoryLabels(), (QStringList{"0.0", "5.0", "10.0"}));
    QVERIFY(chart->points(0).isEmpty());

    QVERIFY(s.fillGrid(workedReport));
    QVERIFY(s.calculate());
    QCOMPARE(s.graph(), graph);
    graph->grab();
    QCOMPARE(chart->points(0).size(), 4);
    QCOMPARE(s.columns().ColEnd(2), 59);
    QVERIFY(s.columns().SettingsChanged());
    QVERIFY(s.services.messages.isEmpty());
}

QTEST_MAIN(TestVolumeWindows)
#include "tst_volume_windows.moc"
