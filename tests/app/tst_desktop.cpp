// The main window's desktop ways in: a report named on the command line or dropped on it, the
// keys of its buttons, the tables' copy to the clipboard and save as CSV, and the text saved.
#include "app/commandline.h"
#include "platform/chartcontrol.h"
#include "report/statustexts.h"
#include "support/startedprogram.h"
#include "volume/ui/form_calculate.h"
#include "volume/ui/form_graph.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

namespace {

// The whole title while no report has been opened. Once one is open, the tests expect " => " and
// its path after it.
const QString Title = QStringLiteral("Tarvel v:1.1.0");

// Two intervals at the column ends 20 and 35, between lines without ">" that loading drops.
const QByteArray Report = "Page 1\r\n"
                          "0.00 > 2.50              12.40       3.10\r\n"
                          "2.50 > 5.00                          6.20\r\n"
                          "End of report\r\n";
// What loading leaves of Report: the two lines with ">", byte for byte, each with its "\r\n".
const QString ReportText = QStringLiteral("0.00 > 2.50              12.40       3.10\r\n"
                                          "2.50 > 5.00                          6.20\r\n");
const QString IntervalTable = QStringLiteral("Initial Depth\tEnd Depth\tCut Volume\tFill Volume\n"
                                             "0.00\t2.50\t12.40\t3.10\n"
                                             "2.50\t5.00\t\t6.20\n"
                                             "5.00\t\t\t\n");

// The program started on the column ends 20 and 35, with the report in its folder.
struct Started : StartedProgram
{
    // The base is built before reportPath, so its folder already exists when the path is formed
    // and the report is written there.
    Started()
        : StartedProgram(ColumnSettings::format(20, 35))
        , reportPath(dir.filePath("report.txt"))
    {
        TestFiles::write(reportPath, Report);
    }

    // Puts the text in directly, without the loading step, so it has to be ReportText and not
    // Report. Afterwards the grid has 4 rows: the header, two intervals and the closing depth.
    void fillGrid()
    {
        TextEdit()->setText(ReportText);
        ComFillGrid()->click();
    }

