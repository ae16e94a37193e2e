// In a real X server, with a second program that takes the focus: coming back from it to the
// window that was active is no new activation, coming back to another of our windows is.
#include "platform/windowlist.h"
#include "support/activation.h"

#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace {

constexpr auto OtherProgramVariable = "TARVEL_OTHER_PROGRAM";
constexpr char FocusTaken[] = "other program has the focus";

// This test program started once more as the other program: it takes the focus, says so, and
// ends when its standard input closes.
class OtherProgram
{
public:
    OtherProgram()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(OtherProgramVariable), QStringLiteral("1"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("otherProgram")});
    }

    ~OtherProgram()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
    }

    bool takesFocus()
    {
        while (!m_output.contains(FocusTaken)) {
            if (!m_process.waitForReadyRead(10000))
                return false;
            m_output += m_process.readAll();
        }
        return true;
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

} // namespace

class TestWindowListX11 : public QObject
{
    Q_OBJECT

private slots:
    void comingBackFromAnotherProgram();
    void otherProgram();
};

void TestWindowListX11::comingBackFromAnotherProgram()
{
    WindowList list;
    QWidget first;
    QWidget second;
    for (QWidget *window : {&first, &second}) {
        window->resize(200, 100);
        list.add(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    QSignalSpy activated(&list, &WindowList::activated);
    QVERIFY(activate(&first));
    QVERIFY(activate(&second));
    QCOMPARE(activated.count(), 2);

    {
        OtherProgram other;
        QVERIFY(other.takesFocus());
        QTRY_VERIFY_WITH_TIMEOUT(!QGuiApplication::focusWindow(), 10000);
        QVERIFY(activate(&second));
        QCOMPARE(activated.count(), 2);
    }

    // Away to the other program again, then back to the other window of ours: an activation.
    OtherProgram other;
    QVERIFY(other.takesFocus());
    QTRY_VERIFY_WITH_TIMEOUT(!QGuiApplication::focusWindow(), 10000);
    QVERIFY(activate(&first));
    QCOMPARE(activated.count(), 3);
    QCOMPARE(activated.last().constFirst().value<QWidget *>(), &first);
}

void TestWindowListX11::otherProgram()
{
    if (!qEnvironmentVariableIsSet(OtherProgramVariable))
        QSKIP("runs as the other program of comingBackFromAnotherProgram");
    QWidget window;
    window.setWindowTitle(QStringLiteral("another program"));
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(activate(&window));
    QFile out;
    QVERIFY(out.open(stdout, QIODevice::WriteOnly));
    out.write(FocusTaken);
    out.write("\n");
    out.flush();
    // Until the test closes our standard input.
    QFile in;
    QVERIFY(in.open(stdin, QIODevice::ReadOnly));
    in.readAll();
}

QTEST_MAIN(TestWindowListX11)
#include "tst_windowlist_x11.moc"
