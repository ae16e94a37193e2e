// The main window: its controls as laid out, its start-up, and its shut-down with the save
// question and the closing of the other windows.
#include "platform/twips.h"
#include "support/startedprogram.h"

namespace {

// A window that notes when it is closed.
class NotingWindow : public QWidget
{
public:
    // Keeps a reference to the caller's list, not a copy, so the list must live until the last of
    // these windows has been closed.
    NotingWindow(const QString &name, QStringList &closed)
        : m_closed(closed)
    {
        // The object name is what closeEvent notes, so windows sharing a list need distinct names
        // for their order to be told apart.
        setObjectName(name);
    }

protected:
    // The name is added as the close event arrives, so the list gives the order in which the
    // windows were closed; the base class then handles the event as for a plain widget.
    void closeEvent(QCloseEvent *event) override
    {
        m_closed.append(objectName());
        QWidget::closeEvent(event);
    }

private:
    QStringList &m_closed;
};

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name and "_data". Each test
// starts its own StartedProgram, so no settings, messages or windows carry over from one test or
// row to the next.
class TestFormTarvel : public QObject
{
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void signsAndStatusCoverNothing();
    void startUp();
    void startUpWithoutSettings();
    void startUpStatus_data();
    void startUpStatus();
    void focusOrder();
    void saveSaysSo_data();
    void saveSaysSo();
    void shutDown_data();
    void shutDown();
};

void TestFormTarvel::layout_data()
{
    // The name is the object name that findChild looks up, and the rectangle is left, top, width
    // and height in twips.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("accessibleName");

    QTest::newRow("ComOpen") << "ComOpen" << QRect(60, 60, 375, 375) << "Open report";
    QTest::newRow("ComSaveSettings") << "ComSaveSettings" << QRect(9900, 60, 375, 375) << "Save column ends";
    QTest::newRow("TextEdit") << "TextEdit" << QRect(120, 960, 10275, 3375) << "Report text";
    // A label has no accessible name to check; the empty string makes layout() skip that
    // comparison.
    QTest::newRow("Label1") << "Label1" << QRect(1380, 4500, 1395, 255) << "";
    QTest::newRow("TextCol(1)") << "TextCol(1)" << QRect(2460, 4440, 795, 315) << "End Column 1";
    QTest::newRow("HScrollCol(1)") << "HScrollCol(1)" << QRect(3300, 4500, 495, 255) << "End Column 1";
    QTest::newRow("Label2") << "Label2" << QRect(4500, 4500, 1035, 255) << "";
    QTest::newRow("TextCol(2)") << "TextCol(2)" << QRect(5580, 4440, 795, 315) << "End Column 2";
    QTest::newRow("HScrollCol(2)") << "HScrollCol(2)" << QRect(6420, 4500, 495, 255) << "End Column 2";
    QTest::newRow("ComFillGrid") << "ComFillGrid" << QRect(1620, 4920, 2115, 375) << "Fill Grid";
    QTest::newRow("GridTarvel") << "GridTarvel" << QRect(120, 5340, 8895, 3495) << "Intervals";
    QTest::newRow("Com_Calculate") << "Com_Calculate" << QRect(9300, 6660, 1035, 375) << "Calculate";
    // Beside the scroll bars, and under the client area of the layout.
    QTest::newRow("SignCol(1)") << "SignCol(1)" << QRect(3840, 4470, 300, 300) << "End Column 1 check";
    QTest::newRow("SignCol(2)") << "SignCol(2)" << QRect(6960, 4470, 300, 300) << "End Column 2 check";
    // The top, 8970, is the height of the client area, and the line ends at 8970 + 300 = 9270.
    // That leaves 60 twips to the window's lower edge at 9330, the height checked in
    // signsAndStatusCoverNothing().
    QTest::newRow("Status") << "Status" << QRect(120, 8970, 10290, 300) << "Status";
}

void TestFormTarvel::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(QString, accessibleName);

    StartedProgram s;
    // A control that was renamed gives null here, and the check after it ends the row before the
    // pointer is used.
    auto *control = s.window->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), Twips::toPixels(twips.x(), twips.y(), twips.width(), twips.height()));
    if (!accessibleName.isEmpty())
        QCOMPARE(control->accessibleName(), accessibleName);
}

