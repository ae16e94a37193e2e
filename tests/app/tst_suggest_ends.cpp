// "Suggest column ends" in the main window: Ctrl+E or the button sets both ends through the scroll
// bars and says so in the status line, or says which lines are in the way and leaves the ends; the
// sign after a load offers the ends it would set, and never applies them.
#include "columns/columnlayout.h"
#include "report/statustexts.h"
#include "support/startedprogram.h"

#include <QApplication>
#include <QSignalSpy>

namespace {

void settle()
{
    QCoreApplication::processEvents();
}

QPushButton *suggestButton(Form_Tarvel &window)
{
    return findControl<QPushButton>(window, "ComSuggestEnds");
}

} // namespace

class TestSuggestEnds : public QObject
{
    Q_OBJECT

private slots:
    void button();
    void keyFromEveryControl_data();
    void keyFromEveryControl();
    void suggested_data();
    void suggested();
    void refused();
    void signOffersTheEnds();
};

void TestSuggestEnds::button()
{
    StartedProgram s;
    QPushButton *button = suggestButton(*s.window);
    QCOMPARE(button->accessibleName(), QStringLiteral("Suggest column ends"));
    const QString key = QKeySequence(Qt::CTRL | Qt::Key_E).toString(QKeySequence::NativeText);
    QCOMPARE(button->toolTip(), "Suggest column ends (" + key + ")");
    // Beside the column ends, covering no other control.
    QCOMPARE(button->y(), s.TextCol(2)->y());
    for (QWidget *other : s.window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (other != button)
            QVERIFY2(!button->geometry().intersects(other->geometry()), qPrintable(other->objectName()));
    }
    // Reached by the keyboard after the controls of the layout.
    QWidget *next = s.Com_Calculate()->nextInFocusChain();
    while (!(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    QCOMPARE(next, button);
}

void TestSuggestEnds::keyFromEveryControl_data()
{
    QTest::addColumn<QString>("focus");
    // The text controls take Ctrl+E for themselves on X11 desktops, unless the window keeps it.
    for (const char *focus : {"GridTarvel", "TextEdit", "TextCol(1)", "TextCol(2)", "HScrollCol(1)"})
        QTest::newRow(focus) << focus;
}

void TestSuggestEnds::keyFromEveryControl()
{
    QFETCH(QString, focus);
    StartedProgram s;
    s.window->show();
    QVERIFY(activate(s.window.get()));
    QVERIFY(s.window->openReport(TestFiles::example("cut-fill.txt")));
    QWidget *focused = findControl<QWidget>(*s.window, focus);
    focused->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), focused);
    const QString text = s.TextEdit()->text();
    QTest::keyClick(focused, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(s.columns().ColEnd(1), 20);
    QCOMPARE(s.columns().ColEnd(2), 35);
    QCOMPARE(s.TextEdit()->text(), text);
}

void TestSuggestEnds::suggested_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<int>("end1");
    QTest::addColumn<int>("end2");
    QTest::addColumn<QString>("status");

    // In the middle of the gaps that hold the README's 20 and 35, and 24 and 40.
    QTest::newRow("cut-fill.txt") << "cut-fill.txt" << 20 << 35 << "Column ends suggested: 20 and 35, from 22 lines";
    QTest::newRow("paged-report.txt") << "paged-report.txt" << 21 << 40
                                      << "Column ends suggested: 21 and 40, from 20 lines";
}

