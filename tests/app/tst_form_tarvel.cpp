// The main window: its controls as laid out, its start-up, and its shut-down with the save
// question and the closing of the other windows.
#include "app/form_tarvel.h"
#include "app/program.h"
#include "columns/columnsettings.h"
#include "columns/ui/columnends.h"
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "platform/twips.h"
#include "support/scriptedservices.h"
#include "support/testfiles.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A window that notes when it is closed.
class NotingWindow : public QWidget
{
public:
    NotingWindow(const QString &name, QStringList &closed)
        : m_closed(closed)
    {
        setObjectName(name);
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        m_closed.append(objectName());
        QWidget::closeEvent(event);
    }

private:
    QStringList &m_closed;
};

struct Started
{
    explicit Started(const QByteArray &settings = ColumnSettings::format(40, 60))
    {
        services.folder = dir.path();
        if (!settings.isNull())
            TestFiles::write(dir.filePath("settings.ini"), settings);
        program = std::make_unique<Program>(services);
        window = std::make_unique<Form_Tarvel>(*program);
    }

    QTemporaryDir dir;
    ScriptedServices services;
    std::unique_ptr<Program> program;
    std::unique_ptr<Form_Tarvel> window;
};

} // namespace

class TestFormTarvel : public QObject
{
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void startUp();
    void startUpWithoutSettings();
    void focusOrder();
    void shutDown_data();
    void shutDown();
};

void TestFormTarvel::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("accessibleName");

    QTest::newRow("ComOpen") << "ComOpen" << QRect(60, 60, 375, 375) << "Open report";
    QTest::newRow("ComSaveSettings") << "ComSaveSettings" << QRect(9900, 60, 375, 375) << "Save column ends";
    QTest::newRow("TextEdit") << "TextEdit" << QRect(120, 960, 10275, 3375) << "Report text";
    QTest::newRow("Label1") << "Label1" << QRect(1380, 4500, 1395, 255) << "";
    QTest::newRow("TextCol(1)") << "TextCol(1)" << QRect(2460, 4440, 795, 315) << "End Column 1";
    QTest::newRow("HScrollCol(1)") << "HScrollCol(1)" << QRect(3300, 4500, 495, 255) << "End Column 1";
    QTest::newRow("Label2") << "Label2" << QRect(4500, 4500, 1035, 255) << "";
    QTest::newRow("TextCol(2)") << "TextCol(2)" << QRect(5580, 4440, 795, 315) << "End Column 2";
    QTest::newRow("HScrollCol(2)") << "HScrollCol(2)" << QRect(6420, 4500, 495, 255) << "End Column 2";
    QTest::newRow("ComFillGrid") << "ComFillGrid" << QRect(1620, 4920, 2115, 375) << "Fill Grid";
    QTest::newRow("GridTarvel") << "GridTarvel" << QRect(120, 5340, 8895, 3495) << "Intervals";
    QTest::newRow("Com_Calculate") << "Com_Calculate" << QRect(9300, 6660, 1035, 375) << "Calculate";
}

void TestFormTarvel::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(QString, accessibleName);

    Started s;
    auto *control = s.window->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), Twips::toPixels(twips.x(), twips.y(), twips.width(), twips.height()));
    if (!accessibleName.isEmpty())
        QCOMPARE(control->accessibleName(), accessibleName);
}

