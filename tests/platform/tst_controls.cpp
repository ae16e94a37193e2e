// The toolkit pieces the windows rely on: the grid's rows and header row, the scroll bar that
// refuses values out of range, Change events only on real changes, a tab one cell wide in any
// fixed-pitch font, the window list.
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "platform/tints.h"
#include "platform/windowlist.h"
#include "support/scriptedservices.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <memory>

// Drives the toolkit widgets through assignments, simulated keys and mouse clicks, and reads back
// what they show, signal and tell accessibility tools. Every slot builds its own widgets, so the
// slots can run alone or in any order. A slot ending in _data supplies the rows for the slot with
// the same stem, which runs once for each. In the grid tests, grid rows count the header as row 0
// while the model leaves it out, so model row 0 is grid row 1. Signal spies are created after the
// set-up, so that they count just the steps under test.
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
    void gridNotes();
    void gridRowChosenByTheUserOnly();
    void gridMenuTakesTheOwnersEntries();
    void scrollBarRefusesOutOfRange();
    void scrollBarChangeOnlyOnRelease();
    void textBoxChangeOnlyOnRealChange();
    void textAreaJoinsLinesWithCrLf_data();
    void textAreaJoinsLinesWithCrLf();
    void textAreaTextFollowsEdits();
    void textAreaTabTakesOneCell_data();
    void textAreaTabTakesOneCell();
    void textAreaBandsReadable_data();
    void textAreaBandsReadable();
    void textAreaBandsAtTheMarkersPlaces();
    void textAreaLineSelectedAndClicked();
    void textAreaMenuTakesTheOwnersEntries();
    void statusLine();
    void warningSign();
    void windowListInCreationOrder();
};