// The window grows by the status line under its client area of 10530 x 8970 twips; the signs
// and the status line stand clear of every other control.
void TestFormTarvel::signsAndStatusCoverNothing()
{
    StartedProgram s;
    QCOMPARE(s.window->size(), Twips::toPixels(0, 0, 10530, 8970 + 300 + 60).size());
    // QRect::bottom() is the last pixel row inside the rectangle, one less than top plus height,
    // so a status line starting right at the client area's edge passes.
    QVERIFY(s.Status()->geometry().top() >= Twips::toPixels(0, 0, 10530, 8970).bottom());
    // The casts give the list one element type; the signs and the status line are of different
    // classes, and the loop could not deduce a type from them.
    for (QWidget *added : {static_cast<QWidget *>(s.SignCol(1)), static_cast<QWidget *>(s.SignCol(2)),
                           static_cast<QWidget *>(s.Status())}) {
        // Only direct children are compared, because geometry() is relative to the parent: a
        // widget nested deeper has coordinates that cannot be set against these.
        for (QWidget *other : s.window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (other != added)
                QVERIFY2(!added->geometry().intersects(other->geometry()),
                         qPrintable(added->objectName() + " covers " + other->objectName()));
        }
    }
}

void TestFormTarvel::startUp()
{
    StartedProgram s;
    Form_Tarvel &w = *s.window;
    QCOMPARE(w.windowTitle(), QStringLiteral("Tarvel v:1.1.0"));
    QVERIFY(s.services.messages.isEmpty());
    // Loading the column ends from the file does not count as a change, or closing an untouched
    // window would ask to save.
    QVERIFY(!s.columns().SettingsChanged());

    // The ruler numbers 80 columns, the tens above the units: at column 20 a 2 stands over a 0.
    // The scroll bars checked below end at the same 80.
    QCOMPARE(s.TextRuler()->text(),
             QStringLiteral("         1         2         3         4         5         6         7         8\r\n"
                            "12345678901234567890123456789012345678901234567890123456789012345678901234567890"));
    QCOMPARE(s.TextRuler()->accessibleName(), QStringLiteral("Column ruler"));
    QVERIFY(s.TextEdit()->text().isEmpty());

    // rows() counts the header as row 0, so an empty table has one row here while its model, which
    // holds the header apart, has none.
    QCOMPARE(s.GridTarvel()->rows(), 1);
    QCOMPARE(s.GridTarvel()->cols(), 4);
    const QStringList headers{"Initial Depth", "End Depth", "Cut Volume", "Fill Volume"};
    for (int c = 0; c < 4; ++c) {
        QCOMPARE(s.GridTarvel()->textMatrix(0, c), headers[c]);
        QCOMPARE(s.GridTarvel()->model()->headerData(c, Qt::Horizontal).toString(), headers[c]);
        QCOMPARE(s.GridTarvel()->colWidth(c), 2104);
    }
    QCOMPARE(s.GridTarvel()->model()->rowCount(), 0);

    // The tooltips name the buttons' keys.
    const auto keyText = [](QKeySequence::StandardKey key) {
        // The key is written as the platform shows it, so the expected tooltips are built from the
        // standard key instead of a fixed text.
        return QKeySequence(key).toString(QKeySequence::NativeText);
    };
    QCOMPARE(s.ComOpen()->toolTip(), QStringLiteral("Open report (%1)").arg(keyText(QKeySequence::Open)));
    QCOMPARE(s.ComSaveSettings()->toolTip(), QStringLiteral("Save column ends (%1)").arg(keyText(QKeySequence::Save)));
    QVERIFY(!s.ComOpen()->icon().isNull());
    QVERIFY(!s.ComSaveSettings()->icon().isNull());
    QVERIFY(!w.windowIcon().isNull());
    QVERIFY(s.ComOpen()->text().isEmpty());

    QCOMPARE(s.Label(1)->text(), QStringLiteral("End Column 1"));
    QCOMPARE(s.Label(2)->text(), QStringLiteral("End Column 2"));
    QCOMPARE(s.TextCol(1)->palette().color(QPalette::Base), QColor(255, 192, 192));
    QCOMPARE(s.TextCol(2)->palette().color(QPalette::Base), QColor(192, 255, 255));
    QCOMPARE(s.FrameCol(1)->palette().color(QPalette::Window), QColor(255, 0, 0));
    QCOMPARE(s.FrameCol(2)->palette().color(QPalette::Window), QColor(0, 0, 255));
    for (int i : {1, 2}) {
        QCOMPARE(s.HScrollCol(i)->minimum(), 0);
        QCOMPARE(s.HScrollCol(i)->maximum(), 80);
        QCOMPARE(s.HScrollCol(i)->singleStep(), 1);
        QCOMPARE(s.HScrollCol(i)->pageStep(), 1);
    }
    // The column ends of the file moved the markers from their first place.
    QCOMPARE(s.columns().ColEnd(1), 40);
    QCOMPARE(s.columns().ColEnd(2), 60);
    // The two positions fix the scale: 20 columns apart is 7365 - 4965 = 2400, or 120 a column,
    // and column 40 lies at 40 * 120 + 165 = 4965.
    QCOMPARE(s.columns().FrameLeft(1), 4965.0f);
    QCOMPARE(s.columns().FrameLeft(2), 7365.0f);
}

