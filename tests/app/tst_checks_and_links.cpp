// What the main window and the volume window say about the report before Calculate does: the
// signs beside the column ends, the status lines, the tinted cells; and how the text, the two
// tables and the chart follow each other. None of it asks anything or changes what the
// operations leave.
#include "report/statustexts.h"
#include "support/startedprogram.h"

#include "volume/ui/form_calculate.h"
#include "volume/ui/form_graph.h"

#include <QAccessible>
#include <QPointer>
#include <QTextBlock>

namespace {

const QString Older = QStringLiteral("The interval table is older than the text: press Fill Grid");
const QString Dash = QStringLiteral(" \u2014 ");
const QString CutFillWarnings = QStringLiteral(
    "3 warnings: row 4 has both volumes (fill not counted), row 10 has both volumes (fill not counted), row 17 has "
    "both volumes (fill not counted)");

// Runs what waits for the event loop: the checks after the nested Change events and edits.
void settle()
{
    QCoreApplication::processEvents();
}

QString accessibleDescription(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Description) : QStringLiteral("(none)");
}

// A report line for the column ends 20 and 35.
QString line(const QString &depths, const QString &cut, const QString &fill)
{
    return depths.leftJustified(20) + cut.leftJustified(15) + fill;
}

// The program with the column ends 20 and 35, its window shown.
struct Started : StartedProgram
{
    Started()
        : StartedProgram(ColumnSettings::format(20, 35))
    {
    }

    bool load(const QString &name)
    {
        const bool ok = window->openReport(TestFiles::example(name));
        settle();
        return ok;
    }

    void fillGrid()
    {
        ComFillGrid()->click();
        settle();
    }

    void typeInto(QWidget *widget, const QString &text)
    {
        QTest::keyClicks(widget, text);
        settle();
    }

    QString sign(int i) const { return SignCol(i)->isHidden() ? QString() : SignCol(i)->toolTip(); }

    void clickRow(FlexGrid *grid, int row)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row - 1, 0)).center());
        settle();
    }

    void clickLine(int line)
    {
        const QTextBlock block = TextEdit()->document()->findBlockByNumber(line - 1);
        const QPoint at = TextEdit()->cursorRect(QTextCursor(block)).center() + QPoint(3, 0);
        QTest::mouseClick(TextEdit()->viewport(), Qt::LeftButton, {}, at);
        settle();
    }
};

} // namespace

class TestChecksAndLinks : public QObject
{
    Q_OBJECT

private slots:
    void signs_data();
    void signs();
    void signsFollowEdits();
    void staleness();
    void problemCells();
    void rowsAndLines();
    void volumeWindow();
    void everyLineCutEveryRowFlagged();
};

void TestChecksAndLinks::signs_data()
{
    QTest::addColumn<int>("end1");
    QTest::addColumn<int>("end2");
    QTest::addColumn<QString>("typed2"); // typed over TextCol(2) after the ends are set
    QTest::addColumn<QString>("sign1");
    QTest::addColumn<QString>("sign2");

    // cut-fill.txt loses the blanks before its items: "100.00 >  101.50         14.31". The sign of
    // an end that cuts its lines offers the ends suggested for the report as loaded.
    const QString hint = "\n" + QKeySequence(Qt::CTRL | Qt::Key_E).toString(QKeySequence::NativeText)
                         + " suggests 20 and 35";
    QTest::newRow("ends between the fields") << 20 << 35 << ""
                                             << ""
                                             << "";
    QTest::newRow("End Column 1 in the end depths")
        << 13 << 35 << ""
        << "End Column 1 at 13 cuts 22 lines: 1, 2, 3, 4, 5, …" + hint << "";
    QTest::newRow("End Column 2 in the cut volumes") << 20 << 28 << ""
                                                     << ""
                                                     << "End Column 2 at 28 cuts 15 lines: 1, 2, 4, 5, 6, …" + hint;
    QTest::newRow("a refused 81") << 20 << 35 << "81"
                                  << ""
                                  << "81 is not applied: End Column 2 is 8";
    QTest::newRow("a refused 81 over a cut") << 20 << 28 << "81"
                                             << ""
                                             << "81 is not applied: End Column 2 is 8";
    QTest::newRow("28.4 stands for the end in effect") << 20 << 28 << "28.4"
                                                       << ""
                                                       << "End Column 2 at 28 cuts 15 lines: 1, 2, 4, 5, 6, …" + hint;
}