void TestControls::gridRowsAndHeader()
{
    FlexGrid grid;
    // Watches the model's signals from here on and fails the test when they don't match its
    // contents, for example rows inserted without notice. It therefore has to exist before the
    // first change.
    QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    grid.setCols(4);
    grid.setFixedRows(1);
    grid.setRows(1);
    grid.setTextMatrix(0, 0, "Initial Depth");
    grid.setColWidth(0, 2104);
    // The single grid row is the header, which the model offers as header data and not as a row.
    QCOMPARE(grid.model()->rowCount(), 0);
    QCOMPARE(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Initial Depth"));

    // After Rows = 1 the next rows are appended at 1, 2, ...
    grid.addItem("a\tb\tc\td");
    // The second row is shorter than the grid is wide; its other three cells must read empty. One
    // header row, one item and these two make the 4 rows below.
    grid.addRows({{"e", "f", "g", "h"}, {"i"}});
    QCOMPARE(grid.rows(), 4);
    QCOMPARE(grid.textMatrix(1, 3), QStringLiteral("d"));
    QCOMPARE(grid.textMatrix(2, 0), QStringLiteral("e"));
    QCOMPARE(grid.textMatrix(3, 0), QStringLiteral("i"));
    QCOMPARE(grid.textMatrix(3, 1), QString());
    QCOMPARE(grid.model()->index(0, 1).data().toString(), QStringLiteral("b"));

    // Cutting back to the header drops the data but keeps the header's text and the column widths,
    // so a window can refill the grid without setting it up again.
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
    // Three tabs separate four pieces, all empty; empty pieces must not be skipped, or the next
    // case would put its "4" in the first column.
    QTest::newRow("empty pieces") << "\t\t\t" << QStringList{"", "", "", ""};
    QTest::newRow("last piece only") << "\t\t\t4" << QStringList{"", "", "", "4"};
    QTest::newRow("fewer pieces") << "1" << QStringList{"1", "", "", ""};
    // The fifth piece has no column and is dropped; it neither widens the grid nor starts another
    // row.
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
    // Empties the texts, the header's included, but keeps all 3 rows and 2 columns. To drop rows
    // as well, setRows() is needed.
    grid.clear();
    QCOMPARE(grid.rows(), 3);
    QCOMPARE(grid.cols(), 2);
    QCOMPARE(grid.textMatrix(0, 0), QString());
    QCOMPARE(grid.textMatrix(2, 1), QString());
    // A smaller row count afterwards drops the rows beyond it.
    grid.setRows(2);
    // Two grid rows, less the header.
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
    // The source gets rows counted from 0 within its own block, wherever the block stands in the
    // grid. The block starts at grid row 3 here, so grid row 5 asks for table[2]. The lambda holds
    // its own copy of the table.
    grid.addSourceRows(3, [table](int row, int col) { return table[row][col]; });
    QCOMPARE(grid.rows(), 6);
    QCOMPARE(grid.textMatrix(0, 0), QStringLiteral("Depth"));
    QCOMPARE(grid.textMatrix(1, 1), QStringLiteral("2"));
    QCOMPARE(grid.textMatrix(3, 0), QStringLiteral("a"));
    QCOMPARE(grid.textMatrix(5, 1), QStringLiteral("f"));
    QCOMPARE(grid.model()->index(4, 1).data().toString(), QStringLiteral("f"));
    // The last row is 5; reading past it gives an empty string and doesn't fail.
    QCOMPARE(grid.textMatrix(6, 0), QString()); // beyond the last row

    // Cutting the grid back before the source rows drops them; the next rows come after.
    grid.setRows(2);
    QCOMPARE(grid.rows(), 2);
    // The offset shows which source is read: its row 0 is table[2], so grid row 2 must read "e". A
    // value from the source dropped before would show up here.
    grid.addSourceRows(1, [table](int row, int col) { return table[row + 2][col]; });
    QCOMPARE(grid.textMatrix(2, 0), QStringLiteral("e"));
    // Clearing also has to cover rows that come from a source: the row stays, but its cell no
    // longer reads "e".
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
    // The grid must not see later changes to the caller's list, so row 3 still reads "m".
    many.first() = {"changed"};
    QCOMPARE(grid.textMatrix(3, 0), QStringLiteral("m"));
}

void TestControls::gridSourceRowsStoredOnChange_data()
{
    // Selects the case of the switch in the test below; the numbers in both places have to agree.
    QTest::addColumn<int>("change");
    QTest::addColumn<QList<QStringList>>("rows"); // the data rows afterwards
    QTest::newRow("cell set") << 0 << QList<QStringList>{{"a", "b"}, {"c", "X"}, {"e", "f"}};
    QTest::newRow("row added") << 1 << QList<QStringList>{{"a", "b"}, {"c", "d"}, {"e", "f"}, {"g", "h"}};
    // The new row count falls within the block of three source rows, so part of a block must be
    // able to go while the rest still reads correctly.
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
        // The inner scope ends the table's life before any cell is compared, which leaves the
        // source with the copy inside the lambda.
        const QList<QStringList> table{{"a", "b"}, {"c", "d"}, {"e", "f"}};
        grid.addSourceRows(3, [table](int row, int col) { return table[row][col]; });
    }
    switch (change) {
    case 0:
        // Grid row 2 is row 1 of the source, so this replaces "d"; its neighbour "c" must survive.
        grid.setTextMatrix(2, 1, "X");
        break;
    case 1:
        grid.addItem("g\th");
        break;
    case 2:
        grid.setRows(2);
        break;
    case 3:
        // Five grid rows are the header, the three source rows and one new, empty row.
        grid.setRows(5);
        break;
    case 4:
        grid.setCols(3);
        break;
    }
    // The expected rows leave out the header, hence the 1 added here and to r below.
    QCOMPARE(grid.rows(), rows.size() + 1);
    QCOMPARE(grid.textMatrix(0, 1), QStringLiteral("Volume"));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < grid.cols(); ++c)
            QCOMPARE(grid.textMatrix(r + 1, c), rows[r][c]);
}

