// In a real X window, with real glyphs: the markers are dragged by the mouse and a click on the
// ruler takes the nearer column end, each step through the scroll bar; Ctrl+E sets the ends in
// the gaps where the README's ends stand; the captions look alike and the ruler shows whole.
#include "columns/columnlayout.h"
#include "support/startedprogram.h"

#include <QApplication>
#include <QSignalSpy>

namespace {

void settle()
{
    QCoreApplication::processEvents();
}

// Where the boundary after `columns` characters stands in the area's viewport, at its middle line.
QPoint boundaryPoint(TextArea *area, int columns)
{
    return QPoint(int(std::lround(area->columnX(columns))), area->viewport()->height() / 2);
}

QPoint markerPoint(TextArea *area, ColourBar *marker)
{
    const QPoint centre(marker->x() + marker->width() / 2, 0);
    return QPoint(area->viewport()->mapFrom(marker->parentWidget(), centre).x(), area->viewport()->height() / 2);
}

// Presses at `from`, moves in single pixels to `to`, and releases there.
void drag(QWidget *viewport, QPoint from, QPoint to)
{
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    const int step = to.x() > from.x() ? 1 : -1;
    for (QPoint at = from; at != to; at.rx() += step)
        QTest::mouseMove(viewport, at);
    QTest::mouseMove(viewport, to);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    settle();
}

QStringList intervalTable(const StartedProgram &s)
{
    QStringList rows;
    const FlexGrid *grid = s.GridTarvel();
    for (int row = 1; row < grid->rows(); ++row) {
        QStringList cells;
        for (int col = 0; col < 4; ++col)
            cells.append(grid->textMatrix(row, col));
        rows.append(cells.join(u'|'));
    }
    return rows;
}

} // namespace

class TestColumnPlacing : public QObject
{
    Q_OBJECT

private slots:
    void dragMarkers_data();
    void dragMarkers();
    void dragStopsAtTheOtherMarker();
    void clickTheRuler_data();
    void clickTheRuler();
    void suggestOnTheExamples_data();
    void suggestOnTheExamples();
    void captionsAndRulerShowWhole();
};

void TestColumnPlacing::dragMarkers_data()
{
    QTest::addColumn<int>("marker");
    QTest::addColumn<QString>("over"); // the area the drag runs over
    QTest::addColumn<int>("by");       // characters

    QTest::newRow("red marker over the text, right") << 1 << "TextEdit" << 3;
    QTest::newRow("blue marker over the text, left") << 2 << "TextEdit" << -3;
    QTest::newRow("red marker over the ruler, left") << 1 << "TextRuler" << -3;
    QTest::newRow("blue marker over the ruler, right") << 2 << "TextRuler" << 3;
}

// A drag by three characters moves the box by three; each step is an ordinary column-end change.
void TestColumnPlacing::dragMarkers()
{
    QFETCH(int, marker);
    QFETCH(QString, over);
    QFETCH(int, by);

    StartedProgram s; // 40 and 60
    QVERIFY(s.window->openReport(TestFiles::example("cut-fill.txt")));
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
    settle();
    auto *area = findControl<TextArea>(*s.window, over);
    const int start = s.columns().ColEnd(marker);
    const QString text = s.TextEdit()->text();
    QSignalSpy steps(s.HScrollCol(marker), &QAbstractSlider::valueChanged);

    // The pointer over a marker shows that it can be dragged.
    QTest::mouseMove(area->viewport(), markerPoint(area, s.FrameCol(marker)));
    QTRY_COMPARE(area->viewport()->cursor().shape(), Qt::SplitHCursor);

    drag(area->viewport(), markerPoint(area, s.FrameCol(marker)), boundaryPoint(area, start + by));
    QCOMPARE(s.TextCol(marker)->text(), QString::number(start + by));
    QCOMPARE(s.columns().ColEnd(marker), start + by);
    QCOMPARE(s.HScrollCol(marker)->value(), start + by);
    QCOMPARE(steps.count(), 3);
    QCOMPARE(s.columns().FrameLeft(marker), ColumnLayout::markerLeft(start + by));
    QVERIFY(s.columns().SettingsChanged());
    QCOMPARE(s.columns().ColEnd(marker == 1 ? 2 : 1), marker == 1 ? 60 : 40);
    // Over the text the drag selected nothing and changed nothing.
    QVERIFY(!s.TextEdit()->textCursor().hasSelection());
    QCOMPARE(s.TextEdit()->text(), text);

    // Away from the markers the text area is the text area again.
    QTest::mouseMove(area->viewport(), boundaryPoint(area, 10));
    QTRY_VERIFY(area->viewport()->cursor().shape() != Qt::SplitHCursor);
}

