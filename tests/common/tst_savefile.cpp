// A file is written whole or not at all: every failure, at the open, in any write or at the
// commit, leaves what was there before and no temporary file.
#include "common/savefile.h"
#include "support/failingsavefile.h"
#include "support/testfiles.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray Previous = "the file as it was\r\n";
const QByteArray Next = "a new file, longer than the one before it\r\n";

} // namespace

class TestSaveFile : public QObject
{
    Q_OBJECT

private slots:
    void writesWhole();
    void failedWriteKeepsThePreviousFile();
    void failedCommit();
    void folderMissing();
    void preparedButNotCommitted();
};

void TestSaveFile::writesWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    QVERIFY(SaveFile::write(path, Next));
    QCOMPARE(TestFiles::read(path), Next);
    QVERIFY(SaveFile::write(path, Previous));
    QCOMPARE(TestFiles::read(path), Previous);
    QVERIFY(SaveFile::write(path, QByteArrayView()));
    QCOMPARE(QFileInfo(path).size(), 0);
    QCOMPARE(TestFiles::entries(dir.path()), QStringList{"out.txt"});
}

void TestSaveFile::failedWriteKeepsThePreviousFile()
{
    // Writes that stop after any number of bytes, with an error or short.
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    QVERIFY(TestFiles::write(path, Previous));
    for (qint64 failAfter = 0; failAfter < Next.size(); ++failAfter) {
        FailingSaveFile file(path, failAfter);
        QVERIFY(!SaveFile::write(file, Next));
        QVERIFY(!file.isOpen());
        QCOMPARE(TestFiles::read(path), Previous);
        QCOMPARE(TestFiles::entries(dir.path()), QStringList{"out.txt"});
    }
}

void TestSaveFile::failedCommit()
{
    // Every byte is written, then the file cannot be put in its place.
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    CommitFailingSaveFile file(path);
    QVERIFY(!SaveFile::write(file, Next));
    QVERIFY(QFileInfo(path).isDir());
    QCOMPARE(TestFiles::entries(dir.path()), QStringList{"out.txt"});
}

void TestSaveFile::folderMissing()
{
    QTemporaryDir dir;
    QVERIFY(!SaveFile::write(dir.filePath("missing/out.txt"), Next));
    QVERIFY(TestFiles::entries(dir.path()).isEmpty());
}

void TestSaveFile::preparedButNotCommitted()
{
    // Files saved together are all written before any is committed: one dropped then leaves
    // what was there, and nothing beside it.
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    QVERIFY(TestFiles::write(path, Previous));
    {
        QSaveFile file(path);
        QVERIFY(SaveFile::prepare(file, Next));
        QCOMPARE(TestFiles::read(path), Previous);
    }
    QCOMPARE(TestFiles::read(path), Previous);
    QCOMPARE(TestFiles::entries(dir.path()), QStringList{"out.txt"});

    QSaveFile file(path);
    QVERIFY(SaveFile::prepare(file, Next));
    QVERIFY(file.commit());
    QCOMPARE(TestFiles::read(path), Next);
}

QTEST_GUILESS_MAIN(TestSaveFile)
#include "tst_savefile.moc"