// Notes on cells come from a source, as the rows do: the cells keep their texts, the noted ones
// get the tint, a tooltip and an accessible description; the notes go with the rows.
void TestControls::gridNotes()
{
    FlexGrid grid;
    QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    grid.setCols(4);
    grid.setFixedRows(1);
    grid.setRows(1);
    int asked = 0;
    // The text names the row and column the source was asked for, so a shift between grid and
    // source shows at once.
    grid.addSourceRows(32766, [](int row, int col) { return QStringLiteral("%1:%2").arg(row).arg(col); });
    // Unlike the row source, the note source gets grid rows, with the header as 0. Model row 1 is
    // grid row 2: its text is "1:3", from source row 1, while its note speaks of row 2.
    grid.setNoteSource([&asked](int row, int col) {
        ++asked;
        return row % 2 == 0 && col == 3 ? QStringLiteral("row %1 has both volumes (fill not counted)").arg(row)
                                        : QString();
    });
    QVERIFY(asked < 1000); // only cells that are shown are asked for

    const QModelIndex noted = grid.model()->index(1, 3); // row 2
    const QModelIndex plain = grid.model()->index(0, 3);
    QCOMPARE(noted.data().toString(), QStringLiteral("1:3")); // row 1 of the source
    QCOMPARE(noted.data(Qt::ToolTipRole).toString(), QStringLiteral("row 2 has both volumes (fill not counted)"));
    QCOMPARE(noted.data(Qt::AccessibleDescriptionRole).toString(),
             QStringLiteral("row 2 has both volumes (fill not counted)"));
    // The background role holds the tint already laid over the palette's base colour, so the
    // expected value is mixed the same way.
    QCOMPARE(noted.data(Qt::BackgroundRole).value<QColor>(),
             Tints::over(grid.palette().color(QPalette::Base), Tints::warning()));
    QVERIFY(!plain.data(Qt::BackgroundRole).isValid());
    QVERIFY(!plain.data(Qt::ToolTipRole).isValid());
    QCOMPARE(grid.note(32766, 3), QStringLiteral("row 32766 has both volumes (fill not counted)"));
    // The source would answer for row 0 as well, since 0 is even and the column is 3; it is the
    // grid that leaves the header out.
    QCOMPARE(grid.note(0, 3), QString()); // the header row has none

    grid.setRows(1);
    grid.addItem("a\tb\tc\td");
    QCOMPARE(grid.note(1, 3), QString());
    QVERIFY(!grid.model()->index(0, 3).data(Qt::BackgroundRole).isValid());
}

void TestControls::gridRowChosenByTheUserOnly()
{
    FlexGrid grid;
    grid.setCols(2);
    grid.setFixedRows(1);
    grid.setRows(1);
    grid.addRows({{"a", "1"}, {"b", "2"}, {"c", "3"}});
    // The grid needs a size and has to be on screen so that visualRect() gives a place the
    // simulated click can hit.
    grid.resize(300, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy chosen(&grid, &FlexGrid::rowChosen);

    // A selection made by the program moves the current row and the highlight but stays silent. A
    // window can thus follow a row elsewhere without being told of its own step.
    grid.selectGridRow(2);
    QCOMPARE(grid.currentGridRow(), 2);
    QVERIFY(grid.selectionModel()->isRowSelected(1, {}));
    QCOMPARE(chosen.size(), 0);
    grid.selectGridRow(9); // no such row
    QCOMPARE(grid.currentGridRow(), 2);

    // Model row 2 is grid row 3, and the signal carries the grid's number.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(2, 1)).center());
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.first().first().toInt(), 3);
    // Moving with the keyboard is the user's choice as much as a click is: from row 3 up to row 2.
    QTest::keyClick(&grid, Qt::Key_Up);
    QCOMPARE(chosen.size(), 2);
    QCOMPARE(chosen.last().first().toInt(), 2);

    // Rows dropped under the current one move it, which is no choice of the user's.
    QTest::keyClick(&grid, Qt::Key_Down);
    QCOMPARE(chosen.size(), 3);
    // Row 3 is current and gets dropped, so the selection model has to move or lose its current
    // row. The count of 3 must survive that, and also the adding and clearing that follow.
    grid.setRows(2);
    grid.addRows({{"d", "4"}});
    grid.clear();
    QCOMPARE(chosen.size(), 3);
}

// The owner's entries follow the grid's own, in the order added; one deleted leaves the menu,
// and the menu's end leaves the owner's entries.
void TestControls::gridMenuTakesTheOwnersEntries()
{
    const auto texts = [](FlexGrid &grid) {
        // The caller owns the menu made for it, so it is deleted when the lambda returns, before
        // the texts are compared.
        const std::unique_ptr<QMenu> menu(grid.createContextMenu());
        QStringList shown;
        for (const QAction *action : menu->actions())
            shown.append(action->text());
        return shown;
    };
    QWidget owner;
    FlexGrid grid(&owner);
    auto *first = new QAction(QStringLiteral("First..."), &owner);
    auto *second = new QAction(QStringLiteral("Second..."), &owner);
    grid.addMenuAction(first);
    grid.addMenuAction(second);
    QCOMPARE(texts(grid), (QStringList{"Copy", "First...", "Second..."}));

    ScriptedServices services;
    // Saving needs the services for its dialogs, and its entry appears once they are set. It
    // belongs to the grid's own entries and so comes before the owner's.
    grid.setServices(&services);
    QCOMPARE(texts(grid), (QStringList{"Copy", "Save as CSV...", "First...", "Second..."}));
    // Nobody tells the grid of this deletion; the next menu must be built without touching the
    // deleted action.
    delete first;
    QCOMPARE(texts(grid), (QStringList{"Copy", "Save as CSV...", "Second..."}));
    QCOMPARE(second->parent(), &owner);
}