void TestChecksAndLinks::signs()
{
    QFETCH(int, end1);
    QFETCH(int, end2);
    QFETCH(QString, typed2);
    QFETCH(QString, sign1);
    QFETCH(QString, sign2);

    Started s;
    QVERIFY(s.load("cut-fill.txt"));
    s.HScrollCol(1)->setValue(end1);
    s.HScrollCol(2)->setValue(end2);
    settle();
    if (!typed2.isEmpty()) {
        s.TextCol(2)->selectAll();
        s.typeInto(s.TextCol(2), typed2);
    }
    QCOMPARE(s.sign(1), sign1);
    QCOMPARE(s.sign(2), sign2);
    for (int i : {1, 2}) {
        const QString expected = i == 1 ? sign1 : sign2;
        QCOMPARE(s.SignCol(i)->accessibleName(), QStringLiteral("End Column %1 check").arg(i));
        QCOMPARE(accessibleDescription(s.SignCol(i)), expected);
        QCOMPARE(s.SignCol(i)->isHidden(), expected.isEmpty());
    }
    // Typed 8 and 1: only the typed 8 was taken, the messages are those the boxes always show.
    const QStringList messages = typed2 == "81" ? QStringList{"Value to big: max.= 80"} : QStringList{};
    QCOMPARE(s.services.texts(), messages);
}

void TestChecksAndLinks::signsFollowEdits()
{
    // A sign is checked again at every edit of the text: a line that an end cuts, typed and taken
    // back. Both warnings of one sign stand on two lines.
    Started s;
    s.TextEdit()->setText(line("1.00 > 2.00", "3.5", "") + "\r\n");
    settle();
    QCOMPARE(s.sign(1), QString());
    s.TextEdit()->moveCursor(QTextCursor::End);
    QTest::keyClicks(s.TextEdit(), "12345678901234567890123");
    QTest::keyClick(s.TextEdit(), Qt::Key_Return);
    settle();
    QCOMPARE(s.sign(1), QStringLiteral("End Column 1 at 20 cuts 1 line: 2"));
    // 9 is taken, 99 refused: the end in effect, 9, cuts "2.00" of line 1 and the digits of line 2.
    s.TextCol(1)->selectAll();
    s.typeInto(s.TextCol(1), "99");
    QCOMPARE(s.sign(1), QStringLiteral("End Column 1 at 9 cuts 2 lines: 1, 2\n99 is not applied: End Column 1 is 9"));
    for (int k = 0; k < 24; ++k)
        QTest::keyClick(s.TextEdit(), Qt::Key_Backspace);
    settle();
    QCOMPARE(s.sign(1), QStringLiteral("End Column 1 at 9 cuts 1 line: 1\n99 is not applied: End Column 1 is 9"));
    QCOMPARE(s.services.texts(), QStringList{"Value to big: max.= 80"});
}