    // Has forward slashes, as QDir gives it. A title or dialog name that came through a drop or
    // the command line is compared after QDir::toNativeSeparators.
    QString reportPath;
};

// Turns a target name from dropLoadsTheReport_data into the widget that gets the drag. For the
// scrolling controls that is the viewport, because Qt delivers mouse and drag events there and not
// to the frame around it. An unknown name gives null, so a new data row needs a branch here too.
QWidget *dropTarget(const Started &s, const QString &name)
{
    if (name == "window")
        return s.window.get();
    if (name == "text area")
        return s.TextEdit()->viewport();
    if (name == "ruler")
        return s.TextRuler()->viewport();
    if (name == "End Column 1 box")
        return s.TextCol(1);
    if (name == "interval table")
        return s.GridTarvel()->viewport();
    return nullptr;
}

// Compares the whole text, so "Save as CSV..." needs its dots. Gives null when no entry matches,
// which callers check before they trigger the action.
QAction *menuAction(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

class TestDesktop : public QObject
{
    Q_OBJECT

private slots:
    void reportNamedOnTheCommandLine();
    void dropLoadsTheReport_data();
    void dropLoadsTheReport();
    void dropOfSeveralFilesTakesTheFirst();
    void dropOfAFileThatCannotBeOpened();
    void dropOfTextStillGoesToTheTextArea();
    void shortcuts_data();
    void shortcuts();
    void copyIntervalTable();
    void copyVolumeTable();
    void saveIntervalTableAsCsv();
    void savedFilesAreNamedAfterTheReport();
    void saveText();
    void volumeAndChartKeys();
};

// `tarvel REPORT` loads the report as the open button would, with its full path; one that cannot
// be read shows the open error over the window.
void TestDesktop::reportNamedOnTheCommandLine()
{
    Started s;
    const QString before = QDir::currentPath();
    // The relative names are resolved against the current folder during parsing, so it has to be
    // the report's folder for these calls.
    QVERIFY(QDir::setCurrent(s.dir.path()));
    const CommandLine good = parseCommandLine({"tarvel", "report.txt"});
    const CommandLine missing = parseCommandLine({"tarvel", "missing.txt"});
    // Qt's own window options are left to the application object.
    const CommandLine styled = parseCommandLine(
        {"tarvel", "-style", "Fusion", "-session", "s1", "-reverse", "report.txt"});
    // Restored before the comparisons, since a failing one leaves the function at once and would
    // keep later tests in a temporary folder.
    QVERIFY(QDir::setCurrent(before));
    QCOMPARE(good.action, CommandLine::Action::Window);
    const QString path = QDir::toNativeSeparators(s.reportPath);
    QCOMPARE(good.report, path);
    QCOMPARE(styled.action, CommandLine::Action::Window);
    // "Fusion" and "s1" are values of the options before them. Were either taken for the report,
    // this path would differ.
    QCOMPARE(styled.report, path);

    QVERIFY(s.shown());
    QVERIFY(s.window->openReport(good.report));
    QCOMPARE(s.TextEdit()->text(), ReportText);
    QCOMPARE(s.window->windowTitle(), Title + " => " + path);
    QVERIFY(s.services.messages.isEmpty());
    // rows() counts the header, so 1 means an empty table: opening a report loads text but cuts no
    // intervals.
    QCOMPARE(s.GridTarvel()->rows(), 1);

    // A failed open still has effects: it empties the text loaded before and becomes the dialog's
    // starting name, while the title keeps the last report that did open.
    QVERIFY(!s.window->openReport(missing.report));
    QCOMPARE(s.services.texts(), QStringList{"There is an error opening the file"});
    QVERIFY(s.TextEdit()->text().isEmpty());
    QCOMPARE(s.window->windowTitle(), Title + " => " + path);
    // The File Open dialog starts from the file named last, as if it had been chosen there.
    s.services.cancelDialog();
    // The scripted answer has to be in place before the click, because the dialog is asked for and
    // answered within it.
    s.ComOpen()->click();
    QCOMPARE(s.services.dialogs.size(), 1);
    QCOMPARE(s.services.dialogs[0].fileName, QDir::toNativeSeparators(s.dir.filePath("missing.txt")));
}

// Qt offers a drag to the widget under the mouse first, so the rows cover children of several
// kinds as well as the window. The values are names that dropTarget knows.
void TestDesktop::dropLoadsTheReport_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("on the window") << "window";
    QTest::newRow("over the text area") << "text area";
    QTest::newRow("over the ruler") << "ruler";
    QTest::newRow("over a column box") << "End Column 1 box";
    QTest::newRow("over the interval table") << "interval table";
}

// A dropped report loads as if chosen in the File Open dialog, which then starts from it.
void TestDesktop::dropLoadsTheReport()
{
    QFETCH(QString, target);
    Started s;
    // Text already present shows that a drop replaces it; an insertion would fail the exact
    // comparison below.
    s.TextEdit()->setText(QStringLiteral("earlier text\r\n"));
    const auto mime = files({QUrl::fromLocalFile(s.reportPath)});
    QVERIFY(dragAndDrop(dropTarget(s, target), mime.get()));

    const QString path = QDir::toNativeSeparators(s.reportPath);
    QCOMPARE(s.TextEdit()->text(), ReportText);
    QCOMPARE(s.window->windowTitle(), Title + " => " + path);
    QVERIFY(s.services.messages.isEmpty());
    // The path comes from the drop alone, without a dialog in between.
    QVERIFY(s.services.dialogs.isEmpty());
    // Only Fill Grid fills the table.
    QCOMPARE(s.GridTarvel()->rows(), 1);
    // The File Open dialog starts from the dropped file.
    s.services.cancelDialog();
    s.ComOpen()->click();
    QCOMPARE(s.services.dialogs.size(), 1);
    QCOMPARE(s.services.dialogs[0].fileName, path);
}

void TestDesktop::dropOfSeveralFilesTakesTheFirst()
{
    Started s;
    const QString second = s.dir.filePath("second.txt");
    // This line has a ">", so it would survive loading and show up in the text if the second file
    // were loaded as well or instead.
    TestFiles::write(second, "9.00 > 9.50\r\n");
    // The web address comes first on purpose: it is passed over, and the first local file in the
    // list is the one loaded.
    const auto mime = files({QUrl(QStringLiteral("https://example.org/remote.txt")), QUrl::fromLocalFile(s.reportPath),
                             QUrl::fromLocalFile(second)});
    QVERIFY(dragAndDrop(s.window.get(), mime.get()));
    QCOMPARE(s.TextEdit()->text(), ReportText);
    QCOMPARE(s.window->windowTitle(), Title + " => " + QDir::toNativeSeparators(s.reportPath));

    // A drag with no local file at all is not taken.
    const auto remote = files({QUrl(QStringLiteral("https://example.org/remote.txt"))});
    QVERIFY(!dragAndDrop(s.window.get(), remote.get()));
}

void TestDesktop::dropOfAFileThatCannotBeOpened()
{
    Started s;
    s.TextEdit()->setText(QStringLiteral("earlier text\r\n"));
    const QString missing = s.dir.filePath("missing.txt");
    const auto mime = files({QUrl::fromLocalFile(missing)});
    // The drag is taken although the file does not exist; the failure shows up at opening, after
    // the drop.
    QVERIFY(dragAndDrop(s.window.get(), mime.get()));

    QCOMPARE(s.services.messages,
             (QList<ScriptedServices::Shown>{{"There is an error opening the file", MessageButtons::Ok}}));
    QVERIFY(s.TextEdit()->text().isEmpty());
    // No report has opened yet in this window, so the title has no path to keep.
    QCOMPARE(s.window->windowTitle(), Title);
    // The failing path must also end with the normal cursor, not one that shows work in progress.
    QCOMPARE(s.window->cursor().shape(), Qt::ArrowCursor);
}

void TestDesktop::dropOfTextStillGoesToTheTextArea()
{
    Started s;
    QVERIFY(s.shown());
    QMimeData text;
    text.setText(QStringLiteral("typed > 1.00"));
    // With text and no URLs the window must leave the drop to the text area, so the text arrives
    // there and the title names no report.
    QVERIFY(dragAndDrop(s.TextEdit()->viewport(), &text));
    QVERIFY(s.TextEdit()->text().contains(QStringLiteral("typed > 1.00")));
    QCOMPARE(s.window->windowTitle(), Title);
}

void TestDesktop::shortcuts_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("toolTip");

