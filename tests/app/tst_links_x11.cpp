// In real X windows: the keyboard chooses rows as a click does, in the text and in both tables,
// and a click on a chart point moves the orange highlight to it, whatever chose a row before. A
// volume row stands for the interval that ends at its depth, an interval for the volume row at
// its end depth.
#include "support/pixels.h"
#include "support/startedprogram.h"

#include "platform/chartcontrol.h"
#include "volume/ui/form_calculate.h"
#include "volume/ui/form_graph.h"

#include <QPointer>
#include <QTextBlock>

namespace {

void settle()
{
    QCoreApplication::processEvents();
}

// The program with the column ends 20 and 35 and cut-fill.txt divided, its window shown.
struct Divided : StartedProgram
{
    Divided()
        : StartedProgram(ColumnSettings::format(20, 35))
    {
    }

    bool ready()
    {
        if (!shown() || !window->openReport(TestFiles::example("cut-fill.txt")))
            return false;
        ComFillGrid()->click();
        settle();
        return GridTarvel()->rows() == 24; // the header, 22 intervals and the closing record
    }

    // "Calculate" and then "Graph": the volume window and the chart window, both open.
    bool graphShown()
    {
        volumes = calculate();
        if (!volumes)
            return false;
        ComGraph(volumes)->click();
        chart = program->graph.window();
        return chart != nullptr;
    }

    int line() const { return TextEdit()->textCursor().blockNumber() + 1; }

    QPointer<Form_Calculate> volumes;
    QPointer<Form_Graph> chart;
};

// The highlight's orange, as the chart draws it.
bool isOrange(QRgb p)
{
    return qRed(p) > 220 && qGreen(p) > 80 && qGreen(p) < 140 && qBlue(p) < 60;
}

// Whether the chart window shows orange at the middle of a point's marker.
bool orangeAt(const QImage &picture, QPoint at)
{
    int orange = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            orange += isOrange(picture.pixel(at + QPoint(dx, dy)));
    return orange >= 10;
}

} // namespace

class TestLinks : public QObject
{
    Q_OBJECT

private slots:
    void keyboardInTheText_data();
    void keyboardInTheText();
    void keyboardInTheTables();
    void clickOnAPointMovesTheHighlight();
};

void TestLinks::keyboardInTheText_data()
{
    QTest::addColumn<QList<QKeyCombination>>("keys");
    QTest::addColumn<int>("row");

    using Keys = QList<QKeyCombination>;
    QTest::newRow("Ctrl+Home") << Keys{Qt::CTRL | Qt::Key_End, Qt::CTRL | Qt::Key_Home} << 1;
    QTest::newRow("Down twice") << Keys{Qt::CTRL | Qt::Key_Home, Qt::Key_Down, Qt::Key_Down} << 3;
    QTest::newRow("Up from the end") << Keys{Qt::CTRL | Qt::Key_End, Qt::Key_Up} << 22;
    QTest::newRow("Page Down") << Keys{Qt::CTRL | Qt::Key_Home, Qt::Key_PageDown} << -1; // the line it reaches
    QTest::newRow("Page Down, Page Up") << Keys{Qt::CTRL | Qt::Key_Home, Qt::Key_PageDown, Qt::Key_PageUp} << 1;
}

void TestLinks::keyboardInTheText()
{
    // Moving the text cursor with the keyboard chooses the row of its line in the interval
    // table, the volume row at its end depth and its point on the chart, as a click on the line
    // does.
    QFETCH(QList<QKeyCombination>, keys);
    QFETCH(int, row);

    Divided s;
    QVERIFY(s.ready());
    QVERIFY(s.graphShown());
    const QPointer<Form_Calculate> &volumes = s.volumes;
    const QPointer<Form_Graph> &chart = s.chart;
    QVERIFY(activate(s.window.get()));
    s.TextEdit()->setFocus();
    for (const QKeyCombination key : std::as_const(keys))
        QTest::keyClick(s.TextEdit(), key.key(), key.keyboardModifiers());
    settle();
    if (row < 0) {
        row = s.line();
        QVERIFY(row > 1);
    }
    QCOMPARE(s.line(), row);
    QCOMPARE(s.GridTarvel()->currentGridRow(), row);
    QCOMPARE(GridCalc(volumes)->currentGridRow(), row + 1);
    QCOMPARE(ChartCalc(chart)->highlightedRow(), row);
    QVERIFY(s.services.messages.isEmpty());
    QCOMPARE(s.TextEdit()->text(), s.program->model.origin().text); // nothing typed
}