// The status line after a load, an edit, a column change and Fill Grid: the interval table is
// older than the text exactly while the text or a column end differs from the last Fill Grid's.
void TestChecksAndLinks::staleness()
{
    Started s;
    QCOMPARE(s.Status()->accessibleName(), QStringLiteral("Status"));
    QCOMPARE(s.Status()->status(), QString());

    QVERIFY(s.load("cut-fill.txt"));
    const QString loaded = QStringLiteral("cut-fill.txt: 22 of 22 items kept");
    QCOMPARE(s.Status()->status(), loaded + Dash + Older);
    QCOMPARE(accessibleDescription(s.Status()), loaded + Dash + Older);

    s.fillGrid();
    const QString filled = QStringLiteral("22 intervals from 100.00 to 132.00") + Dash + CutFillWarnings;
    QCOMPARE(s.Status()->status(), filled);

    s.TextEdit()->moveCursor(QTextCursor::End);
    s.typeInto(s.TextEdit(), "x");
    QCOMPARE(s.Status()->status(), filled + Dash + Older);
    QTest::keyClick(s.TextEdit(), Qt::Key_Backspace); // the edit undone
    settle();
    QCOMPARE(s.Status()->status(), filled);

    s.HScrollCol(1)->setValue(21);
    settle();
    QCOMPARE(s.Status()->status(), filled + Dash + Older);
    s.HScrollCol(1)->setValue(20);
    settle();
    QCOMPARE(s.Status()->status(), filled);

    // A refused Fill Grid changes nothing, the status neither.
    s.HScrollCol(1)->setValue(40);
    s.fillGrid();
    QCOMPARE(s.services.texts(), QStringList{"Value cols NOK : Column 1 is bigger then Column 2 !"});
    QCOMPARE(s.Status()->status(), filled + Dash + Older);
    s.HScrollCol(1)->setValue(20);
    settle();

    // A report that cannot be read empties the text, which then differs from the divided one.
    s.services.chooseFile(s.dir.filePath("missing.txt"));
    s.ComOpen()->click();
    settle();
    QCOMPARE(s.Status()->status(), QStringLiteral("missing.txt could not be read") + Dash + Older);
    s.fillGrid();
    QCOMPARE(s.Status()->status(), QStringLiteral("0 intervals"));
}

void TestChecksAndLinks::problemCells()
{
    Started s;
    QVERIFY(s.load("cut-fill.txt"));
    s.fillGrid();
    const QAbstractItemModel &model = *s.GridTarvel()->model();
    // Row 4 has both volumes: its volume cells carry the note, their texts are the list's.
    const QModelIndex cut = model.index(3, 2);
    const QModelIndex fill = model.index(3, 3);
    QCOMPARE(cut.data().toString(), s.program->model.intervals()[4].CutVolume);
    QCOMPARE(fill.data().toString(), QStringLiteral("13.86"));
    for (const QModelIndex &cell : {cut, fill}) {
        QCOMPARE(cell.data(Qt::ToolTipRole).toString(), QStringLiteral("row 4 has both volumes (fill not counted)"));
        QCOMPARE(cell.data(Qt::AccessibleDescriptionRole).toString(),
                 QStringLiteral("row 4 has both volumes (fill not counted)"));
        QVERIFY(cell.data(Qt::BackgroundRole).isValid());
    }
    // Screen readers read the problem as the cell's description.
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(s.GridTarvel());
    QVERIFY(table && table->tableInterface());
    QAccessibleInterface *cell = table->tableInterface()->cellAt(3, 3);
    QVERIFY(cell);
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("13.86"));
    QCOMPARE(cell->text(QAccessible::Description), QStringLiteral("row 4 has both volumes (fill not counted)"));
    QCOMPARE(table->tableInterface()->cellAt(3, 0)->text(QAccessible::Description), QString());
    QVERIFY(!model.index(3, 0).data(Qt::BackgroundRole).isValid());
    QVERIFY(!model.index(4, 2).data(Qt::ToolTipRole).isValid());
    // The closing record is left alone.
    QVERIFY(!model.index(22, 2).data(Qt::ToolTipRole).isValid());
    QVERIFY(s.services.messages.isEmpty());
}