    // The standard keys depend on the platform, so the first combination is taken from Qt instead
    // of being written out. With Ctrl+O the tooltip becomes "Open report (Ctrl+O)".
    const QKeyCombination open = QKeySequence(QKeySequence::Open)[0];
    const QKeyCombination save = QKeySequence(QKeySequence::Save)[0];
    const QString openTip = "Open report (" + QKeySequence(open).toString(QKeySequence::NativeText) + ")";
    const QString saveTip = "Save column ends (" + QKeySequence(save).toString(QKeySequence::NativeText) + ")";
    const QKeyCombination fill(Qt::ControlModifier, Qt::Key_Return);
    const QString fillTip = "Fill Grid (" + QKeySequence(fill).toString(QKeySequence::NativeText) + ")";
    const QKeyCombination calculate(Qt::Key_F9);

    // Each key from the table, and from the text area, which takes many keys for itself.
    for (const char *focus : {"GridTarvel", "TextEdit", "TextCol(2)"}) {
        // Becomes part of the row name, such as "open in GridTarvel". Three focus widgets times
        // four buttons give 12 rows, and the keypad row below makes 13.
        const QByteArray in = QByteArray(" in ") + focus;
        QTest::newRow("open" + in) << "ComOpen" << open << focus << openTip;
        QTest::newRow("save" + in) << "ComSaveSettings" << save << focus << saveTip;
        QTest::newRow("fill grid" + in) << "ComFillGrid" << fill << focus << fillTip;
        QTest::newRow("calculate" + in) << "Com_Calculate" << calculate << focus << "Calculate (F9)";
    }
    // Qt reports the keypad key as Key_Enter with KeypadModifier, a different combination from
    // Ctrl+Return. It has to work too, though the tooltip names just the Return key.
    QTest::newRow("fill grid, keypad Enter")
        << "ComFillGrid" << QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter) << "TextEdit"
        << fillTip;
}