void TestControls::textAreaMenuTakesTheOwnersEntries()
{
    // The editing entries, then a separator and the owner's entries; a deleted one leaves, and
    // with none left no separator ends the menu.
    const auto ending = [](TextArea &area) {
        const std::unique_ptr<QMenu> menu(area.createContextMenu());
        QStringList shown;
        for (const QAction *action : menu->actions())
            shown.append(action->isSeparator() ? QStringLiteral("|") : action->text());
        // The last three entries are enough: they show the owner's entries and the separator
        // without fixing the list of editing entries.
        return shown.mid(shown.size() - 3);
    };
    QWidget owner;
    TextArea area(&owner);
    const QStringList editing = ending(area);
    QVERIFY(editing.constLast() != QStringLiteral("|"));
    auto *first = new QAction(QStringLiteral("First..."), &owner);
    auto *second = new QAction(QStringLiteral("Second..."), &owner);
    area.addMenuAction(first);
    area.addMenuAction(second);
    QCOMPARE(ending(area), (QStringList{"|", "First...", "Second..."}));
    delete first;
    // One entry fewer means that the first of the three is now an editing entry, which is skipped.
    QCOMPARE(ending(area).mid(1), (QStringList{"|", "Second..."}));
    delete second;
    QCOMPARE(ending(area), editing);
}

void TestControls::scrollBarRefusesOutOfRange()
{
    HScrollBar bar;
    bar.setRange(0, 80);
    bar.setValue(1);
    QSignalSpy changes(&bar, &QAbstractSlider::valueChanged);
    // Unlike setValue(), which would bring 81 down to 80, assignValue() leaves the bar as it is
    // and reports the refusal by returning false.
    QVERIFY(!bar.assignValue(81));
    QVERIFY(!bar.assignValue(-1));
    QCOMPARE(bar.value(), 1);
    QVERIFY(changes.isEmpty());
    QVERIFY(bar.assignValue(80));
    QVERIFY(bar.assignValue(80)); // the value it holds: accepted, no change
    // The one change is the step from 1 to 80; neither the refusals nor the repeated 80 are
    // signalled.
    QCOMPARE(changes.size(), 1);
}

void TestControls::scrollBarChangeOnlyOnRelease()
{
    HScrollBar bar;
    bar.setRange(0, 80);
    QSignalSpy changes(&bar, &QAbstractSlider::valueChanged);
    bar.setSliderDown(true);
    // While the slider is held down, its position moves ahead of the value. The value catches up
    // on release, so a long drag costs one change and not one for every step.
    bar.setSliderPosition(30); // dragging
    QVERIFY(changes.isEmpty());
    bar.setSliderDown(false); // released
    QCOMPARE(changes.size(), 1);
    QCOMPARE(bar.value(), 30);
    // An arrow step has no release to wait for and takes effect at once, from 30 to 31.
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
    // A new box is empty already, so this is no change.
    box.setText("");
    QVERIFY(seen.isEmpty());
    box.setText("40");
    box.setText("40");
    QCOMPARE(seen, QStringList{"40"});
    box.setText("4.6");
    // The handler notes "4.6" and assigns "5", which runs it again before the first assignment has
    // returned. The outer assignment must not put "4.6" back afterwards.
    QCOMPARE(seen, (QStringList{"40", "4.6", "5"}));
    QCOMPARE(box.text(), QStringLiteral("5"));
    // With everything selected, the key replaces the "5" instead of adding to it. Typing raises
    // Change just as an assignment does.
    box.selectAll();
    QTest::keyClicks(&box, "7");
    QCOMPARE(seen.last(), QStringLiteral("7"));
}

