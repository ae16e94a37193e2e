// Saving the chart on the screen as a picture: the context menu that asks for the size and the
// file, and the size dialog.
#include "platform/chartcontrol.h"
#include "platform/chartexport.h"
#include "support/scriptedservices.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QSpinBox>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Cell = std::optional<QString>;

// Chart data with one-based positions: cell(1, 2) reads cells[0][1]. QList::value() gives an empty
// Cell for a position outside the list, so asking too far yields "no value" rather than an
// assertion. columns() is fixed at 2, so every row given should have two cells.
struct Table
{
    QList<QList<Cell>> cells;
    int rows() const { return int(cells.size()); }
    int columns() const { return 2; }
    Cell cell(int row, int column) const { return cells.value(row - 1).value(column - 1); }
};

// The first row holds the column names, with an empty optional in the corner. The measurements
// start at row 2: cell(3, 1) is "12.2" and cell(3, 2) is "101.5". The category "16.7" occurs
// twice, with different depths.
const Table workedExample{{{Cell{}, QString("depth")},
                           {QString("0.0"), QString("100.0")},
                           {QString("12.2"), QString("101.5")},
                           {QString("16.7"), QString("103.0")},
                           {QString("16.7"), QString("104.0")}}};

// A fresh control, script and directory for each test, so neither scripted answers nor recorded
// dialogs carry over from one test to the next. The temporary directory is removed together with
// its files when the struct goes out of scope.
struct ShownChart
{
    ShownChart()
    {
        control.setData(workedExample);
        control.setCategoryAxisTitle(QStringLiteral("Volume"));
        // This size differs from every size the tests script as an answer, so a picture of 900 by
        // 700 can't come from the control's own size.
        control.resize(377, 313);
        control.show();
    }
    DepthChart *chart() { return control.chart(); }

    ChartControl control;
    ScriptedServices services;
    QTemporaryDir dir;
};

// Notes the actions of every menu shown and closes it; a context menu runs its own loop.
class MenuReader : public QObject
{
public:
    QStringList texts;

protected:
    // Installed on the application, the filter sees the events of every object, hence the cast and
    // the check for Show.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *menu = qobject_cast<QMenu *>(watched);
        if (menu && event->type() == QEvent::Show) {
            for (const QAction *action : menu->actions())
                texts.append(action->text());
            // The close is queued because the filter runs before the menu has handled its Show
            // event. The menu's own loop then delivers the call and ends; without it the test
            // would hang there.
            QMetaObject::invokeMethod(menu, &QMenu::close, Qt::QueuedConnection);
        }
        // The event goes on to the menu, which still has to be shown normally.
        return false;
    }
};

} // namespace

// The menu tests install the export actions on a shown chart, script the answers of the two
// dialogs and trigger an action. They then read what the services recorded and what was written to
// disk. The size dialog is tested by itself, without services or a chart.
class TestChartExport : public QObject
{
    Q_OBJECT

private slots:
    void rightClickShowsTheMenu();
    void menuAsksSizeThenFile_data();
    void menuAsksSizeThenFile();
    void menuCancelled();
    void menuReportsFailedSave();
    void sizeDialog();
};

void TestChartExport::rightClickShowsTheMenu()
{
    ShownChart s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.control));
    ChartExport::installChartExportMenu(&s.control, s.chart(), s.services);
    const QPoint at = s.control.rect().center();
    MenuReader reader;
    // The menu comes into being inside sendEvent(), so there is no menu object to put a filter on
    // beforehand; the application has to be watched instead.
    qApp->installEventFilter(&reader);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, s.control.mapToGlobal(at));
    // Returns after the menu has closed, so the texts are complete when they are compared below.
    QCoreApplication::sendEvent(&s.control, &click);
    qApp->removeEventFilter(&reader);
    QCOMPARE(reader.texts, (QStringList{"Save as PNG...", "Save as SVG..."}));
}

void TestChartExport::menuAsksSizeThenFile_data()
{
    // The index into the control's actions: 0 for PNG, 1 for SVG.
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("PNG") << 0 << "png";
    QTest::newRow("SVG") << 1 << "svg";
}