// A row chosen in the interval table selects the line it was taken from; a click on a line
// chooses its row. Blank lines make no row, so rows and lines differ. While the text is newer
// than the table, nothing follows.
void TestChecksAndLinks::rowsAndLines()
{
    Started s;
    QVERIFY(s.shown());
    const QStringList lines{"", line("1 > 2", "1.5", ""), "", "", line("2 > 3", "", "2.5"), line("3 > 4", "0.5", "")};
    s.TextEdit()->setText(lines.join("\r\n") + "\r\n");
    s.fillGrid();

    s.clickRow(s.GridTarvel(), 2);
    QCOMPARE(s.TextEdit()->textCursor().selectedText(), lines[4]);
    QCOMPARE(s.TextEdit()->textCursor().blockNumber(), 4);
    s.clickRow(s.GridTarvel(), 4); // the closing record: the line its depth comes from
    QCOMPARE(s.TextEdit()->textCursor().selectedText(), lines[5]);

    s.clickLine(2);
    QCOMPARE(s.GridTarvel()->currentGridRow(), 1);
    s.clickLine(6);
    QCOMPARE(s.GridTarvel()->currentGridRow(), 3);
    s.clickLine(3); // a blank line has no row
    QCOMPARE(s.GridTarvel()->currentGridRow(), 3);

    // A line inserted at the top: every row now stands one line lower than it came from, and
    // the line row 3 came from holds row 2's. Choosing a row in either table leaves the text
    // cursor where it is.
    s.TextEdit()->moveCursor(QTextCursor::Start);
    QTest::keyClick(s.TextEdit(), Qt::Key_Return);
    settle();
    s.clickLine(3);
    QCOMPARE(s.GridTarvel()->currentGridRow(), 3);
    for (int row : {1, 3}) {
        s.clickRow(s.GridTarvel(), row);
        QCOMPARE(s.TextEdit()->textCursor().hasSelection(), false);
        QCOMPARE(s.TextEdit()->textCursor().blockNumber(), 2);
    }
    Form_Calculate *volumes = s.calculate();
    QVERIFY(volumes);
    s.clickRow(GridCalc(volumes), 3);
    QCOMPARE(s.GridTarvel()->currentGridRow(), 2);
    QCOMPARE(s.TextEdit()->textCursor().hasSelection(), false);
    QCOMPARE(s.TextEdit()->textCursor().blockNumber(), 2);

    // Nothing of it changed what the operations leave.
    QCOMPARE(s.program->model.intervals().size(), 5);
    QVERIFY(s.services.messages.isEmpty());
    QVERIFY(!s.columns().SettingsChanged());
}