void TestControls::textAreaJoinsLinesWithCrLf_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("text");
    QTest::newRow("CR LF kept") << "a\r\nb\r\n"
                                << "a\r\nb\r\n";
    QTest::newRow("LF becomes CR LF") << "a\nb"
                                      << "a\r\nb";
    // Each lone CR ends a line, the last one too, so the text read back ends with CR LF.
    QTest::newRow("lone CR becomes CR LF") << "a\rb\r"
                                           << "a\r\nb\r\n";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("line separator becomes CR LF") << QStringLiteral(u"a\u2028b\r\n") << "a\r\nb\r\n";
    QTest::newRow("paragraph separator becomes CR LF") << QStringLiteral(u"a\u2029b") << "a\r\nb";
    // The blank takes the place of one character, so the columns after it don't shift.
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
    // Deletes the "a" but not its line end, so the text now starts with an empty line.
    QTest::keyClick(&area, Qt::Key_Delete);
    QCOMPARE(area.text(), QStringLiteral("\r\nb\r\nc"));
    // Changes the document behind the area's back, without any of the area's own methods; text()
    // must notice that as well.
    area.document()->setPlainText(QStringLiteral("x\ny"));
    QCOMPARE(area.text(), QStringLiteral("x\r\ny"));
    area.setText(QStringLiteral("d\r\n"));
    QCOMPARE(area.text(), QStringLiteral("d\r\n"));
    area.clear();
    QCOMPARE(area.text(), QString());
}

void TestControls::textAreaTabTakesOneCell_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("points");
    QTest::addColumn<QFont::HintingPreference>("hinting");

    // Unhinted, the cells of these fonts are fractional (7.22 and 7.19 pixels at 9 points and
    // 96 DPI); full hinting makes them whole.
    QTest::newRow("DejaVu Sans Mono, 9 pt") << "DejaVu Sans Mono" << 9.0 << QFont::PreferDefaultHinting;
    QTest::newRow("Noto Sans Mono, 9 pt") << "Noto Sans Mono" << 9.0 << QFont::PreferDefaultHinting;
    QTest::newRow("DejaVu Sans Mono, 14 pt") << "DejaVu Sans Mono" << 14.0 << QFont::PreferDefaultHinting;
    QTest::newRow("whole cells: DejaVu Sans Mono hinted") << "DejaVu Sans Mono" << 9.0 << QFont::PreferFullHinting;
    QTest::newRow("whole cells: Noto Sans Mono hinted") << "Noto Sans Mono" << 10.0 << QFont::PreferFullHinting;
}

// Fill Grid counts a tab as one character, so every character, after tabs or not, starts a whole
// number of cells from the start of its line, in the font the area has now.
void TestControls::textAreaTabTakesOneCell()
{
    QFETCH(QString, family);
    QFETCH(double, points);
    QFETCH(QFont::HintingPreference, hinting);

    TextArea area;
    area.resize(800, 300);
    QFont font(family);
    font.setPointSizeF(points);
    font.setHintingPreference(hinting);
    // If the family isn't installed, the hint asks Qt for another fixed-pitch font, on which the
    // test can still be run.
    font.setStyleHint(QFont::TypeWriter);
    area.setFont(font);
    // Tabs at the start of a line, doubled, after narrow and wide letters, and mixed with blanks.
    // Ordinary tab stops would pull the characters after them off the grid of cells.
    area.setText(QStringLiteral("\tx\r\n\t\tx\r\na\tb\r\nil\t\tW\r\nmWi\tx\t|\r\n\t \t.\r\n"));

    // Often not a whole number, so it has to stay a double; rounding 7.22 to 7 would be off by
    // more than 2 pixels after ten characters.
    const double cell = area.characterWidth();
    for (QTextBlock line = area.document()->firstBlock(); line.isValid(); line = line.next()) {
        area.document()->documentLayout()->blockBoundingRect(line); // lays the line out
        const QTextLine laidOut = line.layout()->lineAt(0);
        QVERIFY(laidOut.isValid());
        // The block's length counts its end mark too, so k also reaches the position after the
        // last character. The empty last block has length 1 and is passed over.
        for (int k = 1; k < line.length(); ++k) {
            const double x = laidOut.cursorToX(k) - laidOut.cursorToX(0);
            // For "\tx" with a cell of 7.22 pixels, the x has to start at 7.22 and end at 14.44.
            // The tolerance absorbs rounding in the layout but not a tab that is wrong by a
            // fraction of a pixel.
            QVERIFY2(qAbs(x - k * cell) < 0.02,
                     qPrintable(QStringLiteral("\"%1\": character %2 starts at %3, %4 cells of %5 in are %6")
                                    .arg(line.text())
                                    .arg(k + 1)
                                    .arg(x)
                                    .arg(k)
                                    .arg(cell)
                                    .arg(k * cell)));
        }
    }
}