void TestLinks::keyboardInTheTables()
{
    // Down in the interval table moves the line and the volume row; Down in the volume table
    // moves the interval row, the line and the highlight.
    Divided s;
    QVERIFY(s.ready());
    QVERIFY(s.graphShown());
    const QPointer<Form_Calculate> &volumes = s.volumes;
    const QPointer<Form_Graph> &chart = s.chart;

    QVERIFY(activate(s.window.get()));
    FlexGrid *intervals = s.GridTarvel();
    intervals->setFocus();
    QTest::mouseClick(intervals->viewport(), Qt::LeftButton, {},
                      intervals->visualRect(intervals->model()->index(3, 0)).center());
    QTest::keyClick(intervals, Qt::Key_Down);
    settle();
    QCOMPARE(intervals->currentGridRow(), 5);
    QCOMPARE(s.line(), 5);
    QCOMPARE(GridCalc(volumes)->currentGridRow(), 6);
    QCOMPARE(ChartCalc(chart)->highlightedRow(), 5);

    // Activated, the volume window builds its table anew, which leaves no row chosen.
    QVERIFY(activate(volumes));
    FlexGrid *grid = GridCalc(volumes);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(4, 0)).center());
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Down);
    settle();
    QCOMPARE(grid->currentGridRow(), 7);
    QCOMPARE(intervals->currentGridRow(), 6);
    QCOMPARE(s.line(), 6);
    QCOMPARE(ChartCalc(chart)->highlightedRow(), 6);
}

void TestLinks::clickOnAPointMovesTheHighlight()
{
    // Rows chosen in the text and in the interval table first, then a click on another point:
    // the orange highlight leaves the point chosen before and stands on the clicked one.
    Divided s;
    QVERIFY(s.ready());
    QVERIFY(s.graphShown());
    const QPointer<Form_Calculate> &volumes = s.volumes;
    const QPointer<Form_Graph> &chart = s.chart;
    QVERIFY(QTest::qWaitForWindowExposed(chart));
    ChartControl *control = ChartCalc(chart);

    QVERIFY(activate(s.window.get()));
    const QTextBlock block = s.TextEdit()->document()->findBlockByNumber(3);
    QTest::mouseClick(s.TextEdit()->viewport(), Qt::LeftButton, {},
                      s.TextEdit()->cursorRect(QTextCursor(block)).center() + QPoint(3, 0));
    FlexGrid *intervals = s.GridTarvel();
    QTest::mouseClick(intervals->viewport(), Qt::LeftButton, {},
                      intervals->visualRect(intervals->model()->index(5, 0)).center());
    settle();
    QCOMPARE(control->highlightedRow(), 6); // volume row 7, at the end depth of interval 6

    // Where a row's point stands in the chart control, and in the chart window's pixels.
    const auto placeOf = [&](int row) { return control->chart()->mapToPosition(control->points(0)[row]).toPoint(); };
    const auto inWindow = [&](int row) { return control->mapTo(chart.data(), placeOf(row)); };
    const auto picture = [&] { return Pixels::shown(*chart); };
    QVERIFY(activate(chart));
    const QImage before = picture();
    QVERIFY2(orangeAt(before, inWindow(6)), "the highlight stands on row 7's point");
    QVERIFY(!orangeAt(before, inWindow(15)));

    QTest::mouseClick(control, Qt::LeftButton, {}, placeOf(15));
    settle();
    QCOMPARE(control->highlightedRow(), 15);
    QCOMPARE(GridCalc(volumes)->currentGridRow(), 16);
    QCOMPARE(intervals->currentGridRow(), 15);
    QCOMPARE(s.line(), 15);
    const QImage after = picture();
    QVERIFY2(orangeAt(after, inWindow(15)), "the highlight moved to the clicked point");
    QVERIFY2(!orangeAt(after, inWindow(6)), "the point chosen before is no longer highlighted");
}

QTEST_MAIN(TestLinks)
#include "tst_links_x11.moc"
