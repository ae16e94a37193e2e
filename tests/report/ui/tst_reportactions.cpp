// The main window's report buttons: the interval table shows the list of a Fill Grid, the open
// button loads a chosen report into the text area and extends the title.
#include "platform/commondialog.h"
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "report/ui/reportactions.h"
#include "support/scriptedservices.h"
#include "support/testfiles.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Each Window starts with this title, and a load appends " => " and the path to it, so the
// expected titles are built from this constant.
const QString Title = QStringLiteral("Tarvel v:1.1.0");

// The worked example: column ends 20 and 35, three lines.
QString workedExample()
{
    // Each line gives 20 characters to the interval and 15 to the cut; the first two add 10 for
    // the fill. With ends 20 and 35 the columns are therefore positions 0 to 19, 20 to 34 and 35
    // onwards. The third line stops at 35 and so has no fill.
    const QString line1 = QStringLiteral("  0.00 > 2.50       ") + QStringLiteral("     12.40     ")
                          + QStringLiteral("  3.10   ") + QString(1, ' ');
    const QString line2 = QStringLiteral("  2.50 > 5.00       ") + QString(15, ' ') + QStringLiteral("  6.20    ");
    const QString line3 = QStringLiteral("  5.00 > 7.50       ") + QStringLiteral("      8.75     ");
    return line1 + "\r\n" + line2 + "\r\n" + line3 + "\r\n";
}

struct Window
{
    Window()
    {
        window.setWindowTitle(Title);
        grid = new FlexGrid(&window);
        grid->setCols(4);
        // Row 0 is the heading, so a row count of 1 means an empty table, and tableRows() reads
        // from row 1.
        grid->setFixedRows(1);
        grid->setRows(1);
        edit = new TextArea(&window);
        // cancelChangesNothing() expects the dialog to start in the My Documents folder below this
        // one.
        services.env.insert("USERPROFILE", "/home/engineer");
    }

    // An accepted Fill Grid, and the table showing its list.
    void fillGrid(int e1, int e2)
    {
        // The leading :: is needed, since the plain name would find this two-argument member. The
        // result is a variant, so the FilledGrid alternative is checked before it is taken out.
        auto result = ::fillGrid(edit->text(), QString(), e1, e2, QLocale());
        QVERIFY(std::holds_alternative<FilledGrid>(result));
        filled = std::make_shared<const FilledGrid>(std::get<FilledGrid>(std::move(result)));
        ReportActions::showIntervals(*grid, filled);
    }

    void open() { ReportActions::openReport(dialog, *edit, services, &window); }

    // Joins the cells with bars, so an empty cell shows as two bars together: 2.50|5.00||6.20 has
    // no cut volume.
    QStringList tableRows() const
    {
        QStringList rows;
        for (int r = 1; r < grid->rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < 4; ++c)
                cells.append(grid->textMatrix(r, c));
            rows.append(cells.join('|'));
        }
        return rows;
    }

    QWidget window;
    FlexGrid *grid = nullptr;
    TextArea *edit = nullptr;
    ScriptedServices services;
    std::shared_ptr<const FilledGrid> filled;
    // Kept as long as the window and not made anew in open(), so the name chosen in one call is
    // still there at the next; twoLoadsInARow() relies on this.
    CommonDialog dialog;
};

} // namespace

// Qt Test runs each private slot as a test. Each builds its own Window, so no text, title or
// scripted answer carries over to the next.
class TestReportActions : public QObject
{
    Q_OBJECT

private slots:
    void fillGridMirrorsTheList();
    void cancelChangesNothing();
    void loadKeepsItemsWithGreaterThan();
    void reportWithoutGreaterThan();
    void twoLoadsInARow();
    void fileThatCannotBeOpened();
    void lineEndsDoNotMatter();
};