void TestControls::textAreaBandsReadable_data()
{
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QColor>("text");
    QTest::newRow("light") << QColor(255, 255, 255) << QColor(0, 0, 0);
    QTest::newRow("dark") << QColor(30, 30, 30) << QColor(230, 230, 230);
    QTest::newRow("dark grey, light grey text") << QColor(53, 53, 53) << QColor(200, 200, 200);
}

// The text stays readable over every band and over a problem cell's tint, in light and dark
// palettes: a contrast of at least 4.5, as for ordinary text.
void TestControls::textAreaBandsReadable()
{
    QFETCH(QColor, base);
    QFETCH(QColor, text);
    TextArea area;
    QPalette palette = area.palette();
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Text, text);
    area.setPalette(palette);
    for (const QColor &tint : {Tints::depths(), Tints::cutVolumes(), Tints::fillVolumes(), Tints::warning()}) {
        const QColor band = area.bandColour({0, 10, tint});
        QVERIFY2(Tints::contrastRatio(band, text) >= 4.5, qPrintable(QStringLiteral("%1 over %2: %3")
                                                                         .arg(tint.name(QColor::HexArgb), base.name())
                                                                         .arg(Tints::contrastRatio(band, text))));
        // Without this check a band in the plain base colour would pass, since the text contrasts
        // well with that.
        QVERIFY2(band != base, "the band shows");
    }
    // The largest ratio there is: (1 + 0.05) / (0 + 0.05) = 21.
    QCOMPARE(Tints::contrastRatio(Qt::black, Qt::white), 21.0);
    // A fully transparent tint must leave the colour below it unchanged.
    QCOMPARE(Tints::over(Qt::white, QColor(0, 0, 0, 0)), QColor(Qt::white));
}

// A band's edge stands where a marker over the text stands for the same column: the same
// origin, the same character width.
void TestControls::textAreaBandsAtTheMarkersPlaces()
{
    QWidget window;
    auto *area = new TextArea(&window);
    // The area stands away from the window's corner, so mixing up window and viewport coordinates
    // gives a wrong result here.
    area->setGeometry(10, 20, 400, 200);
    area->setText("abcdefghij\r\n");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint viewport = area->viewport()->mapTo(&window, QPoint(0, 0));
    // columnX() counts from the viewport and textOriginX() from the parent, so the viewport's
    // place is added to one side. Columns 20 and 80 lie beyond the ten letters: places come from
    // the character width, not from text that happens to be there.
    for (int columns : {0, 1, 20, 80})
        QCOMPARE(area->columnX(columns) + viewport.x(), area->textOriginX() + columns * area->characterWidth());
    const QList<TextArea::Band> bands{
        {0, 20, Tints::depths()}, {20, 35, Tints::cutVolumes()}, {35, -1, Tints::fillVolumes()}};
    area->setBands(bands);
    QCOMPARE(area->bands(), bands);
}

void TestControls::textAreaLineSelectedAndClicked()
{
    TextArea area;
    area.resize(400, 200);
    area.setText("first\r\nsecond line\r\nthird\r\n");
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QSignalSpy clicked(&area, &TextArea::lineClicked);

    area.selectLine(2);
    // Lines count from 1, and the selection leaves out the line end.
    QCOMPARE(area.textCursor().selectedText(), QStringLiteral("second line"));
    QCOMPARE(clicked.size(), 0);
    area.selectLine(9); // no such line: nothing changes
    QCOMPARE(area.textCursor().selectedText(), QStringLiteral("second line"));

    const QTextBlock third = area.document()->findBlockByNumber(2);
    // The cursor's rectangle is a thin strip at the line's start; a few pixels to the right the
    // click lands on the text itself.
    const QPoint at = area.cursorRect(QTextCursor(third)).center() + QPoint(4, 0);
    QTest::mouseClick(area.viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.first().first().toInt(), 3);
}