void TestChartExport::menuAsksSizeThenFile()
{
    QFETCH(int, action);
    QFETCH(QString, suffix);
    ShownChart s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.control));
    ChartExport::installChartExportMenu(&s.control, s.chart(), s.services);
    // With this policy Qt builds the context menu from the widget's actions, so triggering one of
    // them does what choosing its entry does.
    QCOMPARE(s.control.contextMenuPolicy(), Qt::ActionsContextMenu);
    const QList<QAction *> actions = s.control.actions();
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions[0]->text(), QStringLiteral("Save as PNG..."));
    QCOMPARE(actions[1]->text(), QStringLiteral("Save as SVG..."));

    const QString path = s.dir.filePath("depths." + suffix);
    // Both answers must be in place before the trigger, which runs through both dialogs and the
    // saving before it returns.
    s.services.chooseImageSize(QSize(900, 700));
    s.services.chooseSaveFile(path);
    actions[action]->trigger();

    // The size dialog offered the chart's present size.
    QCOMPARE(s.services.imageSizeDialogs.size(), 1);
    QCOMPARE(s.services.imageSizeDialogs[0].title, "Save as " + suffix.toUpper());
    QCOMPARE(s.services.imageSizeDialogs[0].initial, s.chart()->size().toSize());
    QCOMPARE(s.services.saveDialogs.size(), 1);
    QCOMPARE(s.services.saveDialogs[0].defaultSuffix, suffix);
    QCOMPARE(s.services.saveDialogs[0].fileName, "chart." + suffix);
    QVERIFY(s.services.messages.isEmpty());
    // The picture is read back from disk. A PNG has the chosen size in pixels, an SVG has it in
    // its view box. A file that is missing or can't be read gives an empty size and fails here
    // too.
    if (suffix == "png")
        QCOMPARE(QImage(path).size(), QSize(900, 700));
    else
        QCOMPARE(QSvgRenderer(path).viewBox().size(), QSize(900, 700));
}

void TestChartExport::menuCancelled()
{
    ShownChart s;
    ChartExport::installChartExportMenu(&s.control, s.chart(), s.services);
    // Cancelling the size asks for no file.
    s.services.cancelImageSize();
    s.control.actions()[0]->trigger();
    QCOMPARE(s.services.imageSizeDialogs.size(), 1);
    QVERIFY(s.services.saveDialogs.isEmpty());

    // Cancelling the file writes nothing and shows nothing.
    s.services.chooseImageSize(QSize(300, 200));
    s.services.cancelSaveDialog();
    s.control.actions()[0]->trigger();
    QCOMPARE(s.services.saveDialogs.size(), 1);
    QVERIFY(s.services.messages.isEmpty());
    // Not even an empty file may be left behind under the name offered.
    QVERIFY(QDir(s.dir.path()).isEmpty());
}

void TestChartExport::menuReportsFailedSave()
{
    ShownChart s;
    ChartExport::installChartExportMenu(&s.control, s.chart(), s.services);
    s.services.chooseImageSize(QSize(300, 200));
    // Nothing creates the directory "missing", so the file can't be opened for writing.
    s.services.chooseSaveFile(s.dir.filePath("missing/chart.png"));
    s.control.actions()[0]->trigger();
    QCOMPARE(s.services.texts(), QStringList{"There is an error saving the file !"});
}

void TestChartExport::sizeDialog()
{
    // The desktop's size dialog offers the size it is given and keeps each side in range.
    ImageSizeDialog dialog(QSize(377, 313));
    QCOMPARE(dialog.imageSize(), QSize(377, 313));
    // The spin boxes are found by object name. Renaming them in the dialog makes findChild()
    // return null and this line crash.
    dialog.findChild<QSpinBox *>("width")->setValue(900);
    dialog.findChild<QSpinBox *>("height")->setValue(700);
    QCOMPARE(dialog.imageSize(), QSize(900, 700));
    // Each side is limited separately, without keeping the proportions: 1 is raised to 16 and
    // 100000 is lowered to 8000.
    dialog.setImageSize(QSize(1, 100'000));
    QCOMPARE(dialog.imageSize(), QSize(16, 8000));
}

QTEST_MAIN(TestChartExport)
#include "tst_chartexport.moc"