void TestSuggestEnds::suggested()
{
    QFETCH(QString, report);
    QFETCH(int, end1);
    QFETCH(int, end2);
    QFETCH(QString, status);

    StartedProgram s;
    QVERIFY(s.window->openReport(TestFiles::example(report)));
    QVERIFY(!s.columns().SettingsChanged());
    QSignalSpy changes(&s.columns(), &ColumnEnds::changed);
    suggestButton(*s.window)->click();
    settle();

    // As a user's move of each scroll bar: box, marker and the flag follow.
    for (int i : {1, 2}) {
        const int end = i == 1 ? end1 : end2;
        QCOMPARE(s.columns().ColEnd(i), end);
        QCOMPARE(s.HScrollCol(i)->value(), end);
        QCOMPARE(s.TextCol(i)->text(), QString::number(end));
        QCOMPARE(s.columns().FrameLeft(i), ColumnLayout::markerLeft(end));
        QCOMPARE(s.SignCol(i)->warning(), QString());
    }
    QVERIFY(s.columns().SettingsChanged());
    QVERIFY(changes.count() >= 2);
    QCOMPARE(s.Status()->status(), status + StatusTexts::Separator + StatusTexts::TableOlder);
    QVERIFY(s.services.messages.isEmpty());

    // A second press finds the same ends and changes nothing.
    changes.clear();
    suggestButton(*s.window)->click();
    QCOMPARE(changes.count(), 0);
}

// No pair divides every line: the ends stay, the status line names the lines in the way, no
// message is shown.
void TestSuggestEnds::refused()
{
    StartedProgram s(ColumnSettings::format(12, 25));
    s.TextEdit()->setText(QStringLiteral("0.00 > 2.50   12.40\r\n2.50 > 5.000000 7.10\r\n"
                                         "5.00 > 7.50   8.75\r\n7.50 > 9.500000 1.10\r\n"));
    settle();
    suggestButton(*s.window)->click();
    settle();
    QCOMPARE(s.columns().ColEnd(1), 12);
    QCOMPARE(s.columns().ColEnd(2), 25);
    QVERIFY(!s.columns().SettingsChanged());
    QCOMPARE(s.Status()->status(),
             QStringLiteral("No pair of column ends divides every line: lines 2 and 4 run across the gap")
                 + StatusTexts::Separator + StatusTexts::TableOlder);
    QVERIFY(s.services.messages.isEmpty());
}

// After a load whose lines the ends in effect cut, the sign of each end that cuts adds the
// suggestion; nothing is applied. The suggestion holds for the text as loaded: an edit drops it.
void TestSuggestEnds::signOffersTheEnds()
{
    StartedProgram s(ColumnSettings::format(42, 60)); // End Column 1 cuts the fill volumes
    QVERIFY(s.window->openReport(TestFiles::example("cut-fill.txt")));
    settle();
    const QString key = QKeySequence(Qt::CTRL | Qt::Key_E).toString(QKeySequence::NativeText);
    const QString hint = key + QStringLiteral(" suggests 20 and 35");
    QVERIFY(s.SignCol(1)->warning().startsWith(QStringLiteral("End Column 1 at 42 cuts")));
    QCOMPARE(s.SignCol(1)->warning().split(u'\n').value(1), hint);
    QCOMPARE(s.SignCol(2)->warning(), QString()); // 60 cuts nothing
    QCOMPARE(s.columns().ColEnd(1), 42);
    QVERIFY(!s.columns().SettingsChanged());

    // Still offered while the ends move and keep cutting; gone where they cut nothing.
    s.HScrollCol(1)->setValue(43);
    settle();
    QVERIFY(s.SignCol(1)->warning().endsWith(hint));
    s.HScrollCol(1)->setValue(20);
    s.HScrollCol(2)->setValue(35);
    settle();
    QCOMPARE(s.SignCol(1)->warning(), QString());

    // An edit of the text drops it.
    s.HScrollCol(1)->setValue(42);
    settle();
    QVERIFY(s.SignCol(1)->warning().endsWith(hint));
    s.TextEdit()->appendPlainText(QStringLiteral("132.00 > 133.00 1"));
    settle();
    QVERIFY(s.SignCol(1)->warning().startsWith(QStringLiteral("End Column 1 at 42 cuts")));
    QVERIFY(!s.SignCol(1)->warning().contains(hint));
}

QTEST_MAIN(TestSuggestEnds)
#include "tst_suggest_ends.moc"