void TestFormTarvel::startUpWithoutSettings()
{
    // A null array means no settings file. The braces matter: with parentheses this line would
    // declare a function.
    StartedProgram s{QByteArray()};
    QCOMPARE(s.services.texts(), QStringList{"No settings file !"});
    QCOMPARE(s.TextCol(1)->text(), QStringLiteral("40"));
    QCOMPARE(s.TextCol(2)->text(), QStringLiteral("60"));
    // The 40 and 60 used without a file count as unsaved, although nobody has touched a control.
    QVERIFY(s.columns().SettingsChanged());
}

void TestFormTarvel::startUpStatus_data()
{
    // Builds one stored setting, a quoted key line and a value line, both ended by CR LF; key(2,
    // "35") gives the line "[ TextCol_2 ]" in quotes, then 35.
    const auto key = [](int i, const QByteArray &value) {
        return "\"[ TextCol_" + QByteArray::number(i) + " ]\"\r\n" + value + "\r\n";
    };
    QTest::addColumn<QByteArray>("settings"); // null: no file
    QTest::addColumn<QString>("status");
    QTest::newRow("both column ends set") << ColumnSettings::format(20, 35) << QString();
    QTest::newRow("no settings file: 40 and 60") << QByteArray() << QString();
    // Not null but empty: the file exists and holds nothing, so both ends are 0, unlike the row
    // above, where no file gives 40 and 60.
    QTest::newRow("empty") << QByteArray("") << "settings.ini held no column ends: both are 0";
    QTest::newRow("End Column 2 only") << key(2, "35") << "settings.ini held no End Column 1: it is 0";
    QTest::newRow("End Column 1 only") << key(1, "20") << "settings.ini held no End Column 2: it is 0";
    QTest::newRow("a first stored 1 sets nothing")
        << key(1, "1") + key(2, "35") << "settings.ini held no End Column 1: it is 0";
    // The end is 0 here as in the row above, but the file did set it, so the status stays empty:
    // it depends on what was set, not on the value.
    QTest::newRow("a stored 0 is set") << key(1, "0") + key(2, "35") << QString();
    // 81 is one past the scroll bars' maximum of 80. End Column 1 stays unset, and as the file has
    // no End Column 2 either, the status names both.
    QTest::newRow("loading stopped at 81") << key(1, "81") << "settings.ini held no column ends: both are 0";
}

// Start-up leaves a column end that the settings file did not set at 0 with an empty box; the
// status line says so, and nothing else changes.
void TestFormTarvel::startUpStatus()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, status);
    StartedProgram s{settings};
    QCOMPARE(s.Status()->status(), status);
}

