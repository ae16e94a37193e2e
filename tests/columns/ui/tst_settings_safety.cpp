// "settings.ini" is never lost or left half-written: a save that stops at any byte, or before
// it is committed, leaves the previous file whole (or no file, where there was none) and no
// stray temporary file; a reader never sees a half-written file. A settings file that cannot be
// read gives the load error, and one reached through a link loads like the file it points to.
#include "columns/columnsettings.h"
#include "columns/ui/columnends.h"
#include "platform/controls.h"
#include "support/columnsfixture.h"
#include "support/failingsavefile.h"
#include "support/scriptedservices.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

bool runningAsRoot()
{
#ifdef Q_OS_UNIX
    return geteuid() == 0;
#else
    return false;
#endif
}

// Links here are symbolic links; elsewhere QFile::link makes shortcut files, which are files.
#ifdef Q_OS_UNIX
#define REQUIRE_SYMLINKS()
#else
#define REQUIRE_SYMLINKS() QSKIP("QFile::link makes shortcut files on this system")
#endif

const QString LoadError = QStringLiteral("There is an error in the ...\\settings.ini file ");
const QString NoFile = QStringLiteral("No settings file !");
const QString SaveError = QStringLiteral("There is an error saving the file !");

} // namespace

class TestSettingsSafety : public QObject
{
    Q_OBJECT

private slots:
    void interruptedWrite_data();
    void interruptedWrite();
    void saveStoppedBeforeCommit();
    void failedCommit();
    void unreadable_data();
    void unreadable();
    void linkToAGoodFile();
    void danglingLink();
    void saveOverAFolderNamedSettings();
};

void TestSettingsSafety::interruptedWrite_data()
{
    QTest::addColumn<QByteArray>("previous"); // null: no file before the save

    QTest::newRow("over a file for 40 and 60") << ColumnSettings::format(40, 60);
    QTest::newRow("over a file of another length") << QByteArray("\"[ TextCol_1 ]\"\r\n5\r\nnoise");
    QTest::newRow("no file before") << QByteArray();
}

void TestSettingsSafety::interruptedWrite()
{
    // Writes that fail after every byte count: the folder holds exactly what it held before.
    QFETCH(QByteArray, previous);

    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    if (!previous.isNull())
        QVERIFY(TestFiles::write(path, previous));
    const QStringList before = TestFiles::entries(dir.path());
    const QByteArray next = ColumnSettings::format(7, 80);
    for (qint64 failAfter = 0; failAfter < next.size(); ++failAfter) {
        FailingSaveFile file(path, failAfter);
        QVERIFY(!ColumnSettings::write(file, 7, 80));
        QCOMPARE(TestFiles::entries(dir.path()), before);
        if (previous.isNull())
            QVERIFY(!QFileInfo::exists(path));
        else
            QCOMPARE(TestFiles::read(path), previous);
    }
    FailingSaveFile enough(path, next.size());
    QVERIFY(ColumnSettings::write(enough, 7, 80));
    QCOMPARE(TestFiles::read(path), next);
    QCOMPARE(TestFiles::entries(dir.path()), QStringList{"settings.ini"});
}

void TestSettingsSafety::saveStoppedBeforeCommit()
{
    // The program stopped in the middle of a save: until the commit, a reader sees the previous
    // file whole, and a save that never commits leaves it whole and nothing else behind.
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    const QByteArray previous = ColumnSettings::format(40, 60);
    QVERIFY(TestFiles::write(path, previous));
    const QByteArray next = ColumnSettings::format(12, 34);
    for (qsizetype written = 0; written <= next.size(); ++written) {
        {
            QSaveFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(next.first(written)), written);
            QVERIFY(file.flush());
            QCOMPARE(TestFiles::read(path), previous);
        }
        QCOMPARE(TestFiles::read(path), previous);
        QCOMPARE(TestFiles::entries(dir.path()), QStringList{"settings.ini"});
    }
}

void TestSettingsSafety::failedCommit()
{
    // Every byte is written, but the file cannot be put in its place (a full disk or a failed
    // rename shows up only there): the save fails, so the user is told.
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    CommitFailingSaveFile file(path);
    QVERIFY(!ColumnSettings::write(file, 7, 80));
    QVERIFY(QFileInfo(path).isDir());
    QCOMPARE(TestFiles::entries(dir.path()), QStringList{"settings.ini"});
}

void TestSettingsSafety::unreadable_data()
{
    QTest::addColumn<QString>("kind");

    QTest::newRow("no read permission") << "mode 000";
    // Listed as an ordinary file and opened, but every read fails: unreadable even for root.
    QTest::newRow("link to a file whose reads fail") << "link to /proc/self/mem";
    // Listed too, and refused at once: the device never ends (start-up used to read it until the
    // memory ran out), the FIFO would keep start-up waiting for a writer.
    QTest::newRow("link to a device") << "link to /dev/zero";
    QTest::newRow("link to a FIFO") << "link to a FIFO";
    QTest::newRow("one byte more than is read") << "4097 bytes";
}

