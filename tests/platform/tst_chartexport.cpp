// Saving the chart as a picture: PNG and SVG files of the size asked for, the chart on screen
// left as it was, and the context menu that asks for the size and the file.
#include "platform/chartcontrol.h"
#include "platform/chartexport.h"
#include "support/scriptedservices.h"

#include <QApplication>
#include <QChart>
#include <QContextMenuEvent>
#include <QFile>
#include <QGraphicsView>
#include <QImage>
#include <QMenu>
#include <QSpinBox>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Cell = std::optional<QString>;

// Rows and columns count from 1. QList::value gives a default for an index out of range, so a cell
// outside the table reads as an empty optional: in workedExample cell(3, 2) is "101.5", while
// cell(9, 1) is empty.
struct Table
{
    QList<QList<Cell>> cells;
    int rows() const { return int(cells.size()); }
    int columns() const { return 2; }
    Cell cell(int row, int column) const { return cells.value(row - 1).value(column - 1); }
};

const Table workedExample{{{Cell{}, QString("depth")},
                           {QString("0.0"), QString("100.0")},
                           {QString("12.2"), QString("101.5")},
                           {QString("16.7"), QString("103.0")},
                           {QString("16.7"), QString("104.0")}}};

// Members are destroyed in reverse order, so dir and the pictures in it go first; a saved file
// must be read while the fixture is still in scope.
struct ShownChart
{
    ShownChart()
    {
        control.setData(workedExample);
        control.setCategoryAxisTitle(QStringLiteral("Volume"));
        // This is the size of the whole control. Tests that need the chart's own size read it from
        // chart()->size().
        control.resize(377, 313);
        control.show();
    }
    QChart *chart() const { return control.chart(); }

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
    // Installed on qApp, this sees events for the whole application, so the cast picks out menus.
    // Returning false lets the Show event carry on and the menu open as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *menu = qobject_cast<QMenu *>(watched);
        if (menu && event->type() == QEvent::Show) {
            for (const QAction *action : menu->actions())
                texts.append(action->text());
            // The close is queued because the Show event is still being delivered; it runs once
            // the menu's own loop handles events. Without it that loop would never end and the
            // test would hang.
            QMetaObject::invokeMethod(menu, &QMenu::close, Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

// QTest runs the private slots in the order declared. A slot ending in _data fills a table, and
// the slot it is named after then runs once for each row.
class TestChartExport : public QObject
{
    Q_OBJECT

private slots:
    void png_data();
    void png();
    void svg();
    void refusals_data();
    void refusals();
    void drawnWithoutAView();
    void rightClickShowsTheMenu();
    void menuAsksSizeThenFile_data();
    void menuAsksSizeThenFile();
    void menuCancelled();
    void menuReportsFailedSave();
    void sizeDialog();
};

void TestChartExport::png_data()
{
    // The rows change the two sides in different directions: both grow, both shrink, or the width
    // shrinks while the height grows, so width and height are checked independently.
    QTest::addColumn<QSize>("size");
    QTest::newRow("larger than on screen") << QSize(1200, 800);
    QTest::newRow("smaller than on screen") << QSize(200, 150);
    QTest::newRow("tall and narrow") << QSize(300, 900);
}

void TestChartExport::png()
{
    QFETCH(QSize, size);
    ShownChart s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.control));
    const QSizeF onScreen = s.chart()->size();
    const QRectF plotArea = s.chart()->plotArea();
    const double tickStep = s.control.categoryTickStep();
    auto *view = s.control.findChild<QGraphicsView *>();
    const QRectF shownScene = view->sceneRect();

    // The chart is laid out anew at the picture's size rather than stretched.
    QList<QSizeF> laidOut;
    // The save puts the chart back as it was, so comparing before and after can't show a new
    // layout. The plot areas signalled during the save are the evidence.
    connect(s.chart(), &QChart::plotAreaChanged, this, [&laidOut](const QRectF &area) { laidOut.append(area.size()); });

    const QString path = s.dir.filePath("chart.png");
    QVERIFY(ChartExport::saveChartImage(s.chart(), path, size));
    const QImage image(path);
    QCOMPARE(image.size(), size);
    // An opaque corner shows that the background was painted right to the edge of the picture.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 255);
    const auto sign = [](double d) { return (d > 0) - (d < 0); };
    // Axes and titles take part of the picture, so only the direction of change is compared, not
    // exact sizes. Restoring the chart may signal too, hence any_of: with 300 x 900 one recorded
    // area must be narrower and taller than the area on screen.
    QVERIFY(std::any_of(laidOut.cbegin(), laidOut.cend(), [&](const QSizeF &area) {
        return sign(area.width() - plotArea.width()) == sign(size.width() - onScreen.width())
               && sign(area.height() - plotArea.height()) == sign(size.height() - onScreen.height());
    }));
    QCOMPARE(s.chart()->size(), onScreen);
    QCOMPARE(s.chart()->plotArea(), plotArea);
    QCOMPARE(s.control.categoryTickStep(), tickStep);
    QCOMPARE(view->sceneRect(), shownScene);
}

void TestChartExport::svg()
{
    ShownChart s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.control));
    const QSize size(640, 480);
    // The suffix chooses the format whatever its case.
    const QString path = s.dir.filePath("chart.SVG");
    QVERIFY(ChartExport::saveChartImage(s.chart(), path, size));

    QSvgRenderer renderer(path);
    QVERIFY(renderer.isValid());
    // The view box and the default size must agree, so one drawing unit is one pixel of the size
    // asked for.
    QCOMPARE(renderer.viewBox().size(), size);
    QCOMPARE(renderer.defaultSize(), size);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray svg = file.readAll();
    // The closing quotes matter: a unit after the number, such as mm, would fail here.
    QVERIFY(svg.contains("<svg width=\"640\" height=\"480\""));
    // Text stays text, so the drawing can be edited and searched.
    QVERIFY(svg.contains(">Volume</text>"));

    // A format passed explicitly decides the output even when the suffix names no picture format.
    QVERIFY(ChartExport::saveChartImage(s.chart(), s.dir.filePath("chart.bin"), size, ChartExport::ImageFormat::Svg));
    QVERIFY(QSvgRenderer(s.dir.filePath("chart.bin")).isValid());
}