void TestReportActions::fillGridMirrorsTheList()
{
    Window w;
    w.edit->setText(workedExample());
    w.fillGrid(20, 35);
    // The fourth row is the closing record, which holds only the depth 7.50 where the last
    // interval ends.
    const QStringList expected{"0.00|2.50|12.40|3.10", "2.50|5.00||6.20", "5.00|7.50|8.75|", "7.50|||"};
    QCOMPARE(w.tableRows(), expected);
    const Intervals &intervals = w.filled->intervals;
    QCOMPARE(intervals.size(), 5);
    // Entry 0 of the list is the empty placeholder and has no row, so entry k is found at
    // tableRows()[k - 1]: five entries, four rows.
    for (int k = 1; k < intervals.size(); ++k)
        QCOMPARE(w.tableRows()[k - 1], intervalTableRow(intervals[k]).join('|'));
    // Row 1 has both volumes.
    QCOMPARE(w.grid->note(1, 2), QStringLiteral("row 1 has both volumes (fill not counted)"));
    QCOMPARE(w.grid->note(2, 2), QString());

    // A second Fill Grid: rows do not pile up.
    w.fillGrid(20, 35);
    QCOMPARE(w.tableRows(), expected);

    // Another list: its problem cells get their notes.
    w.edit->setText(workedExample() + QStringLiteral("  7.50 > 9.00").leftJustified(35) + "1\r\n");
    // Padded to 35, the 1 falls in the fill column alone, so row 4 has a single volume and gets no
    // note.
    w.fillGrid(20, 35);
    QCOMPARE(w.grid->note(4, 0), QString());
    QCOMPARE(w.grid->note(4, 3), QString());
    // Now the 1 stands at position 20 and the 2 at 35, so row 4 has both a cut and a fill and must
    // be noted.
    w.edit->setText(workedExample() + QStringLiteral("  7.50 > 9.00").leftJustified(20)
                    + QStringLiteral("1").leftJustified(15) + "2\r\n");
    w.fillGrid(20, 35);
    QCOMPARE(w.grid->note(4, 3), QStringLiteral("row 4 has both volumes (fill not counted)"));
    QVERIFY(w.services.messages.isEmpty());
}

void TestReportActions::cancelChangesNothing()
{
    Window w;
    w.edit->setText("kept\r\n");
    // The answer has to be scripted before open(), which asks for it.
    w.services.cancelDialog();
    w.open();
    QVERIFY(w.services.messages.isEmpty());
    QCOMPARE(w.edit->text(), QStringLiteral("kept\r\n"));
    QCOMPARE(w.window.windowTitle(), Title);
    QCOMPARE(w.window.cursor().shape(), Qt::ArrowCursor);

    // The dialog was set up as the open button does it.
    QCOMPARE(w.services.dialogs.size(), 1);
    const FileOpenRequest &request = w.services.dialogs.first();
    QCOMPARE(request.title, QStringLiteral("Open a file..."));
    QCOMPARE(request.filter, QStringLiteral("Text (.txt)|*.txt|All files (*)|*"));
    QCOMPARE(request.initDir, QStringLiteral("/home/engineer/My Documents"));
    // Nothing has been chosen in this dialog yet, so it proposes no name.
    QVERIFY(request.fileName.isEmpty());
}

// Items are separated by commas and only those holding a > reach the text area, one per line.
// "Page 1" and "no arrow" are dropped, "a > b" and "c > d" become two lines, and the quoted item
// keeps its comma but loses its quotes.
void TestReportActions::loadKeepsItemsWithGreaterThan()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("report.txt");
    QVERIFY(TestFiles::write(path, "Page 1\r\n"
                                   "   1.0 > 2.0   5\r\n"
                                   "a > b,   c > d\r\n"
                                   "no arrow, e > f\r\n"
                                   "\"quoted > item, with comma\"\r\n"));
    Window w;
    w.edit->setText("gone\r\n");
    w.fillGrid(20, 35);
    // Remembered before the load, so that the last check can show that new text alone does not
    // change the table.
    const QStringList table = w.tableRows();

    w.services.chooseFile(path);
    w.open();
    QVERIFY(w.services.messages.isEmpty());
    // The line "a > b" starts without blanks, so the first keeps its own: no blank is shared.
    QCOMPARE(w.edit->text(),
             QStringLiteral("   1.0 > 2.0   5\r\na > b\r\nc > d\r\ne > f\r\nquoted > item, with comma\r\n"));
    QCOMPARE(w.window.windowTitle(), Title + " => " + path);
    QCOMPARE(w.window.cursor().shape(), Qt::ArrowCursor);
    // Loading leaves the interval table until the next Fill Grid.
    QCOMPARE(w.tableRows(), table);
}