void TestFormTarvel::focusOrder()
{
    StartedProgram s;
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
    Form_Tarvel &w = *s.window;
    const QList<QWidget *> expected{s.GridTarvel(),  s.TextEdit(),        s.TextCol(1),     s.HScrollCol(1),
                                    s.HScrollCol(2), s.TextCol(2),        s.TextRuler(),    s.ComFillGrid(),
                                    s.ComOpen(),     s.ComSaveSettings(), s.Com_Calculate()};
    QWidget *at = expected.first();
    for (qsizetype k = 1; k < expected.size(); ++k) {
        // The focus chain also holds widgets that Tab passes over: those without Tab focus, hidden
        // ones, and those that hand focus to a proxy. They are skipped, leaving the stops a user
        // reaches.
        do
            at = at->nextInFocusChain();
        while (!(at->focusPolicy() & Qt::TabFocus) || !at->isVisibleTo(&w) || at->focusProxy());
        QCOMPARE(at->objectName(), expected[k]->objectName());
    }
    // The walk above only reads the chain and moves no focus, so this is still the control focused
    // when the window was shown.
    QCOMPARE(QApplication::focusWidget(), s.GridTarvel());
}

void TestFormTarvel::saveSaysSo_data()
{
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QString>("status");
    QTest::newRow("saved") << true << "Column ends 20 and 35 saved";
    QTest::newRow("not saved: the message, and the status as it was") << false << "";
}

// The save button's column ends written say so in the status line; a failed save has its message.
void TestFormTarvel::saveSaysSo()
{
    QFETCH(bool, writable);
    QFETCH(QString, status);
    // The file starts with 40 and 60, so the 20 and 35 in the status can only come from the scroll
    // bars moved below.
    StartedProgram s{ColumnSettings::format(40, 60)};
    s.HScrollCol(1)->setValue(20);
    s.HScrollCol(2)->setValue(35);
    // The folder is switched after start-up, so the settings have loaded normally and only the
    // save meets a folder that does not exist.
    if (!writable)
        s.services.folder = s.dir.filePath("missing");
    s.ComSaveSettings()->click();
    QCOMPARE(s.Status()->status(), status);
    QCOMPARE(s.services.texts(), writable ? QStringList{} : QStringList{"There is an error saving the file !"});
}

void TestFormTarvel::shutDown_data()
{
    QTest::addColumn<bool>("change");
    QTest::addColumn<int>("answer"); // MessageAnswer
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("written");

    // Yes is set as the answer here too, but must go unused; the empty message list in shutDown()
    // shows that no question came.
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

    StartedProgram s;
    s.window->show();
    QStringList closed;
    for (const char *name : {"first", "second", "third"}) {
        auto *other = new NotingWindow(QLatin1String(name), closed);
        // Nothing in this test deletes these windows; closing them does, so shut-down has to reach
        // each one.
        other->setAttribute(Qt::WA_DeleteOnClose);
        s.program->windows.add(other);
        other->show();
    }
    // The main window is registered too, which makes four with the three added here.
    QCOMPARE(s.program->windows.count(), 4);
    if (change)
        s.HScrollCol(1)->setValue(12);

    const QString path = s.dir.filePath("settings.ini");
    const QByteArray before = TestFiles::read(path);
    // The answer has to be ready before close(), which asks the question and returns only when
    // shut-down is decided.
    s.services.answer(MessageAnswer(answer));
    QVERIFY(s.window->close());

    const QList<ScriptedServices::Shown> question{{" The Settings are changed !! SAVE ?", MessageButtons::YesNo}};
    QCOMPARE(s.services.messages, asked ? question : QList<ScriptedServices::Shown>{});
    // After Yes the file holds the moved End Column 1, 12, and the untouched 60; otherwise it must
    // match its earlier content byte for byte.
    QCOMPARE(TestFiles::read(path), written ? ColumnSettings::format(12, 60) : before);
    // The other windows close in the reverse of the order in which they were added, the newest
    // first.
    QCOMPARE(closed, (QStringList{"third", "second", "first"}));
    QVERIFY(!s.window->isVisible());
}

// Supplies main() with an application object and runs the slots. The moc file is included after it
// because the class with Q_OBJECT is defined in this source file, not in a header.
QTEST_MAIN(TestFormTarvel)
#include "tst_form_tarvel.moc"