void TestChartExport::refusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    // Each size row puts one side a single step past its limit and keeps the other at 100, so the
    // refusal can only come from that side.
    QTest::newRow("too small") << "chart.png" << QSize(ChartExport::MinimumSide - 1, 100);
    QTest::newRow("too large") << "chart.png" << QSize(100, ChartExport::MaximumSide + 1);
    QTest::newRow("folder missing, PNG") << "missing/chart.png" << QSize(300, 200);
    QTest::newRow("folder missing, SVG") << "missing/chart.svg" << QSize(300, 200);
}

void TestChartExport::refusals()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    ShownChart s;
    const QString path = s.dir.filePath(name);
    QVERIFY(!ChartExport::saveChartImage(s.chart(), path, size));
    // A refused save must also leave no file behind.
    QVERIFY(!QFile::exists(path));
}

void TestChartExport::drawnWithoutAView()
{
    // The run without a window draws a chart that no view shows; it stays in no scene after.
    QTemporaryDir dir;
    QChart detached;
    const QString path = dir.filePath("detached.png");
    QVERIFY(ChartExport::saveChartImage(&detached, path, QSize(100, 80)));
    QCOMPARE(QImage(path).size(), QSize(100, 80));
    // A scene deletes the items it still holds when it is destroyed, and this chart lives on the
    // stack, so it must not be left in one.
    QVERIFY(!detached.scene());
}