// A button's key does what its click does, and its tooltip names the key.
void TestDesktop::shortcuts()
{
    QFETCH(QString, button);
    QFETCH(QKeyCombination, key);
    QFETCH(QString, focus);
    QFETCH(QString, toolTip);

    Started s;
    QVERIFY(s.shown());
    Form_Tarvel &w = *s.window;
    QCOMPARE(findControl<QPushButton>(w, button)->toolTip(), toolTip);

    s.TextEdit()->setText(ReportText);
    // End Column 1 goes from 20 to 21 and back, so the ends are 20 and 35 again when the key is
    // pressed. That is what the save row expects in the file.
    s.TextCol(1)->setText(QStringLiteral("21"));
    s.TextCol(1)->setText(QStringLiteral("20"));
    const QString settings = s.dir.filePath("settings.ini");
    // With the start-up file gone, its existence after the key press proves that this key saved
    // it.
    QFile::remove(settings);
    // Set for every row, but used just when the key opens the dialog. A wrong key that opened it
    // would raise the dialog count.
    s.services.chooseFile(s.reportPath);

    QWidget *focused = findControl<QWidget>(w, focus);
    focused->setFocus();
    // Focus may arrive after setFocus returns, so the test waits for it; otherwise the key could
    // be tried from the wrong place.
    QTRY_COMPARE(QApplication::focusWidget(), focused);
    QTest::keyClick(focused, key.key(), key.keyboardModifiers());

    // Only the button's own effect happened.
    QCOMPARE(s.services.dialogs.size(), button == "ComOpen" ? 1 : 0);
    // Each button leaves one mark: a dialog, the settings file, 4 grid rows or a volume window.
    // All four are checked in every row, so a key that sets off a second button fails as well.
    QCOMPARE(QFile::exists(settings), button == "ComSaveSettings");
    QCOMPARE(s.GridTarvel()->rows(), button == "ComFillGrid" ? 4 : 1);
    QCOMPARE(w.calculateWindow() != nullptr, button == "Com_Calculate");
    if (button == "ComOpen")
        QCOMPARE(w.windowTitle(), Title + " => " + s.reportPath);
    if (button == "ComSaveSettings")
        QCOMPARE(TestFiles::read(settings), ColumnSettings::format(20, 35));
    if (button == "Com_Calculate")
        QVERIFY(w.calculateWindow()->isVisible());
    // The keys typed nothing into the text area.
    QCOMPARE(s.TextEdit()->text(), ReportText);
    if (w.calculateWindow())
        w.calculateWindow()->close();
}

// Ctrl+C and the menu's Copy put the selected cells, or the whole table, with the header row
// on the clipboard for a spreadsheet.
void TestDesktop::copyIntervalTable()
{
    Started s;
    QVERIFY(s.shown());
    s.fillGrid();
    FlexGrid *grid = s.GridTarvel();
    grid->setFocus();
    // The clipboard outlives a single test, so old text is removed first; it could otherwise pass
    // for the result of this copy.
    QApplication::clipboard()->clear();

    // The test has selected no cells yet, so the key takes the whole table. Empty cells keep their
    // tabs, which holds the later columns in place.
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), IntervalTable);

    // The depths of the first two intervals.
    grid->selectionModel()->select(QItemSelection(grid->model()->index(0, 0), grid->model()->index(1, 1)),
                                   QItemSelectionModel::ClearAndSelect);
    // Model rows leave out the header, so indexes (0, 0) to (1, 1) are the depths of both
    // intervals. The header line copied with them is cut down to the same two columns.
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Initial Depth\tEnd Depth\n0.00\t2.50\n2.50\t5.00\n"));

    // The menu's Copy of a single cell.
    grid->selectionModel()->select(grid->model()->index(0, 2), QItemSelectionModel::ClearAndSelect);
    // The caller owns the menu that createContextMenu returns, hence the unique_ptr. The selected
    // cell, row 0 and column 2, is the cut volume 12.40.
    std::unique_ptr<QMenu> menu(grid->createContextMenu());
    QAction *copy = menuAction(menu.get(), "Copy");
    QVERIFY(copy);
    QCOMPARE(copy->shortcut(), QKeySequence(QKeySequence::Copy));
    copy->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Cut Volume\n12.40\n"));

    // A right click on the table opens that menu.
    const QPoint at = grid->viewport()->rect().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    // sendEvent returns when the event has been handled, so the menu has to open without a loop of
    // its own. If it blocked, the lines that look at it and close it would not be reached.
    QCoreApplication::sendEvent(grid->viewport(), &click);
    auto *shown = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(shown);
    QStringList texts;
    for (const QAction *action : shown->actions())
        texts.append(action->text());
    QCOMPARE(texts, (QStringList{"Copy", "Save as CSV..."}));
    shown->close();
}

void TestDesktop::copyVolumeTable()
{
    Started s;
    QVERIFY(s.shown());
    s.fillGrid();
    s.Com_Calculate()->click();
    Form_Calculate *volumes = s.window->calculateWindow();
    QVERIFY(volumes);
    QVERIFY(QTest::qWaitForWindowExposed(volumes));
    // Waits for the header and the three depths 0.00, 2.50 and 5.00, since the copy needs a filled
    // grid.
    QTRY_COMPARE(GridCalc(volumes)->rows(), 4);

    GridCalc(volumes)->setFocus();
    QApplication::clipboard()->clear();
    QTest::keyClick(GridCalc(volumes), Qt::Key_C, Qt::ControlModifier);
    // The volume is a running total: 12.4 from the cut of the first interval, then 12.4 + 6.2 =
    // 18.6 with the fill of the second, which has no cut. Both go through QLocale, so a locale
    // with a decimal comma expects "12,4".
    const QString expected = "Depth\tVolume\n0.00\t0.0\n2.50\t" + QLocale().toString(12.4, 'f', 1) + "\n5.00\t"
                             + QLocale().toString(18.6, 'f', 1) + "\n";
    QCOMPARE(QApplication::clipboard()->text(), expected);
    volumes->close();
}

