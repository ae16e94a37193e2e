// The real message boxes in a real X server: a Yes/No question is answered by Yes or No only,
// and a box is wide enough for its title.
#include "common/appinfo.h"
#include "platform/services.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Runs `step` on the message box once it is shown, while message() waits in its exec().
void whenShown(std::function<void(QMessageBox &)> step)
{
    QTimer::singleShot(0, [step] {
        QMessageBox *box = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())), 5000);
        QVERIFY(QTest::qWaitForWindowExposed(box));
        step(*box);
    });
}

} // namespace

class TestMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void escapeLeavesTheQuestionOpen_data();
    void escapeLeavesTheQuestionOpen();
    void escapeClosesAMessage();
    void titleShownWhole();
};

void TestMessageBox::escapeLeavesTheQuestionOpen_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("pressed");
    QTest::addColumn<MessageAnswer>("answer");
    QTest::newRow("then Yes") << QMessageBox::Yes << MessageAnswer::Yes;
    QTest::newRow("then No") << QMessageBox::No << MessageAnswer::No;
}

void TestMessageBox::escapeLeavesTheQuestionOpen()
{
    // The shut-down question: Escape and a close request do nothing; Yes or No answers it.
    QFETCH(QMessageBox::StandardButton, pressed);
    QFETCH(MessageAnswer, answer);
    bool stayedOpen = false;
    whenShown([&](QMessageBox &box) {
        QTest::keyClick(&box, Qt::Key_Escape);
        QTest::qWait(50);
        box.close();
        QTest::qWait(50);
        stayedOpen = box.isVisible();
        box.button(pressed)->click();
    });
    DesktopServices services;
    QCOMPARE(services.message(nullptr, QStringLiteral(" The Settings are changed !! SAVE ?"), MessageButtons::YesNo),
             answer);
    QVERIFY(stayedOpen);
}

void TestMessageBox::escapeClosesAMessage()
{
    // A message with OK alone is still dismissed by Escape.
    bool closed = false;
    whenShown([&](QMessageBox &box) {
        QTest::keyClick(&box, Qt::Key_Escape);
        closed = !box.isVisible();
        if (!closed)
            box.button(QMessageBox::Ok)->click();
    });
    DesktopServices services;
    QCOMPARE(services.message(nullptr, QStringLiteral("No settings file !"), MessageButtons::Ok), MessageAnswer::Ok);
    QVERIFY(closed);
}

void TestMessageBox::titleShownWhole()
{
    // The first start's message is short; its box still leaves the title bar room for "Tarvel"
    // beside the window's buttons.
    int width = 0;
    int titleWidth = 0;
    whenShown([&](QMessageBox &box) {
        QCOMPARE(box.windowTitle(), QLatin1String(AppInfo::Title));
        width = box.width();
        QFont bold = box.font();
        bold.setBold(true);
        titleWidth = QFontMetrics(bold).horizontalAdvance(box.windowTitle());
        box.button(QMessageBox::Ok)->click();
    });
    DesktopServices services;
    services.message(nullptr, QStringLiteral("No settings file !"), MessageButtons::Ok);
    QVERIFY2(width >= titleWidth + 200, qPrintable(QStringLiteral("%1 for a title of %2").arg(width).arg(titleWidth)));
}

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox_x11.moc"