void TestReportActions::reportWithoutGreaterThan()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("plain.txt");
    QVERIFY(TestFiles::write(path, "no intervals here\r\n"));
    Window w;
    w.edit->setText("old\r\n");
    w.services.chooseFile(path);
    w.open();
    // The old text goes even when no item of the file qualifies, and the title still gains the
    // path because the file itself could be read.
    QVERIFY(w.edit->text().isEmpty());
    QCOMPARE(w.window.windowTitle(), Title + " => " + path);
}

void TestReportActions::twoLoadsInARow()
{
    QTemporaryDir dir;
    const QString first = dir.filePath("first.txt");
    const QString second = dir.filePath("second.txt");
    QVERIFY(TestFiles::write(first, "1 > 2\r\n"));
    QVERIFY(TestFiles::write(second, "3 > 4\r\n"));
    Window w;
    w.services.chooseFile(first);
    // Answers are used in the order they were scripted, one for each open().
    w.services.chooseFile(second);
    w.open();
    w.open();
    QCOMPARE(w.edit->text(), QStringLiteral("3 > 4\r\n"));
    // Each load replaces the text, but the title keeps growing and holds both paths.
    QCOMPARE(w.window.windowTitle(), Title + " => " + first + " => " + second);
    // The dialog opens on the name chosen last.
    QCOMPARE(w.services.dialogs.size(), 2);
    QCOMPARE(w.services.dialogs[1].fileName, first);
    QCOMPARE(w.dialog.FileName, second);
}

void TestReportActions::fileThatCannotBeOpened()
{
    QTemporaryDir dir;
    Window w;
    w.edit->setText("old\r\n");
    // Chosen, then deleted before it is read.
    w.services.chooseFile(dir.filePath("deleted.txt"));
    w.open();
    QCOMPARE(w.services.texts(), QStringList{"There is an error opening the file"});
    // Unlike a cancelled dialog, a failed load empties the text area; the title, however, gains no
    // path.
    QVERIFY(w.edit->text().isEmpty());
    QCOMPARE(w.window.windowTitle(), Title);
    QCOMPARE(w.window.cursor().shape(), Qt::ArrowCursor);
}

void TestReportActions::lineEndsDoNotMatter()
{
    QTemporaryDir dir;
    QByteArray crlf = workedExample().toLatin1();
    QByteArray lf = crlf;
    lf.replace("\r\n", "\n");
    QVERIFY(TestFiles::write(dir.filePath("crlf.txt"), crlf));
    QVERIFY(TestFiles::write(dir.filePath("lf.txt"), lf));

    QStringList texts, tables;
    for (const char *name : {"crlf.txt", "lf.txt"}) {
        // A new window for each file, so the second result cannot be a leftover of the first.
        Window w;
        w.services.chooseFile(dir.filePath(name));
        w.open();
        w.fillGrid(20, 35);
        texts.append(w.edit->text());
        tables.append(w.tableRows().join('\n'));
    }
    QCOMPARE(texts[0], texts[1]);
    QCOMPARE(tables[0], tables[1]);
    // Four rows joined give three line feeds. Without this check two empty tables would also pass
    // as equal.
    QCOMPARE(tables[0].count('\n'), 3);
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestReportActions)
#include "tst_reportactions.moc"