void TestDesktop::saveIntervalTableAsCsv()
{
    Started s;
    s.fillGrid();
    std::unique_ptr<QMenu> menu(s.GridTarvel()->createContextMenu());
    QAction *save = menuAction(menu.get(), "Save as CSV...");
    QVERIFY(save);

    const QString path = s.dir.filePath("intervals.csv");
    s.services.chooseSaveFile(path);
    save->trigger();
    QCOMPARE(s.services.saveDialogs.size(), 1);
    QCOMPARE(s.services.saveDialogs[0].fileName, QStringLiteral("intervals.csv")); // typed: no report file
    QCOMPARE(s.services.saveDialogs[0].defaultSuffix, QStringLiteral("csv"));
    QCOMPARE(TestFiles::read(path), QByteArray("Initial Depth,End Depth,Cut Volume,Fill Volume\r\n"
                                               "0.00,2.50,12.40,3.10\r\n"
                                               "2.50,5.00,,6.20\r\n"
                                               "5.00,,,\r\n"));
    QVERIFY(s.services.messages.isEmpty());

    // A file that cannot be written shows the message; a cancel shows nothing.
    s.services.chooseSaveFile(s.dir.filePath("missing/intervals.csv"));
    save->trigger();
    QCOMPARE(s.services.texts(), QStringList{"There is an error saving the file !"});
    s.services.cancelSaveDialog();
    save->trigger();
    QCOMPARE(s.services.messages.size(), 1);
}

// "Save as CSV..." of both tables and "Save cut and fill as CSV..." propose files named after the
// report the tables were built from, in its folder; without a report file, the tables' own names.
void TestDesktop::savedFilesAreNamedAfterTheReport()
{
    Started s;
    QVERIFY(s.shown());
    QVERIFY(s.window->openReport(s.reportPath));
    s.ComFillGrid()->click();
    Form_Calculate *volumes = s.calculate();
    QVERIFY(volumes);
    const auto proposed = [&](FlexGrid *grid, const QString &entry) {
        const std::unique_ptr<QMenu> menu(grid->createContextMenu());
        QAction *action = menuAction(menu.get(), entry);
        if (!action)
            return QStringLiteral("(no entry %1)").arg(entry);
        s.services.cancelSaveDialog();
        action->trigger();
        return s.services.saveDialogs.takeLast().fileName;
    };
    QCOMPARE(proposed(s.GridTarvel(), "Save as CSV..."), s.dir.filePath("report-intervals.csv"));
    QCOMPARE(proposed(GridCalc(volumes), "Save as CSV..."), s.dir.filePath("report-volumes.csv"));
    QCOMPARE(proposed(GridCalc(volumes), "Save cut and fill as CSV..."), s.dir.filePath("report-cut-fill.csv"));

    Started typed;
    QVERIFY(typed.shown());
    typed.fillGrid();
    volumes = typed.calculate();
    QVERIFY(volumes);
    const std::unique_ptr<QMenu> menu(GridCalc(volumes)->createContextMenu());
    typed.services.cancelSaveDialog();
    menuAction(menu.get(), "Save as CSV...")->trigger();
    QCOMPARE(typed.services.saveDialogs.size(), 1);
    QCOMPARE(typed.services.saveDialogs[0].fileName, QStringLiteral("volumes.csv"));
    QVERIFY(s.services.messages.isEmpty() && typed.services.messages.isEmpty());
}