void TestFormTarvel::startUp()
{
    Started s;
    Form_Tarvel &w = *s.window;
    QCOMPARE(w.windowTitle(), QStringLiteral("Tarvel v:1.1.0"));
    QVERIFY(s.services.messages.isEmpty());
    QVERIFY(!w.columns().SettingsChanged());

    QCOMPARE(w.TextRuler->text(),
             QStringLiteral("         1         2         3         4         5         6         7         8\r\n"
                            "12345678901234567890123456789012345678901234567890123456789012345678901234567890"));
    QCOMPARE(w.TextRuler->accessibleName(), QStringLiteral("Column ruler"));
    QVERIFY(w.TextEdit->text().isEmpty());

    QCOMPARE(w.GridTarvel->rows(), 1);
    QCOMPARE(w.GridTarvel->cols(), 4);
    const QStringList headers{"Initial Depth", "End Depth", "Cut Volume", "Fill Volume"};
    for (int c = 0; c < 4; ++c) {
        QCOMPARE(w.GridTarvel->textMatrix(0, c), headers[c]);
        QCOMPARE(w.GridTarvel->model()->headerData(c, Qt::Horizontal).toString(), headers[c]);
        QCOMPARE(w.GridTarvel->colWidth(c), 2104);
    }
    QCOMPARE(w.GridTarvel->model()->rowCount(), 0);

    // The tooltips name the buttons' keys.
    const auto keyText = [](QKeySequence::StandardKey key) { return QKeySequence(key).toString(QKeySequence::NativeText); };
    QCOMPARE(w.ComOpen->toolTip(), QStringLiteral("Open report (%1)").arg(keyText(QKeySequence::Open)));
    QCOMPARE(w.ComSaveSettings->toolTip(), QStringLiteral("Save column ends (%1)").arg(keyText(QKeySequence::Save)));
    QVERIFY(!w.ComOpen->icon().isNull());
    QVERIFY(!w.ComSaveSettings->icon().isNull());
    QVERIFY(!w.windowIcon().isNull());
    QVERIFY(w.ComOpen->text().isEmpty());

    QCOMPARE(w.Label1->text(), QStringLiteral("End Column 1"));
    QCOMPARE(w.Label2->text(), QStringLiteral("End Column 2"));
    QCOMPARE(w.TextCol[0]->palette().color(QPalette::Base), QColor(255, 192, 192));
    QCOMPARE(w.TextCol[1]->palette().color(QPalette::Base), QColor(192, 255, 255));
    QCOMPARE(w.FrameCol[0]->palette().color(QPalette::Window), QColor(255, 0, 0));
    QCOMPARE(w.FrameCol[1]->palette().color(QPalette::Window), QColor(0, 0, 255));
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(w.HScrollCol[i]->minimum(), 0);
        QCOMPARE(w.HScrollCol[i]->maximum(), 80);
        QCOMPARE(w.HScrollCol[i]->singleStep(), 1);
        QCOMPARE(w.HScrollCol[i]->pageStep(), 1);
    }
    // The column ends of the file moved the markers from their first place.
    QCOMPARE(w.columns().ColEnd(1), 40);
    QCOMPARE(w.columns().ColEnd(2), 60);
    QCOMPARE(w.columns().FrameLeft(1), 4965.0f);
    QCOMPARE(w.columns().FrameLeft(2), 7365.0f);
}

void TestFormTarvel::startUpWithoutSettings()
{
    Started s{QByteArray()};
    QCOMPARE(s.services.texts(), QStringList{"No settings file !"});
    QCOMPARE(s.window->TextCol[0]->text(), QStringLiteral("40"));
    QCOMPARE(s.window->TextCol[1]->text(), QStringLiteral("60"));
    QVERIFY(s.window->columns().SettingsChanged());
}

void TestFormTarvel::focusOrder()
{
    Started s;
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
    Form_Tarvel &w = *s.window;
    const QList<QWidget *> expected{w.GridTarvel,    w.TextEdit,   w.TextCol[0], w.HScrollCol[0],
                                    w.HScrollCol[1], w.TextCol[1], w.TextRuler,  w.ComFillGrid,
                                    w.ComOpen,       w.ComSaveSettings,          w.Com_Calculate};
    QWidget *at = expected.first();
    for (qsizetype k = 1; k < expected.size(); ++k) {
        do
            at = at->nextInFocusChain();
        while (!(at->focusPolicy() & Qt::TabFocus) || !at->isVisibleTo(&w) || at->focusProxy());
        QCOMPARE(at->objectName(), expected[k]->objectName());
    }
    QCOMPARE(QApplication::focusWidget(), w.GridTarvel);
}

void TestFormTarvel::shutDown_data()
{
    QTest::addColumn<bool>("change");
    QTest::addColumn<int>("answer"); // MessageAnswer
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("written");

    QTest::newRow("nothing changed: no question") << false << int(MessageAnswer::Yes) << false << false;
    QTest::newRow("changed, Yes writes") << true << int(MessageAnswer::Yes) << true << true;
    QTest::newRow("changed, No writes nothing") << true << int(MessageAnswer::No) << true << false;
}

void TestFormTarvel::shutDown()
{
    QFETCH(bool, change);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, written);

    Started s;
    s.window->show();
    QStringList closed;
    for (const char *name : {"first", "second", "third"}) {
        auto *other = new NotingWindow(QLatin1String(name), closed);
        other->setAttribute(Qt::WA_DeleteOnClose);
        s.program->windows.add(other);
        other->show();
    }
    QCOMPARE(s.program->windows.count(), 4);
    if (change)
        s.window->HScrollCol[0]->setValue(12);

    const QString path = s.dir.filePath("settings.ini");
    const QByteArray before = TestFiles::read(path);
    s.services.answer(MessageAnswer(answer));
    QVERIFY(s.window->close());

    const QList<ScriptedServices::Shown> question{{" The Settings are changed !! SAVE ?", MessageButtons::YesNo}};
    QCOMPARE(s.services.messages, asked ? question : QList<ScriptedServices::Shown>{});
    QCOMPARE(TestFiles::read(path), written ? ColumnSettings::format(12, 60) : before);
    QCOMPARE(closed, (QStringList{"third", "second", "first"}));
    QVERIFY(!s.window->isVisible());
}

QTEST_MAIN(TestFormTarvel)
#include "tst_form_tarvel.moc"
