// Reports compared on the chart: each curve named by its file, the reports added up to six, the
// chart as it was once comparing stops, refusals said in the status line, the offer of the main
// window's ends, and the volume table beside the other report in the comparison window.
#include "platform/chartcontrol.h"
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "platform/windowlist.h"
#include "support/activation.h"
#include "support/controls.h"
#include "support/scriptedservices.h"
#include "support/testfiles.h"
#include "support/volumewindows.h"
#include "volume/reportmodel.h"
#include "volume/ui/comparisonwindow.h"
#include "volume/ui/form_calculate.h"
#include "volume/ui/form_graph.h"
#include "volume/ui/graphwindow.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A report line: the depths up to character 20, the cut volume up to 35, then the fill volume.
QString line(const QString &depths, const QString &cut, const QString &fill = {})
{
    return depths.leftJustified(20) + cut.leftJustified(15) + fill + QStringLiteral("\r\n");
}

const QString ownReport = line("100.0 > 101.5", "12.2") + line("101.5 > 103.0", "", "4.5");
// Volumes 10 and 6 between other depths, its columns where its own lines put them.
const QString otherReport = line("100.0 > 102.0", "", "10") + line("102.0 > 103.0", "", "6");

// The chart and volume windows over a model that a Fill Grid of `own.txt` at 20 and 35 filled.
struct Windows : VolumeWindows
{
    Windows() { fillGrid(ownReport); }

    void fillGrid(const QString &text) { model.fillGrid(text, dir.filePath("own.txt"), 20, 35); }

    QString written(const QString &name, const QString &text)
    {
        const QString path = dir.filePath(name);
        TestFiles::write(path, text.toUtf8());
        return path;
    }

    // "Calculate" pressed in the main window, then "Graph".
    Form_Graph *calculateAndGraph() { return calculateShown() && pressGraph() ? graph.window() : nullptr; }

    // The chart's context menu entry, triggered where it is enabled; false where it is not.
    bool trigger(const QString &text)
    {
        for (QAction *action : ChartCalc(graph.window())->actions()) {
            if (action->text() == text && action->isEnabled()) {
                action->trigger();
                return true;
            }
        }
        return false;
    }

    // "Compare with another report..." or "Add report to chart...", choosing `path`.
    bool compare(const QString &path, bool add = false)
    {
        services.chooseFile(path);
        return trigger(add ? QStringLiteral("Add report to chart...")
                           : QStringLiteral("Compare with another report..."));
    }

    StatusLine *status() const { return findControl<StatusLine>(*graph.window(), QStringLiteral("Status")); }

    QStringList labels() const
    {
        QStringList labels;
        const ChartControl *chart = ChartCalc(graph.window());
        for (int k = 0; k < chart->seriesCount(); ++k)
            labels.append(chart->seriesLabel(k));
        return labels;
    }

    QTemporaryDir dir;
};

QList<QStringList> cellsOf(const FlexGrid &grid)
{
    QList<QStringList> rows;
    for (int r = 0; r < grid.rows(); ++r) {
        QStringList row;
        for (int c = 0; c < grid.cols(); ++c)
            row.append(grid.textMatrix(r, c));
        rows.append(row);
    }
    return rows;
}

// Triggers an entry of the volume table's context menu where it is enabled.
bool triggerMenu(Form_Calculate *volumes, const QString &text)
{
    const std::unique_ptr<QMenu> menu(GridCalc(volumes)->createContextMenu());
    for (QAction *action : menu->actions()) {
        if (action->text() == text && action->isEnabled()) {
            action->trigger();
            return true;
        }
    }
    return false;
}

ComparisonWindow *comparisonWindow(const Form_Calculate *volumes)
{
    return volumes->findChild<ComparisonWindow *>(QStringLiteral("ComparisonWindow"));
}

} // namespace

class TestCompareReports : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void compareAndStop();
    void upToSixReports();
    void refusedInTheStatusLine_data();
    void refusedInTheStatusLine();
    void mainWindowsEnds();
    void volumesBesideTheOther();
    void rebuiltOrStoppedWithANewTable();
};