// End Column 1 stays left of End Column 2, and within 0..80.
void TestColumnPlacing::dragStopsAtTheOtherMarker()
{
    StartedProgram s(ColumnSettings::format(20, 35));
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
    settle();
    QWidget *viewport = s.TextEdit()->viewport();
    drag(viewport, markerPoint(s.TextEdit(), s.FrameCol(1)), boundaryPoint(s.TextEdit(), 50));
    QCOMPARE(s.columns().ColEnd(1), 34);
    drag(viewport, markerPoint(s.TextEdit(), s.FrameCol(2)), boundaryPoint(s.TextEdit(), 10));
    QCOMPARE(s.columns().ColEnd(2), 35);
    drag(viewport, markerPoint(s.TextEdit(), s.FrameCol(1)), QPoint(1, viewport->height() / 2));
    QCOMPARE(s.columns().ColEnd(1), 0);
    drag(viewport, markerPoint(s.TextEdit(), s.FrameCol(2)), QPoint(viewport->width() - 1, viewport->height() / 2));
    QCOMPARE(s.columns().ColEnd(2), 80);
}

void TestColumnPlacing::clickTheRuler_data()
{
    QTest::addColumn<int>("clicked");
    QTest::addColumn<int>("end1");
    QTest::addColumn<int>("end2");

    // From 20 and 35.
    QTest::newRow("nearer End Column 1") << 24 << 24 << 35;
    QTest::newRow("nearer End Column 2") << 30 << 20 << 30;
    QTest::newRow("left of both") << 5 << 5 << 35;
    QTest::newRow("right of both") << 72 << 20 << 72;
    QTest::newRow("on End Column 2") << 35 << 20 << 35;
}

void TestColumnPlacing::clickTheRuler()
{
    QFETCH(int, clicked);
    QFETCH(int, end1);
    QFETCH(int, end2);

    StartedProgram s(ColumnSettings::format(20, 35));
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
    settle();
    QTest::mouseClick(s.TextRuler()->viewport(), Qt::LeftButton, {}, boundaryPoint(s.TextRuler(), clicked));
    settle();
    QCOMPARE(s.columns().ColEnd(1), end1);
    QCOMPARE(s.columns().ColEnd(2), end2);
    QCOMPARE(s.TextCol(1)->text(), QString::number(end1));
    QCOMPARE(s.TextCol(2)->text(), QString::number(end2));
}

void TestColumnPlacing::suggestOnTheExamples_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<int>("readme1");
    QTest::addColumn<int>("readme2");

    QTest::newRow("cut-fill.txt") << "cut-fill.txt" << 20 << 35;
    QTest::newRow("paged-report.txt") << "paged-report.txt" << 24 << 40;
}

// Ctrl+E gives ends in the same gaps as the README's: Fill Grid divides every line alike.
void TestColumnPlacing::suggestOnTheExamples()
{
    QFETCH(QString, report);
    QFETCH(int, readme1);
    QFETCH(int, readme2);

    StartedProgram s;
    s.window->show();
    QVERIFY(activate(s.window.get()));
    QVERIFY(s.window->openReport(TestFiles::example(report)));
    QTest::keyClick(s.window.get(), Qt::Key_E, Qt::ControlModifier);
    settle();
    QVERIFY(s.Status()->status().startsWith(QStringLiteral("Column ends suggested: ")));
    s.ComFillGrid()->click();
    const QStringList suggested = intervalTable(s);

    s.HScrollCol(1)->setValue(readme1);
    s.HScrollCol(2)->setValue(readme2);
    s.ComFillGrid()->click();
    QCOMPARE(suggested, intervalTable(s));
    QVERIFY(s.services.messages.isEmpty());
}

void TestColumnPlacing::captionsAndRulerShowWhole()
{
    StartedProgram s;
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
    settle();
    QCOMPARE(s.Label(1)->font(), s.Label(2)->font());
    for (int i : {1, 2}) {
        const QLabel *label = s.Label(i);
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
    }
    // The ruler's two lines end above the text area, which covers the ruler's foot.
    const int lines = 2 * s.TextRuler()->fontMetrics().height();
    QVERIFY2(s.TextRuler()->y() + lines <= s.TextEdit()->y(),
             qPrintable(QStringLiteral("ruler at %1, two lines of %2, text area at %3")
                            .arg(s.TextRuler()->y())
                            .arg(lines)
                            .arg(s.TextEdit()->y())));
}

QTEST_MAIN(TestColumnPlacing)
#include "tst_column_placing_x11.moc"
