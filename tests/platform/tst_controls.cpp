// The toolkit pieces the windows rely on: the grid's rows and header row, the scroll bar that
// refuses values out of range, Change events only on real changes, the window list.
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "platform/windowlist.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

class TestControls : public QObject
{
    Q_OBJECT

private slots:
    void gridRowsAndHeader();
    void gridAddItemSplitsAtTabs_data();
    void gridAddItemSplitsAtTabs();
    void gridClearKeepsTheShape();
    void gridSourceRows();
    void gridSourceRowsStoredOnChange_data();
    void gridSourceRowsStoredOnChange();
    void scrollBarRefusesOutOfRange();
    void scrollBarChangeOnlyOnRelease();
    void textBoxChangeOnlyOnRealChange();
    void textAreaJoinsLinesWithCrLf_data();
    void textAreaJoinsLinesWithCrLf();
    void textAreaTextFollowsEdits();
    void windowListInCreationOrder();
};

void TestControls::gridRowsAndHeader()
{
    FlexGrid grid;
    QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    grid.setCols(4);
    grid.setFixedRows(1);
    grid.setRows(1);
    grid.setTextMatrix(0, 0, "Initial Depth");
    grid.setColWidth(0, 2104);
    QCOMPARE(grid.model()->rowCount(), 0);
    QCOMPARE(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Initial Depth"));

    // After Rows = 1 the next rows are appended at 1, 2, ...
    grid.addItem("a\tb\tc\td");
    grid.addRows({{"e", "f", "g", "h"}, {"i"}});
    QCOMPARE(grid.rows(), 4);
    QCOMPARE(grid.textMatrix(1, 3), QStringLiteral("d"));
    QCOMPARE(grid.textMatrix(2, 0), QStringLiteral("e"));
    QCOMPARE(grid.textMatrix(3, 0), QStringLiteral("i"));
    QCOMPARE(grid.textMatrix(3, 1), QString());
    QCOMPARE(grid.model()->index(0, 1).data().toString(), QStringLiteral("b"));

    grid.setRows(1);
    QCOMPARE(grid.model()->rowCount(), 0);
    QCOMPARE(grid.textMatrix(0, 0), QStringLiteral("Initial Depth"));
    QCOMPARE(grid.colWidth(0), 2104);
    grid.addItem("x");
    QCOMPARE(grid.textMatrix(1, 0), QStringLiteral("x"));
    QCOMPARE(grid.textMatrix(1, 1), QString()); // nothing left over from the dropped rows
}

void TestControls::gridAddItemSplitsAtTabs_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("four pieces") << "1\t2\t3\t4" << QStringList{"1", "2", "3", "4"};
    QTest::newRow("empty pieces") << "\t\t\t" << QStringList{"", "", "", ""};
    QTest::newRow("last piece only") << "\t\t\t4" << QStringList{"", "", "", "4"};
    QTest::newRow("fewer pieces") << "1" << QStringList{"1", "", "", ""};
    QTest::newRow("more pieces than columns") << "1\t2\t3\t4\t5" << QStringList{"1", "2", "3", "4"};
}

void TestControls::gridAddItemSplitsAtTabs()
{
    QFETCH(QString, item);
    QFETCH(QStringList, cells);
    FlexGrid grid;
    grid.setCols(4);
    grid.setRows(1);
    grid.addItem(item);
    QCOMPARE(grid.rows(), 2);
    for (int c = 0; c < 4; ++c)
        QCOMPARE(grid.textMatrix(1, c), cells[c]);
}

void TestControls::gridClearKeepsTheShape()
{
    FlexGrid grid;
    QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    grid.setCols(2);
    grid.setRows(1);
    grid.setTextMatrix(0, 0, "Depth");
    grid.addRows({{"1", "2"}, {"3", "4"}});
    grid.clear();
    QCOMPARE(grid.rows(), 3);
    QCOMPARE(grid.cols(), 2);
    QCOMPARE(grid.textMatrix(0, 0), QString());
    QCOMPARE(grid.textMatrix(2, 1), QString());
    // A smaller row count afterwards drops the rows beyond it.
    grid.setRows(2);
    QCOMPARE(grid.model()->rowCount(), 1);
}