void TestCompareReports::compareAndStop()
{
    // The second curve is named by its file and the first by its own; "Stop comparing" leaves the
    // chart exactly as it was drawn without a comparison, every pixel of it, its highlighted
    // point too.
    Windows w;
    Form_Graph *graph = w.calculateAndGraph();
    QVERIFY(graph);
    ChartControl *chart = ChartCalc(graph);
    const QList<QPointF> alone = chart->points(0);
    const QString statusAlone = w.status()->status();
    QCOMPARE(chart->highlightedRow(), 0);
    const QImage before = chart->grab().toImage();
    QSignalSpy changed(graph, &Form_Graph::comparisonChanged);

    QVERIFY(w.compare(w.written("other.txt", otherReport)));
    QCOMPARE(w.labels(), (QStringList{"own.txt", "other.txt"}));
    QCOMPARE(chart->points(0), alone);
    QCOMPARE(chart->points(1), (QList<QPointF>{{0, 100}, {10, 102}, {16, 103}}));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(w.status()->status(), QStringLiteral("other.txt: column ends 24 and 37, suggested \u2014 at 103.0: 16.7"
                                                  " against 16.0, difference 0.7 (4.2 %) \u2014 ")
                                       + statusAlone);
    QVERIFY(chart->grab().toImage() != before);
    QCOMPARE(chart->highlightedRow(), -1);
    // The pointer answers for both reports.
    const QPointF centre = chart->chart()->plotArea().center();
    QMouseEvent move(QEvent::MouseMove, centre, chart->mapToGlobal(centre), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(chart, &move);
    QVERIFY2(QRegularExpression(QStringLiteral("^1\\d\\d\\.\\d: \\d+\\.\\d / \\d+\\.\\d$"))
                 .match(chart->pointerLabel())
                 .hasMatch(),
             qPrintable(chart->pointerLabel()));

    QVERIFY(w.trigger(QStringLiteral("Stop comparing")));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(w.labels(), QStringList{"depth"});
    QCOMPARE(chart->points(0), alone);
    QCOMPARE(w.status()->status(), statusAlone);
    QCOMPARE(w.status()->link(), QString());
    QCOMPARE(chart->grab().toImage(), before);
    QVERIFY(!w.trigger(QStringLiteral("Stop comparing")));
    QVERIFY(w.services.messages.isEmpty());
}

void TestCompareReports::upToSixReports()
{
    // Each added report is one more curve, in the order added; a dropped file is added too. At
    // six the entry is off and a further drop is refused in the status line.
    Windows w;
    Form_Graph *graph = w.calculateAndGraph();
    QVERIFY(graph);
    QVERIFY(!w.trigger(QStringLiteral("Add report to chart...")));
    QVERIFY(w.compare(w.written("r2.txt", otherReport)));
    for (int k = 3; k <= 5; ++k)
        QVERIFY(w.compare(w.written(QStringLiteral("r%1.txt").arg(k), otherReport), true));
    QVERIFY(dragAndDrop(graph, files({QUrl::fromLocalFile(w.written("r6.txt", otherReport))}).get()));
    QCOMPARE(w.labels(), (QStringList{"own.txt", "r2.txt", "r3.txt", "r4.txt", "r5.txt", "r6.txt"}));
    QVERIFY(!w.trigger(QStringLiteral("Add report to chart...")));

    QVERIFY(dragAndDrop(graph, files({QUrl::fromLocalFile(w.written("r7.txt", otherReport))}).get()));
    QCOMPARE(w.labels().size(), 6);
    QVERIFY(w.status()->status().startsWith(QStringLiteral("Not compared: a chart compares at most 6 reports")));

    // "Compare with another report..." starts afresh with the one chosen.
    QVERIFY(w.compare(w.written("r8.txt", otherReport)));
    QCOMPARE(w.labels(), (QStringList{"own.txt", "r8.txt"}));
}

void TestCompareReports::refusedInTheStatusLine_data()
{
    QTest::addColumn<QString>("text"); // null: no such file
    QTest::addColumn<QString>("said");

    QTest::newRow("no such file") << QString()
                                  << QStringLiteral("Not compared: bad.txt: cannot be read: No such file or directory");
    QTest::newRow("no interval line") << QStringLiteral("nothing here\r\n")
                                      << QStringLiteral("Not compared: bad.txt: no line holds \">\"");
    QTest::newRow("elevations against depths")
        << line("103.0 > 102.0", "1") + line("102.0 > 101.0", "1")
        << QStringLiteral("Not compared: own.txt runs in depths growing and bad.txt in elevations falling");
}

void TestCompareReports::refusedInTheStatusLine()
{
    // No message box: the status line says why, the chart and the comparison stay as they were.
    QFETCH(QString, text);
    QFETCH(QString, said);
    Windows w;
    QVERIFY(w.calculateAndGraph());
    QVERIFY(w.compare(w.written("other.txt", otherReport)));
    const QList<QPointF> second = ChartCalc(w.graph.window())->points(1);

    QVERIFY(w.compare(text.isNull() ? w.dir.filePath("bad.txt") : w.written("bad.txt", text), true));
    QVERIFY2(w.status()->status().startsWith(said), qPrintable(w.status()->status()));
    QCOMPARE(w.labels(), (QStringList{"own.txt", "other.txt"}));
    QCOMPARE(ChartCalc(w.graph.window())->points(1), second);
    QVERIFY(w.services.messages.isEmpty());
}

void TestCompareReports::mainWindowsEnds()
{
    // The status line's link divides the other report at the ends of the main window's Fill Grid,
    // and then offers its suggested ends again.
    Windows w;
    QVERIFY(w.calculateAndGraph());
    QVERIFY(w.compare(w.written("other.txt", otherReport)));
    QCOMPARE(w.status()->link(), QStringLiteral("Take the main window's ends"));

    emit w.status()->linkActivated(QStringLiteral("link"));
    QVERIFY(w.status()->status().contains(QStringLiteral("other.txt: column ends 20 and 35, the main window's")));
    QCOMPARE(w.status()->link(), QStringLiteral("Take its suggested ends"));
    // Its one volume column counts at 20 and 35 as it did at its own ends.
    QCOMPARE(ChartCalc(w.graph.window())->points(1), (QList<QPointF>{{0, 100}, {10, 102}, {16, 103}}));

    emit w.status()->linkActivated(QStringLiteral("link"));
    QVERIFY(w.status()->status().contains(QStringLiteral("other.txt: column ends 24 and 37, suggested")));
}

void TestCompareReports::volumesBesideTheOther()
{
    // The volume table stays two columns; the comparison window shows its rows with the other
    // report's volume and the difference, and goes when comparing stops.
    Windows w;
    QVERIFY(w.calculateAndGraph());
    QVERIFY(!comparisonWindow(w.calculate));
    QVERIFY(w.compare(w.written("other.txt", otherReport)));
    ComparisonWindow *window = comparisonWindow(w.calculate);
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Compared volumes: own.txt, other.txt"));
    const FlexGrid *grid = findControl<FlexGrid>(*window, QStringLiteral("GridCompare"));
    QCOMPARE(cellsOf(*grid), (QList<QStringList>{{"Depth", "Volume", "Other", "Difference"},
                                                 {"100.0", "0.0", "0.0", "0.0"},
                                                 {"101.5", "12.2", "7.5", "4.7"},
                                                 {"103.0", "16.7", "16.0", "0.7"}}));
    QCOMPARE(GridCalc(w.calculate)->cols(), 2);

    // Closed, it stays closed at the volume window's next build, until asked for again.
    window->close();
    QVERIFY(activate(&w.main) && activate(w.calculate));
    QVERIFY(!window->isVisible());
    QVERIFY(triggerMenu(w.calculate, QStringLiteral("Show compared volumes")));
    QVERIFY(window->isVisible());

    QVERIFY(w.trigger(QStringLiteral("Stop comparing")));
    QVERIFY(!window->isVisible());
    QVERIFY(!triggerMenu(w.calculate, QStringLiteral("Show compared volumes")));
}

void TestCompareReports::rebuiltOrStoppedWithANewTable()
{
    // A new Fill Grid reaches the comparison window at the volume window's next build, and the
    // chart at the next "Graph"; a table that cannot be compared stops the comparison, saying why.
    Windows w;
    QVERIFY(w.calculateAndGraph());
    QVERIFY(w.compare(w.written("other.txt", otherReport)));
    ComparisonWindow *window = comparisonWindow(w.calculate);
    QVERIFY(window);
    const FlexGrid *grid = findControl<FlexGrid>(*window, QStringLiteral("GridCompare"));

    w.fillGrid(line("100.0 > 102.0", "8"));
    QVERIFY(w.calculateAndGraph());
    QCOMPARE(cellsOf(*grid).value(2), (QStringList{"102.0", "8.0", "10.0", "-2.0"}));
    QCOMPARE(w.labels(), (QStringList{"own.txt", "other.txt"}));
    QCOMPARE(ChartCalc(w.graph.window())->points(0), (QList<QPointF>{{0, 100}, {8, 102}}));

    // Elevations falling against the other report's depths.
    w.fillGrid(line("103.0 > 102.0", "8"));
    QVERIFY(w.calculateAndGraph());
    QCOMPARE(w.labels(), QStringList{"depth"});
    QVERIFY2(w.status()->status().startsWith(QStringLiteral("Not compared: ")), qPrintable(w.status()->status()));
    QVERIFY(!window->isVisible());
    QVERIFY(w.graph.window()->otherReports().isEmpty());
    QVERIFY(w.services.messages.isEmpty());
}

QTEST_MAIN(TestCompareReports)
#include "tst_compare_reports.moc"