void TestChartExport::rightClickShowsTheMenu()
{
    ShownChart s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.control));
    // The menu is installed on the control but the event goes to the view's viewport, so the test
    // passes only if the view lets the click through to its parent.
    ChartExport::installChartExportMenu(&s.control, s.chart(), s.services);
    // The click lands on the chart's view inside the control.
    auto *view = s.control.findChild<QGraphicsView *>();
    QVERIFY(view);
    const QPoint at = view->viewport()->rect().center();
    MenuReader reader;
    qApp->installEventFilter(&reader);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    // This call returns only after the menu has closed, so the reader has to be installed before
    // it.
    QCoreApplication::sendEvent(view->viewport(), &click);
    qApp->removeEventFilter(&reader);
    QCOMPARE(reader.texts, (QStringList{"Save as PNG...", "Save as SVG..."}));
}

void TestChartExport::menuAsksSizeThenFile_data()
{
    // The number is an index into the control's actions, so these rows rely on PNG coming before
    // SVG.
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
    QCOMPARE(s.control.contextMenuPolicy(), Qt::ActionsContextMenu);
    const QList<QAction *> actions = s.control.actions();
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions[0]->text(), QStringLiteral("Save as PNG..."));
    QCOMPARE(actions[1]->text(), QStringLiteral("Save as SVG..."));

    const QString path = s.dir.filePath("depths." + suffix);
    // Both answers are set before the trigger, because the dialogs are asked for while trigger()
    // runs.
    s.services.chooseImageSize(QSize(900, 700));
    s.services.chooseSaveFile(path);
    actions[action]->trigger();

    // The size dialog offered the chart's present size.
    QCOMPARE(s.services.imageSizeDialogs.size(), 1);
    QCOMPARE(s.services.imageSizeDialogs[0].title, "Save as " + suffix.toUpper());
    // The chart's size is read after the save, so this also relies on the save having restored it.
    // toSize() rounds it to whole pixels.
    QCOMPARE(s.services.imageSizeDialogs[0].initial, s.chart()->size().toSize());
    QCOMPARE(s.services.saveDialogs.size(), 1);
    QCOMPARE(s.services.saveDialogs[0].defaultSuffix, suffix);
    QCOMPARE(s.services.saveDialogs[0].fileName, "chart." + suffix);
    QVERIFY(s.services.messages.isEmpty());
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
    // The count is 1 after two triggers, because the first stopped at the size.
    QCOMPARE(s.services.saveDialogs.size(), 1);
    QVERIFY(s.services.messages.isEmpty());
    QVERIFY(QDir(s.dir.path()).isEmpty());
}

void TestChartExport::menuReportsFailedSave()
{
    ShownChart s;
    ChartExport::installChartExportMenu(&s.control, s.chart(), s.services);
    s.services.chooseImageSize(QSize(300, 200));
    s.services.chooseSaveFile(s.dir.filePath("missing/chart.png"));
    s.control.actions()[0]->trigger();
    // The whole list is compared, so the failure must be reported exactly once and with this exact
    // text.
    QCOMPARE(s.services.texts(), QStringList{"There is an error saving the file !"});
}

void TestChartExport::sizeDialog()
{
    // The desktop's size dialog offers the size it is given and keeps each side in range.
    ImageSizeDialog dialog(QSize(377, 313));
    QCOMPARE(dialog.imageSize(), QSize(377, 313));
    // The spin boxes are found by object name, so renaming them in the dialog breaks this test.
    dialog.findChild<QSpinBox *>("width")->setValue(900);
    dialog.findChild<QSpinBox *>("height")->setValue(700);
    QCOMPARE(dialog.imageSize(), QSize(900, 700));
    dialog.setImageSize(QSize(1, 100'000));
    // Each side is clamped on its own: 1 rises to 16 and 100000 drops to 8000.
    QCOMPARE(dialog.imageSize(), QSize(16, 8000));
}

QTEST_MAIN(TestChartExport)
#include "tst_chartexport.moc"