// The volume window's status, and its rows followed by the interval table's and the chart's.
void TestChecksAndLinks::volumeWindow()
{
    Started s;
    QVERIFY(s.shown());
    QVERIFY(s.load("cut-fill.txt"));
    s.fillGrid();
    QPointer<Form_Calculate> volumes = s.calculate();
    QVERIFY(volumes);
    StatusLine *status = VolumeStatus(volumes);
    QCOMPARE(status->accessibleName(), QStringLiteral("Volume status"));
    const QString built = QStringLiteral("cut-fill.txt: 22 intervals");
    const QString totals = QStringLiteral(" \u2014 cut 214.7, fill 127.6, net 87.1");
    QCOMPARE(status->status(), built + totals);
    QCOMPARE(accessibleDescription(status), built + totals);

    // A volume row chosen: the interval that ends at its depth, the last one counted in it, and
    // its text line follow. Row 3, "103.00 22.0", counts 14.31 and 7.73: "101.50 > 103.00".
    s.clickRow(GridCalc(volumes), 3);
    QCOMPARE(s.GridTarvel()->currentGridRow(), 2);
    QCOMPARE(s.GridTarvel()->textMatrix(2, 1), GridCalc(volumes)->textMatrix(3, 0));
    QCOMPARE(s.TextEdit()->textCursor().blockNumber(), 1);
    // Row 1, where no interval ends: the first.
    s.clickRow(GridCalc(volumes), 1);
    QCOMPARE(s.GridTarvel()->currentGridRow(), 1);
    s.clickRow(GridCalc(volumes), 3);

    ComGraph(volumes)->click();
    QPointer<Form_Graph> chart = s.program->graph.window();
    QVERIFY(chart);
    QCOMPARE(ChartCalc(chart)->highlightedRow(), 2);
    StatusLine *chartStatus = findControl<StatusLine>(*chart, QStringLiteral("Status"));
    const QString drawn = QStringLiteral("Volume table of cut-fill.txt: 22 intervals");
    QCOMPARE(chartStatus->status(), drawn);
    s.clickRow(GridCalc(volumes), 5);
    QCOMPARE(ChartCalc(chart)->highlightedRow(), 4);
    QCOMPARE(ChartCalc(chart)->highlightedPoints().size(), 1);

    // An interval row chosen in the main window: the volume row at its end depth, the first that
    // counts it, and its point follow; the closing record's is the last row.
    QVERIFY(activate(s.window.get()));
    s.clickRow(s.GridTarvel(), 7);
    QCOMPARE(GridCalc(volumes)->currentGridRow(), 8);
    QCOMPARE(GridCalc(volumes)->textMatrix(8, 0), s.GridTarvel()->textMatrix(7, 1));
    QCOMPARE(ChartCalc(chart)->highlightedRow(), 7);
    s.GridTarvel()->scrollToBottom();
    s.clickRow(s.GridTarvel(), 23);
    QCOMPARE(GridCalc(volumes)->currentGridRow(), 23);
    QCOMPARE(ChartCalc(chart)->highlightedRow(), 22);

    // A point clicked on the chart: its volume row, the interval row that ends there and its line.
    emit ChartCalc(chart)->rowClicked(9);
    settle();
    QCOMPARE(GridCalc(volumes)->currentGridRow(), 10);
    QCOMPARE(s.GridTarvel()->currentGridRow(), 9);
    QCOMPARE(s.TextEdit()->textCursor().blockNumber(), 8);

    // Fill Grid again on the same text and column ends gives the same list: the volume table
    // stays current. A new list while the volume window is not the active one makes its table
    // older: it says so, and its rows no longer follow.
    s.fillGrid();
    QCOMPARE(status->status(), built + totals);
    s.HScrollCol(2)->setValue(28); // inside the cut volumes
    s.fillGrid();
    QCOMPARE(status->status(),
             built + QStringLiteral(" \u2014 older than the interval table: press Calculate") + totals);
    s.clickRow(s.GridTarvel(), 2);
    QCOMPARE(GridCalc(volumes)->currentGridRow(), 10);
    QCOMPARE(chartStatus->status(), drawn);
    QCOMPARE(s.calculate(), volumes.data());
    // Divided inside the cut volumes, row 4's fill reads "75          13.86": no totals.
    QCOMPARE(status->status(), built);
    // The chart was drawn from the table before this Calculate.
    QCOMPARE(chartStatus->status(), QLatin1String(StatusTexts::ChartOlder) + Dash + drawn);
    // Rebuilding the volume table moved its current row, which chose nothing in the main window.
    QCOMPARE(s.GridTarvel()->currentGridRow(), 2);
    QVERIFY(s.services.messages.isEmpty());
}

// The bad input of the largest report: every line cut by both ends, every row flagged. The signs
// and the status line say how many and name the first few; the notes stay short.
void TestChecksAndLinks::everyLineCutEveryRowFlagged()
{
    Started s;
    const QString solid = QString(60, u'x');
    s.TextEdit()->setText((solid + "\r\n").repeated(MaxProcessedLines));
    settle();
    QCOMPARE(s.sign(1), QStringLiteral("End Column 1 at 20 cuts 32765 lines: 1, 2, 3, 4, 5, …"));
    QCOMPARE(s.sign(2), QStringLiteral("End Column 2 at 35 cuts 32765 lines: 1, 2, 3, 4, 5, …"));

    s.fillGrid();
    const QString status = s.Status()->status();
    QVERIFY2(status.startsWith(QStringLiteral("32765 intervals from xxxxxxxxxxxxxxx… to xxxxxxxxxxxxxxx…") + Dash
                               + QStringLiteral("131060 warnings: row 1: Initial Depth is not a number, ")),
             qPrintable(status));
    QVERIFY(status.endsWith(QStringLiteral(", …")));
    QVERIFY(status.size() < 250);
    const QString note = s.GridTarvel()->model()->index(MaxProcessedLines - 1, 0).data(Qt::ToolTipRole).toString();
    QVERIFY2(!note.isEmpty() && note.size() < 200, qPrintable(note));
    QVERIFY(s.services.messages.isEmpty());
}

QTEST_MAIN(TestChecksAndLinks)
#include "tst_checks_and_links.moc"