// "Save text as..." ends the text area's menu: it proposes a file beside the report loaded, never
// the report itself, whose other lines the text area does not hold; it writes the text
// as the area shows it, corrections typed into it too, with CR LF, in UTF-8 whatever the report
// was read as, so that it loads back as it was; the status line says so. A failed write shows the
// message and changes nothing; a cancel neither writes nor shows anything.
void TestDesktop::saveText()
{
    Started s;
    QVERIFY(s.shown());
    const QString report = s.dir.filePath("cp1252.txt");
    QVERIFY(TestFiles::write(report, "Depths in m\xb3\r\n0.00 > 2.50              12.40   m\xb3\r\n"));
    QVERIFY(s.window->openReport(report));
    s.TextEdit()->moveCursor(QTextCursor::End);
    QTest::keyClicks(s.TextEdit(), "2.50 > 5.00                          6.20");
    QTest::keyClick(s.TextEdit(), Qt::Key_Return);
    const QString text = QStringLiteral("0.00 > 2.50              12.40   m\u00b3\r\n"
                                        "2.50 > 5.00                          6.20\r\n");
    QCOMPARE(s.TextEdit()->text(), text);

    const std::unique_ptr<QMenu> menu(s.TextEdit()->createContextMenu());
    QAction *save = menu->actions().constLast();
    QCOMPARE(save->text(), QStringLiteral("Save text as..."));
    const QList<QAction *> entries = menu->actions();
    QVERIFY(entries.size() > 2 && entries[entries.size() - 2]->isSeparator()); // after the editing entries
    const std::unique_ptr<QMenu> rulerMenu(s.TextRuler()->createContextMenu());
    QVERIFY(!menuAction(rulerMenu.get(), "Save text as..."));

    const QString saved = s.dir.filePath("corrected.txt");
    s.services.chooseSaveFile(saved);
    save->trigger();
    QCOMPARE(s.services.saveDialogs.size(), 1);
    QCOMPARE(s.services.saveDialogs[0].title, QStringLiteral("Save text as"));
    QCOMPARE(s.services.saveDialogs[0].fileName, s.dir.filePath("cp1252-text.txt"));
    QCOMPARE(s.services.saveDialogs[0].defaultSuffix, QStringLiteral("txt"));
    QCOMPARE(TestFiles::read(saved), QByteArray("0.00 > 2.50              12.40   m\xc2\xb3\r\n"
                                                "2.50 > 5.00                          6.20\r\n"));
    const QString status = QStringLiteral("Text saved as corrected.txt");
    QCOMPARE(s.Status()->status(), status + StatusTexts::Separator + QLatin1String(StatusTexts::TableOlder));
    QVERIFY(s.services.messages.isEmpty());

    // A file that cannot be written, then a cancel: the message once, the file and status unchanged.
    s.services.chooseSaveFile(s.dir.filePath("missing/corrected.txt"));
    save->trigger();
    s.services.cancelSaveDialog();
    save->trigger();
    QCOMPARE(s.services.texts(), QStringList{"There is an error saving the file !"});
    QVERIFY(!QFileInfo::exists(s.dir.filePath("missing")));
    QVERIFY(s.Status()->status().startsWith(status));

    // Loaded back, the text is the one saved.
    QVERIFY(s.window->openReport(saved));
    QCOMPARE(s.TextEdit()->text(), text);
}

// Ctrl+G in the volume window does what "Graph" does; Escape closes the volume and chart windows.
void TestDesktop::volumeAndChartKeys()
{
    Started s;
    QVERIFY(s.shown());
    s.fillGrid();
    s.Com_Calculate()->click();
    QPointer<Form_Calculate> volumes = s.window->calculateWindow();
    QVERIFY(volumes);
    QVERIFY(QTest::qWaitForWindowActive(volumes));
    QCOMPARE(ComGraph(volumes)->toolTip(),
             "Graph (" + QKeySequence(Qt::CTRL | Qt::Key_G).toString(QKeySequence::NativeText) + ")");

    QTest::keyClick(GridCalc(volumes), Qt::Key_G, Qt::ControlModifier);
    QPointer<Form_Graph> chart = s.program->graph.window();
    QVERIFY(chart);
    QVERIFY(QTest::qWaitForWindowActive(chart));
    QCOMPARE(s.program->model.chartTable().rows(), 4);
    QStringList menu;
    for (const QAction *action : ChartCalc(chart)->actions())
        menu.append(action->text());
    QCOMPARE(menu, (QStringList{"Save as PNG...", "Save as SVG...", "Save as PDF...", "Show cut and fill",
                                "Compare with another report...", "Add report to chart...", "Stop comparing"}));

    QTest::keyClick(chart, Qt::Key_Escape);
    QTRY_VERIFY(!chart);
    QVERIFY(volumes);
    volumes->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(volumes));
    QTest::keyClick(GridCalc(volumes), Qt::Key_Escape);
    QTRY_VERIFY(!volumes);
    QVERIFY(s.services.messages.isEmpty());
}

// Supplies main() with a QApplication, which widgets and the clipboard need. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