void TestSettingsSafety::unreadable()
{
    // The file is listed, so it is not missing; failing to read it is a load error, and nothing
    // is applied.
    QFETCH(QString, kind);

    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString path = dir.filePath("settings.ini");
    if (kind == QLatin1String("mode 000")) {
        if (runningAsRoot())
            QSKIP("running as root: file permissions do not stop root from reading");
        QVERIFY(TestFiles::write(path, ColumnSettings::format(25, 50)));
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
    } else if (kind == QLatin1String("4097 bytes")) {
        const QByteArray keys = ColumnSettings::format(25, 50) + ' ';
        QVERIFY(TestFiles::write(path, keys.leftJustified(ColumnSettings::MaxFileBytes + 1, ' ')));
    } else if (kind == QLatin1String("link to a FIFO")) {
#ifdef Q_OS_UNIX
        const QString fifo = elsewhere.filePath("fifo");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(QFile::link(fifo, path));
#else
        QSKIP("no FIFOs on this system");
#endif
    } else {
        REQUIRE_SYMLINKS();
        const QString target = kind.mid(QStringLiteral("link to ").size());
        if (!QFileInfo::exists(target))
            QSKIP("no such file here");
        QVERIFY(QFile::link(target, path));
    }
    QVERIFY(ColumnSettings::exists(dir.path()));

    Columns c(dir.path());
    c.ends->LoadColumnSettings();
    QCOMPARE(c.services.texts(), QStringList{LoadError});
    for (int i : {1, 2}) {
        QCOMPARE(c.ends->ColEnd(i), 0);
        QCOMPARE(c.bars[i - 1]->value(), 1);
        QVERIFY(c.boxes[i - 1]->text().isEmpty());
    }
    QVERIFY(!c.ends->SettingsChanged());
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void TestSettingsSafety::linkToAGoodFile()
{
    // A link to a good file loads like the file; saving goes through the link to that file.
    REQUIRE_SYMLINKS();
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("kept-settings.ini");
    QVERIFY(TestFiles::write(target, ColumnSettings::format(25, 50)));
    const QString path = dir.filePath("settings.ini");
    QVERIFY(QFile::link(target, path));

    Columns c(dir.path());
    c.ends->LoadColumnSettings();
    QVERIFY(c.services.messages.isEmpty());
    QCOMPARE(c.ends->ColEnd(1), 25);
    QCOMPARE(c.ends->ColEnd(2), 50);
    QCOMPARE(c.boxes[0]->text(), QStringLiteral("25"));
    QCOMPARE(c.boxes[1]->text(), QStringLiteral("50"));
    QVERIFY(!c.ends->SettingsChanged());

    c.bars[0]->setValue(30);
    c.ends->SaveColumnSettings();
    QVERIFY(c.services.messages.isEmpty());
    QVERIFY(QFileInfo(path).isSymLink());
    QCOMPARE(TestFiles::read(target), ColumnSettings::format(30, 50));
}

void TestSettingsSafety::danglingLink()
{
    // A link whose file is gone lists no ordinary file: it counts as missing, like no file at
    // all, and the defaults apply. Saving then creates the file the link points to.
    REQUIRE_SYMLINKS();
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("gone.ini");
    const QString path = dir.filePath("settings.ini");
    QVERIFY(QFile::link(target, path));
    QVERIFY(!ColumnSettings::exists(dir.path()));

    Columns c(dir.path());
    c.ends->LoadColumnSettings();
    QCOMPARE(c.services.texts(), QStringList{NoFile});
    QCOMPARE(c.ends->ColEnd(1), 40);
    QCOMPARE(c.ends->ColEnd(2), 60);
    QVERIFY(c.ends->SettingsChanged());

    c.ends->SaveColumnSettings();
    QCOMPARE(c.services.texts(), QStringList{NoFile});
    QVERIFY(QFileInfo(path).isSymLink());
    QCOMPARE(TestFiles::read(target), ColumnSettings::format(40, 60));
}

void TestSettingsSafety::saveOverAFolderNamedSettings()
{
    // A folder in the file's place is not replaced: the save fails with its message and the
    // folder keeps what it holds.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("settings.ini/inside"));
    Columns c(dir.path());
    c.ends->LoadColumnSettings(); // missing: the defaults
    c.ends->SaveColumnSettings();
    QCOMPARE(c.services.texts(), (QStringList{NoFile, SaveError}));
    QVERIFY(QFileInfo(dir.filePath("settings.ini/inside")).isDir());
    QCOMPARE(TestFiles::entries(dir.path()), QStringList{"settings.ini"});
    QCOMPARE(c.ends->ColEnd(1), 40);
    QVERIFY(c.ends->SettingsChanged());
}

QTEST_MAIN(TestSettingsSafety)
#include "tst_settings_safety.moc"
