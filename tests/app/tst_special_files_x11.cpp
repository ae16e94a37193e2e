// In a real window: a report that is no regular file, a FIFO without a writer or a device, is
// refused at once with the open error, whether it was chosen in the File Open dialog, dropped on
// the window or named on the command line. Opening such a file used to wait for a writer that
// never came, with the window frozen.
#include "report/ui/reportactions.h"
#include "support/startedprogram.h"

#include <QElapsedTimer>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Should the window wait in open() for a writer after all, this one comes after a few seconds,
// so that the test fails instead of hanging.
class LateWriter
{
public:
    explicit LateWriter(const QString &fifo)
        : m_thread([this, path = QFile::encodeName(fifo)] {
            std::unique_lock lock(m_mutex);
            if (m_done.wait_for(lock, std::chrono::seconds(3), [this] { return m_finished; }))
                return;
            const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        })
    {
    }

    ~LateWriter()
    {
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_one();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

} // namespace

class TestSpecialFiles : public QObject
{
    Q_OBJECT

private slots:
    void refusedAtOnce_data();
    void refusedAtOnce();
};

void TestSpecialFiles::refusedAtOnce_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("kind");

    for (const char *way : {"dialog", "drop", "command line"}) {
        for (const char *kind : {"FIFO", "device"})
            QTest::addRow("%s, %s", kind, way) << way << kind;
    }
}

void TestSpecialFiles::refusedAtOnce()
{
    QFETCH(QString, way);
    QFETCH(QString, kind);

    StartedProgram s;
    QString path = QStringLiteral("/dev/zero");
    if (kind == "FIFO") {
        path = s.dir.filePath("report.txt");
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    const LateWriter writer(path);
    QVERIFY(s.shown());
    s.TextEdit()->setText(QStringLiteral("1 > 2\r\n"));
    const QString title = s.window->windowTitle();

    QElapsedTimer timer;
    timer.start();
    if (way == "dialog") {
        s.services.chooseFile(path);
        QTest::mouseClick(s.ComOpen(), Qt::LeftButton);
    } else if (way == "drop") {
        QVERIFY(dragAndDrop(s.window.get(), files({QUrl::fromLocalFile(path)}).get()));
    } else {
        QVERIFY(!s.window->openReport(path));
    }
    QTRY_COMPARE_WITH_TIMEOUT(s.services.texts(), QStringList{QLatin1String(OpenErrorMessage)}, 1000);
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QStringLiteral("the message came after %1 ms").arg(timer.elapsed())));
    QCOMPARE(s.TextEdit()->text(), QString());
    QCOMPARE(s.window->windowTitle(), title);
    QCOMPARE(s.window->cursor().shape(), Qt::ArrowCursor);
}

QTEST_MAIN(TestSpecialFiles)
#include "tst_special_files_x11.moc"