void TestControls::gridSourceRows()
{
    // Rows read from a source when shown read back like rows that are stored.
    FlexGrid grid;
    QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    grid.setCols(2);
    grid.setRows(1);
    grid.setTextMatrix(0, 0, "Depth");
    grid.addRows({{"1", "2"}, {"3"}});
    QCOMPARE(grid.rows(), 3);
    QCOMPARE(grid.textMatrix(2, 0), QStringLiteral("3"));
    QCOMPARE(grid.textMatrix(2, 1), QString());

    const QList<QStringList> table{{"a", "b"}, {"c", "d"}, {"e", "f"}};
    grid.addSourceRows(3, [table](int row, int col) { return table[row][col]; });
    QCOMPARE(grid.rows(), 6);
    QCOMPARE(grid.textMatrix(0, 0), QStringLiteral("Depth"));
    QCOMPARE(grid.textMatrix(1, 1), QStringLiteral("2"));
    QCOMPARE(grid.textMatrix(3, 0), QStringLiteral("a"));
    QCOMPARE(grid.textMatrix(5, 1), QStringLiteral("f"));
    QCOMPARE(grid.model()->index(4, 1).data().toString(), QStringLiteral("f"));
    QCOMPARE(grid.textMatrix(6, 0), QString()); // beyond the last row

    // Cutting the grid back before the source rows drops them; the next rows come after.
    grid.setRows(2);
    QCOMPARE(grid.rows(), 2);
    grid.addSourceRows(1, [table](int row, int col) { return table[row + 2][col]; });
    QCOMPARE(grid.textMatrix(2, 0), QStringLiteral("e"));
    grid.clear();
    QCOMPARE(grid.rows(), 3);
    QCOMPARE(grid.textMatrix(2, 0), QString());
    QCOMPARE(grid.textMatrix(1, 0), QString());

    // Many rows at once are read from the list given, a short row with empty cells.
    QList<QStringList> many(300, {"m", "n"});
    many.last() = {"last"};
    grid.addRows(many);
    QCOMPARE(grid.rows(), 303);
    QCOMPARE(grid.textMatrix(3, 1), QStringLiteral("n"));
    QCOMPARE(grid.textMatrix(302, 0), QStringLiteral("last"));
    QCOMPARE(grid.textMatrix(302, 1), QString());
    many.first() = {"changed"};
    QCOMPARE(grid.textMatrix(3, 0), QStringLiteral("m"));
}

void TestControls::gridSourceRowsStoredOnChange_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<QList<QStringList>>("rows"); // the data rows afterwards
    QTest::newRow("cell set") << 0 << QList<QStringList>{{"a", "b"}, {"c", "X"}, {"e", "f"}};
    QTest::newRow("row added") << 1 << QList<QStringList>{{"a", "b"}, {"c", "d"}, {"e", "f"}, {"g", "h"}};
    QTest::newRow("rows cut inside") << 2 << QList<QStringList>{{"a", "b"}};
    QTest::newRow("rows grown") << 3 << QList<QStringList>{{"a", "b"}, {"c", "d"}, {"e", "f"}, {"", ""}};
    QTest::newRow("column added") << 4 << QList<QStringList>{{"a", "b", ""}, {"c", "d", ""}, {"e", "f", ""}};
}

void TestControls::gridSourceRowsStoredOnChange()
{
    // A change to a grid with rows read from a source keeps every other cell as it read.
    QFETCH(int, change);
    QFETCH(QList<QStringList>, rows);
    FlexGrid grid;
    QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    grid.setCols(2);
    grid.setRows(1);
    grid.setTextMatrix(0, 1, "Volume");
    {
        const QList<QStringList> table{{"a", "b"}, {"c", "d"}, {"e", "f"}};
        grid.addSourceRows(3, [table](int row, int col) { return table[row][col]; });
    }
    switch (change) {
    case 0: grid.setTextMatrix(2, 1, "X"); break;
    case 1: grid.addItem("g\th"); break;
    case 2: grid.setRows(2); break;
    case 3: grid.setRows(5); break;
    case 4: grid.setCols(3); break;
    }
    QCOMPARE(grid.rows(), rows.size() + 1);
    QCOMPARE(grid.textMatrix(0, 1), QStringLiteral("Volume"));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < grid.cols(); ++c)
            QCOMPARE(grid.textMatrix(r + 1, c), rows[r][c]);
}

void TestControls::scrollBarRefusesOutOfRange()
{
    HScrollBar bar;
    bar.setRange(0, 80);
    bar.setValue(1);
    QSignalSpy changes(&bar, &QAbstractSlider::valueChanged);
    QVERIFY(!bar.assignValue(81));
    QVERIFY(!bar.assignValue(-1));
    QCOMPARE(bar.value(), 1);
    QVERIFY(changes.isEmpty());
    QVERIFY(bar.assignValue(80));
    QVERIFY(bar.assignValue(80)); // the value it holds: accepted, no change
    QCOMPARE(changes.size(), 1);
}