void TestControls::statusLine()
{
    StatusLine status;
    // The name says what the line is and must stay; the changing status goes into the accessible
    // description.
    status.setAccessibleName("Status");
    status.resize(120, 24);
    status.show();
    QVERIFY(QTest::qWaitForWindowExposed(&status));
    const QString text = QStringLiteral(
        "cut-fill.txt: 22 of 64 items kept. The interval table is older than the text: press Fill Grid");
    status.setStatus(text);
    // status() gives back the whole text although the label shows a shortened one, so callers
    // should read status() and not text().
    QCOMPARE(status.status(), text);
    QVERIFY(status.text().endsWith(QChar(0x2026))); // too long to show whole
    QCOMPARE(status.toolTip(), text);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&status);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Status"));
    QCOMPARE(accessible->text(QAccessible::Description), text);

    status.resize(2000, 24);
    // Resizing fits the text again. Once it shows whole, the tooltip would merely repeat it and is
    // taken away.
    QCOMPARE(status.text(), text);
    QCOMPARE(status.toolTip(), QString());
    status.setStatus("<b>a.txt</b>: 1 of 1 items kept");
    // A file name may contain characters that look like markup; as plain text they show as they
    // are.
    QCOMPARE(status.textFormat(), Qt::PlainText);

    // A link after the status: the status still shows as written, never as markup; the link is
    // followed by its signal, and goes with an empty one.
    QSignalSpy chosen(&status, &StatusLine::linkChosen);
    status.setLink("Take the <i>ends</i>");
    QCOMPARE(status.textFormat(), Qt::RichText);
    // A link needs rich text, so the status and the link's words are both escaped before they are
    // put together.
    QCOMPARE(status.text(), QStringLiteral("&lt;b&gt;a.txt&lt;/b&gt;: 1 of 1 items kept <a href=\"link\">Take the "
                                           "&lt;i&gt;ends&lt;/i&gt;</a>"));
    // Stands for a click on the link: QLabel emits this signal, and the status line passes it on
    // as its own.
    emit status.linkActivated(QStringLiteral("link"));
    QCOMPARE(chosen.count(), 1);
    // Too narrow for both, the status gives way and the link stays whole.
    status.resize(160, 24);
    QVERIFY(status.text().contains(QChar(0x2026)));
    QVERIFY(status.text().endsWith(QStringLiteral(">Take the &lt;i&gt;ends&lt;/i&gt;</a>")));
    status.setLink({});
    QCOMPARE(status.textFormat(), Qt::PlainText);
    QCOMPARE(status.text().contains(QStringLiteral("Take")), false);
}

void TestControls::warningSign()
{
    QWidget window;
    auto *sign = new WarningSign(&window);
    sign->setAccessibleName("End Column 1 check");
    // The window is never shown, so isVisible() would be false in any case; isHidden() tells
    // whether the sign itself is hidden.
    QVERIFY(sign->isHidden());
    QCOMPARE(sign->accessibleDescription(), QString());
    QVERIFY(!sign->pixmap().isNull());

    const QString warning = QStringLiteral("End Column 1 at 20 cuts 3 lines: 7, 12, 40");
    sign->setWarning(warning);
    QVERIFY(!sign->isHidden());
    QCOMPARE(sign->toolTip(), warning);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(sign);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("End Column 1 check"));
    QCOMPARE(accessible->text(QAccessible::Description), warning);

    // An empty warning hides the sign and also clears the tooltip and the description, so a screen
    // reader can't come upon an old warning.
    sign->setWarning({});
    QVERIFY(sign->isHidden());
    QCOMPARE(sign->toolTip(), QString());
    QCOMPARE(accessible->text(QAccessible::Description), QString());
}

void TestControls::windowListInCreationOrder()
{
    WindowList list;
    auto *first = new QWidget;
    auto *second = new QWidget;
    auto *third = new QWidget;
    for (QWidget *w : {first, second, third}) {
        // Closing such a window also deletes it, so the list has to cope with windows that vanish.
        w->setAttribute(Qt::WA_DeleteOnClose);
        list.add(w);
        w->show();
    }
    QCOMPARE(list.count(), 3);
    QCOMPARE(list.at(1), second);
    list.unload(1);
    QTest::qWait(0);
    // Deletion on close goes through a deferred event. Delivering it here makes sure that the
    // second window is gone before the count is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(list.count(), 2);
    // The windows after the one unloaded move down, so an index kept from before may now mean
    // another window.
    QCOMPARE(list.at(1), third);
    // Deleted without being closed first; the list must drop it all the same.
    delete first;
    QCOMPARE(list.at(0), third);
    delete third;
    QCOMPARE(list.count(), 0);
    // An index with no window behind it gives a null pointer, which callers have to check for.
    QCOMPARE(list.at(0), nullptr);
}

// Creates the QApplication that widgets need before it runs the slots.
QTEST_MAIN(TestControls)
#include "tst_controls.moc"