void TestControls::scrollBarChangeOnlyOnRelease()
{
    HScrollBar bar;
    bar.setRange(0, 80);
    QSignalSpy changes(&bar, &QAbstractSlider::valueChanged);
    bar.setSliderDown(true);
    bar.setSliderPosition(30); // dragging
    QVERIFY(changes.isEmpty());
    bar.setSliderDown(false); // released
    QCOMPARE(changes.size(), 1);
    QCOMPARE(bar.value(), 30);
    bar.triggerAction(QAbstractSlider::SliderSingleStepAdd); // an arrow
    QCOMPARE(changes.size(), 2);
    QCOMPARE(bar.value(), 31);
}

void TestControls::textBoxChangeOnlyOnRealChange()
{
    TextBox box;
    QStringList seen;
    // Runs synchronously, inside the assignment, and may assign again (nested).
    connect(&box, &TextBox::Change, &box, [&] {
        seen.append(box.text());
        if (box.text() == QLatin1String("4.6"))
            box.setText("5");
    });
    box.setText("");
    QVERIFY(seen.isEmpty());
    box.setText("40");
    box.setText("40");
    QCOMPARE(seen, QStringList{"40"});
    box.setText("4.6");
    QCOMPARE(seen, (QStringList{"40", "4.6", "5"}));
    QCOMPARE(box.text(), QStringLiteral("5"));
    box.selectAll();
    QTest::keyClicks(&box, "7");
    QCOMPARE(seen.last(), QStringLiteral("7"));
}

void TestControls::textAreaJoinsLinesWithCrLf_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("text");
    QTest::newRow("CR LF kept") << "a\r\nb\r\n" << "a\r\nb\r\n";
    QTest::newRow("LF becomes CR LF") << "a\nb" << "a\r\nb";
    QTest::newRow("lone CR becomes CR LF") << "a\rb\r" << "a\r\nb\r\n";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("line separator becomes CR LF") << QStringLiteral(u"a\u2028b\r\n") << "a\r\nb\r\n";
    QTest::newRow("paragraph separator becomes CR LF") << QStringLiteral(u"a\u2029b") << "a\r\nb";
    QTest::newRow("no-break space reads as a blank") << QStringLiteral(u"a\u00a0b\r\n") << "a b\r\n";
}

void TestControls::textAreaJoinsLinesWithCrLf()
{
    QFETCH(QString, set);
    QFETCH(QString, text);
    TextArea area;
    area.setText(set);
    QCOMPARE(area.text(), text);
}

void TestControls::textAreaTextFollowsEdits()
{
    // The text is read back after every kind of change, not only after setText.
    TextArea area;
    area.setText(QStringLiteral("a\r\nb\r\n"));
    QCOMPARE(area.text(), QStringLiteral("a\r\nb\r\n"));
    area.moveCursor(QTextCursor::End);
    area.insertPlainText(QStringLiteral("c"));
    QCOMPARE(area.text(), QStringLiteral("a\r\nb\r\nc"));
    area.moveCursor(QTextCursor::Start);
    QTest::keyClick(&area, Qt::Key_Delete);
    QCOMPARE(area.text(), QStringLiteral("\r\nb\r\nc"));
    area.document()->setPlainText(QStringLiteral("x\ny"));
    QCOMPARE(area.text(), QStringLiteral("x\r\ny"));
    area.setText(QStringLiteral("d\r\n"));
    QCOMPARE(area.text(), QStringLiteral("d\r\n"));
    area.clear();
    QCOMPARE(area.text(), QString());
}

void TestControls::windowListInCreationOrder()
{
    WindowList list;
    auto *first = new QWidget;
    auto *second = new QWidget;
    auto *third = new QWidget;
    for (QWidget *w : {first, second, third}) {
        w->setAttribute(Qt::WA_DeleteOnClose);
        list.add(w);
        w->show();
    }
    QCOMPARE(list.count(), 3);
    QCOMPARE(list.at(1), second);
    list.unload(1);
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.at(1), third);
    delete first;
    QCOMPARE(list.at(0), third);
    delete third;
    QCOMPARE(list.count(), 0);
    QCOMPARE(list.at(0), nullptr);
}

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
