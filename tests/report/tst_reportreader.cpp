#include "common/itemreader.h"
#include "report/intervals.h"
#include "report/reportreader.h"
#include "support/failingreaddevice.h"
#include "support/testfiles.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The report text by the plain rule: every item of the file in turn, counted, and kept when it
// holds ">".
ReportRead naiveRead(const QByteArray &bytes)
{
    ReportRead read;
    read.ok = true;
    ItemReader reader(bytes);
    while (!reader.atEnd()) {
        const std::optional<QByteArrayView> item = reader.readRawItem();
        if (!item)
            break;
        ++read.itemsRead;
        if (item->contains('>')) {
            read.text += decodeItem(*item) + QStringLiteral("\r\n");
            ++read.itemsKept;
        }
    }
    return read;
}

// A device that hands out its bytes in the pieces given, one piece a read, then its end: a read
// may end anywhere, between a CR and its LF too.
class PiecewiseDevice : public QIODevice
{
public:
    explicit PiecewiseDevice(const QList<QByteArray> &pieces)
        : m_pieces(pieces)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_pieces.isEmpty())
            return 0;
        QByteArray &piece = m_pieces.first();
        const qint64 n = std::min<qint64>(maxSize, piece.size());
        std::memcpy(data, piece.constData(), size_t(n));
        piece.remove(0, n);
        if (piece.isEmpty())
            m_pieces.removeFirst();
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QList<QByteArray> m_pieces;
};

// A report file that another program cuts short to `cutAt` bytes just after its first read.
class FileCutShort : public QFile
{
public:
    FileCutShort(const QString &path, qint64 cutAt)
        : QFile(path)
        , m_cutAt(cutAt)
    {
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 got = QFile::readData(data, maxSize);
        if (!m_cut)
            m_cut = QFile::resize(fileName(), m_cutAt);
        return got;
    }

private:
    qint64 m_cutAt;
    bool m_cut = false;
};

} // namespace

// Loading a report's bytes into the report text: the items that hold ">", each with CR LF.
class TestReportReader : public QObject
{
    Q_OBJECT

private slots:
    void reportText_data();
    void reportText();
    void itemLengthLimit_data();
    void itemLengthLimit();
    void lineEndsOfAnyKind();
    void fastScanEqualsItemByItem_data();
    void fastScanEqualsItemByItem();
    void fastScanEqualsItemByItemOnRandomBytes();
    void itemCounts_data();
    void itemCounts();
    void countsAcrossReads();
    void device();
    void fileCutShortWhileRead();
    void failedRead_data();
    void failedRead();
    void files_data();
    void files();
    void examples_data();
    void examples();
};

void TestReportReader::reportText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty file") << QByteArray() << QString();
    QTest::newRow("report without >") << QByteArray("Page 1\r\nDepth from - to   Cut m3\r\n\r\n") << QString();
    QTest::newRow("one line") << QByteArray("1.00 > 2.00     4.5\r\n") << QStringLiteral("1.00 > 2.00     4.5\r\n");
    QTest::newRow("two items with > on one line")
        << QByteArray("1 > 2   3.5,   4 > 5  6\r\n") << QStringLiteral("1 > 2   3.5\r\n4 > 5  6\r\n");
    QTest::newRow("only the second item holds >")
        << QByteArray("Page 1, 1 > 2   3.5\r\n") << QStringLiteral("1 > 2   3.5\r\n");
    QTest::newRow("leading blanks and tabs dropped, trailing ones too")
        << QByteArray("  \t 1.00 > 2.00   5.0 \t \r\n") << QStringLiteral("1.00 > 2.00   5.0\r\n");
    QTest::newRow("quoted item without its quotes")
        << QByteArray("\"1 > 2, 5.0 \"\r\n") << QStringLiteral("1 > 2, 5.0 \r\n");
    QTest::newRow("text after the closing quote dropped")
        << QByteArray("\"a>b\" junk>, c>\r\n") << QStringLiteral("a>b\r\nc>\r\n");
    QTest::newRow("unclosed quote ends at its line end")
        << QByteArray("\"1 > 2, x\r\n3 > 4\r\n") << QStringLiteral("1 > 2, x\r\n3 > 4\r\n");
    QTest::newRow("last line without line end") << QByteArray("a\r\n1 > 2") << QStringLiteral("1 > 2\r\n");
    QTest::newRow("blank lines give nothing")
        << QByteArray("\r\n\r\n1>2\r\n\r\n\n\r") << QStringLiteral("1>2\r\n");
    QTest::newRow("> alone") << QByteArray(">") << QStringLiteral(">\r\n");
    QTest::newRow("NUL byte is an ordinary character")
        << QByteArray("1\0 > 2\r\n\0\r\n", 11) << QString::fromLatin1("1\0 > 2\r\n", 8);
    QTest::newRow("invalid byte becomes U+FFFD")
        << QByteArray("1 > 2 \xff\xfe\r\nx\xc3\r\n>\xc3") << QStringLiteral("1 > 2 \uFFFD\uFFFD\r\n>\uFFFD\r\n");
    QTest::newRow("UTF-8 text decoded") << QByteArray("Tiefe 1 > 2 \xc3\xa4\r\n") << QStringLiteral("Tiefe 1 > 2 \u00e4\r\n");

    const QByteArray longLine(1 << 20, 'x');
    QTest::newRow("long line without >") << longLine + "\r\n1>2" << QStringLiteral("1>2\r\n");
}

void TestReportReader::reportText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);

    const ReportRead read = readReportBytes(bytes);
    QVERIFY(read.ok);
    QCOMPARE(read.text, expected);
}

// A kept item longer than 1 MiB fails the read, keeping the items before it; the limit counts
// the item's own bytes, without its quotes or the blanks around it.
void TestReportReader::itemLengthLimit_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("expected");

    const QByteArray mebibyte = QByteArray((1 << 20) - 1, 'x') + '>';
    const QByteArray beyond = mebibyte + 'y';
    QTest::newRow("kept item of 1,048,576 bytes") << mebibyte + "\r\n" << true << QString::fromLatin1(mebibyte + "\r\n");
    QTest::newRow("kept item one byte longer") << beyond + "\r\n" << false << QString();
    QTest::newRow("blanks around it and its quotes do not count")
        << "  \t\"" + mebibyte + "\"  \r\n" << true << QString::fromLatin1(mebibyte + "\r\n");
    QTest::newRow("items before it kept, items after it not")
        << "1 > 2\r\na > b, " + beyond + ", c > d\r\n3 > 4\r\n" << false << QStringLiteral("1 > 2\r\na > b\r\n");
    QTest::newRow("at the end of a file without line end") << "1 > 2\r\n" + beyond << false << QStringLiteral("1 > 2\r\n");
    QTest::newRow("a long item without > is dropped, not refused")
        << QByteArray(3 << 20, 'x') + "\r\n1 > 2\r\n" << true << QStringLiteral("1 > 2\r\n");
    QTest::newRow("a long line of short items") << QByteArray("1>2,").repeated(300'000) << true
                                                << QStringLiteral("1>2\r\n").repeated(300'000);
}

void TestReportReader::itemLengthLimit()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    QFETCH(QString, expected);

    // Scanned at once, and read in chunks, the long line waiting for its end across several.
    QBuffer buffer;
    buffer.setData(bytes);
    for (const ReportRead &read : {readReportBytes(bytes), readReport(buffer)}) {
        QCOMPARE(read.ok, ok);
        QCOMPARE(read.text, expected);
    }
}

void TestReportReader::lineEndsOfAnyKind()
{
    const QByteArray report = "Page 1\r\n"
                              "  0.00 > 1.50     12.4\r\n"
                              "\r\n"
                              "1.50 > 3.00, 3.00 > 4.00   6.1\r\n"
                              "End\r\n";
    const QString expected = readReportBytes(report).text;
    QCOMPARE(expected, QStringLiteral("0.00 > 1.50     12.4\r\n1.50 > 3.00\r\n3.00 > 4.00   6.1\r\n"));
    QByteArray lf = report;
    lf.replace("\r\n", "\n");
    QByteArray cr = report;
    cr.replace("\r\n", "\r");
    QCOMPARE(readReportBytes(lf).text, expected);
    QCOMPARE(readReportBytes(cr).text, expected);
}

// The scan that jumps from ">" to ">" must keep exactly what reading every item would keep.
void TestReportReader::fastScanEqualsItemByItem_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("> right after CR LF") << QByteArray("a\r\n>b\r\n");
    QTest::newRow("> right before CR") << QByteArray("a>\rb");
    QTest::newRow("> between CR and LF") << QByteArray("a\r>\nb");
    QTest::newRow("CR CR LF LF") << QByteArray("x>\r\r\n\n>y");
    QTest::newRow("quote on the line before") << QByteArray("\"a\r\n>\"");
    QTest::newRow("quote closed after >") << QByteArray("\"a>\" b>, c\n>");
    QTest::newRow("comma inside quotes") << QByteArray(" \"a,>\",>,\",\"\r\n");
    QTest::newRow("blanks then > at the start") << QByteArray(" \t>\t \r\n\t>");
    QTest::newRow("several > on one line") << QByteArray(">>,>\">\",>>>\r\n");
    QTest::newRow("> at the very end after line end") << QByteArray("\n\n\r>");
    QTest::newRow("NUL and 0xff") << QByteArray("\0>\xff,\xff>\0\r\n", 9);
    QTest::newRow("quoted commas on lines without >")
        << QByteArray("\"a, b\", c\r\n \"x,\" y, z\r\n1 > 2\r\n\"unclosed, q\r\nlast,") ;
    QTest::newRow("a quote inside an unquoted item") << QByteArray("a\"b, c\"d\r\n>\r\ne\"f,");
    QTest::newRow("lines without > longer than a block")
        << QByteArray("a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r\r\ns,t\r\r\n\n,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,\r\n>");
}

void TestReportReader::fastScanEqualsItemByItem()
{
    QFETCH(QByteArray, bytes);

    const ReportRead fast = readReportBytes(bytes);
    const ReportRead naive = naiveRead(bytes);
    QCOMPARE(fast.text, naive.text);
    QCOMPARE(fast.itemsRead, naive.itemsRead);
    QCOMPARE(fast.itemsKept, naive.itemsKept);
}

void TestReportReader::fastScanEqualsItemByItemOnRandomBytes()
{
    static const char alphabet[] = {'a', ' ', '\t', ',', '"', '>', '\r', '\n', '\0', '\xff'};
    QRandomGenerator random(20240314);
    for (int round = 0; round < 5000; ++round) {
        QByteArray bytes(random.bounded(0, 48), Qt::Uninitialized);
        for (char &c : bytes)
            c = alphabet[random.bounded(int(sizeof alphabet))];
        const ReportRead fast = readReportBytes(bytes);
        const ReportRead naive = naiveRead(bytes);
        QVERIFY2(fast.text == naive.text && fast.itemsRead == naive.itemsRead && fast.itemsKept == naive.itemsKept,
                 qPrintable(QStringLiteral("bytes %1").arg(QString::fromLatin1(bytes.toHex(' ')))));
    }
}

// The items counted as the item reader defines them, on the lines that are kept and on those that
// are not.
void TestReportReader::itemCounts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("read");
    QTest::addColumn<int>("kept");

    QTest::newRow("empty file") << QByteArray() << 0 << 0;
    QTest::newRow("one line, one item") << QByteArray("1 > 2\r\n") << 1 << 1;
    QTest::newRow("a blank line is one empty item") << QByteArray("\r\n") << 1 << 0;
    QTest::newRow("commas on a line without >") << QByteArray("Printed: 14.03.2024, 09:42\r\n1 > 2\r\n") << 3 << 1;
    QTest::newRow("a comma before the line end gives an empty item") << QByteArray("a,\r\n") << 2 << 0;
    QTest::newRow("a last comma at the end of the file gives none") << QByteArray("a,b,") << 2 << 0;
    QTest::newRow("a blank after the last comma is an item") << QByteArray("a, ") << 2 << 0;
    QTest::newRow("a quoted comma is part of its item") << QByteArray("\"a, b\", c\r\n") << 2 << 0;
    QTest::newRow("after a closing quote up to the comma is dropped") << QByteArray("\"a\" x\"y, c\r\n") << 2 << 0;
    QTest::newRow("lone CR and LF end lines") << QByteArray("a\rb\nc\r\n\n") << 4 << 0;
    QTest::newRow("the examples' paged layout")
        << TestFiles::read(TestFiles::example("paged-report.txt")) << 40 << 20;
    QTest::newRow("cut-fill.txt") << TestFiles::read(TestFiles::example("cut-fill.txt")) << 22 << 22;
}

void TestReportReader::itemCounts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, read);
    QFETCH(int, kept);

    // Scanned at once, and read in chunks.
    QBuffer buffer;
    buffer.setData(bytes);
    for (const ReportRead &counted : {readReportBytes(bytes), readReport(buffer)}) {
        QCOMPARE(counted.itemsRead, read);
        QCOMPARE(counted.itemsKept, kept);
    }
}

// A read may end between a CR and its LF: the pair still counts as one line end.
void TestReportReader::countsAcrossReads()
{
    const QByteArray bytes = "a,b\r\nc\r\n1 > 2\r\n\"q,\r\nd\r";
    const ReportRead whole = naiveRead(bytes);
    for (qsizetype cut = 1; cut < bytes.size(); ++cut) {
        PiecewiseDevice device({bytes.first(cut), bytes.sliced(cut)});
        const ReportRead read = readReport(device);
        QVERIFY(read.ok);
        QCOMPARE(read.text, whole.text);
        QCOMPARE(read.itemsRead, whole.itemsRead);
        QCOMPARE(read.itemsKept, whole.itemsKept);
    }
}

void TestReportReader::device()
{
    QByteArray report = "Page 1\r\n0.00 > 1.50   4.5\r\n1.50 > 2.00";
    QBuffer buffer(&report);
    const ReportRead read = readReport(buffer);
    QVERIFY(read.ok);
    QCOMPARE(read.text, QStringLiteral("0.00 > 1.50   4.5\r\n1.50 > 2.00\r\n"));

    // A device that holds much more than one chunk.
    QByteArray large = QByteArray("x\r\n").repeated(1'000'000) + "a > b";
    QBuffer largeBuffer(&large);
    QCOMPARE(readReport(largeBuffer).text, QStringLiteral("a > b\r\n"));

    QBuffer unreadable(&report);
    unreadable.open(QIODevice::WriteOnly);
    QVERIFY(!readReport(unreadable).ok);
}

// Another program cuts the file short while it is read: the read ends where the file now ends.
void TestReportReader::fileCutShortWhileRead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("report.txt");
    const QByteArray line = "1 > 2\r\n";
    QVERIFY(TestFiles::write(path, line.repeated(100'000))); // several chunks of reading
    FileCutShort file(path, 300'000);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    const ReportRead read = readReport(file);
    QVERIFY(read.ok);
    // The partial line the file now ends with, "1", holds no ">".
    QCOMPARE(read.text, QString::fromLatin1(line).repeated(300'000 / line.size()));
    QCOMPARE(QFileInfo(path).size(), 300'000);
}

// After a failed read the text holds the items read to their end before the failure.
void TestReportReader::failedRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("failAt");
    QTest::addColumn<QString>("expected");

    const QByteArray report = "1 > 2\r\n3 > 4, 5 > 6, 7 > 8\r\n9 > 10\r\n";
    QTest::newRow("at once") << report << 0 << QString();
    QTest::newRow("inside the first line") << report << 4 << QString();
    QTest::newRow("after the first line") << report << 7 << QStringLiteral("1 > 2\r\n");
    QTest::newRow("between CR and LF") << report << 6 << QStringLiteral("1 > 2\r\n");
    QTest::newRow("after a comma") << report << 13 << QStringLiteral("1 > 2\r\n3 > 4\r\n");
    QTest::newRow("inside the second item") << report << 17 << QStringLiteral("1 > 2\r\n3 > 4\r\n");
    QTest::newRow("before the last line end") << report << 34 << QStringLiteral("1 > 2\r\n3 > 4\r\n5 > 6\r\n7 > 8\r\n");
    QTest::newRow("cut off inside quotes after a comma") << QByteArray("\"a > b,") << 7 << QString();
    QTest::newRow("quoted item ended by its comma")
        << QByteArray("\"a > b\" x, c > d") << 11 << QStringLiteral("a > b\r\n");
}

void TestReportReader::failedRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, failAt);
    QFETCH(QString, expected);

    FailingReadDevice device(bytes, failAt);
    const ReportRead read = readReport(device);
    QVERIFY(!read.ok);
    QCOMPARE(read.text, expected);
}

void TestReportReader::files_data()
{
    QTest::addColumn<QString>("name"); // inside a fresh folder; empty: the folder itself
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("expected");

    QTest::newRow("report") << "report.txt" << QByteArray("x\r\n1 > 2\n3 > 4") << true << "1 > 2\r\n3 > 4\r\n";
    QTest::newRow("empty file") << "empty.txt" << QByteArray() << true << QString();
    QTest::newRow("missing file") << "missing.txt" << QByteArray() << false << QString();
    QTest::newRow("folder") << "" << QByteArray() << false << QString();
}

void TestReportReader::files()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = name.isEmpty() ? dir.path() : dir.filePath(name);
    if (ok)
        QVERIFY(TestFiles::write(path, bytes));

    const ReportRead read = readReportFile(path);
    QCOMPARE(read.ok, ok);
    QCOMPARE(read.text, expected);
}

void TestReportReader::examples_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("colEnd1");
    QTest::addColumn<int>("colEnd2");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("cuts");
    QTest::addColumn<int>("fills");

    QTest::newRow("cut-fill, 20 and 35") << "cut-fill.txt" << 20 << 35 << 22 << 15 << 10;
    QTest::newRow("cut-fill, 24 and 40") << "cut-fill.txt" << 24 << 40 << 22 << 15 << 10;
    QTest::newRow("paged report, 24 and 40") << "paged-report.txt" << 24 << 40 << 20 << 13 << 9;
    QTest::newRow("paged report, 20 and 35") << "paged-report.txt" << 20 << 35 << 20 << 13 << 9;
}

// The examples load, and their column ends divide every line into a depth interval that
// follows on from the one before, with its volumes in the right fields.
void TestReportReader::examples()
{
    QFETCH(QString, name);
    QFETCH(int, colEnd1);
    QFETCH(int, colEnd2);
    QFETCH(int, lines);
    QFETCH(int, cuts);
    QFETCH(int, fills);

    const ReportRead read = readReportFile(TestFiles::example(name));
    QVERIFY(read.ok);
    QCOMPARE(read.text.count(QStringLiteral("\r\n")), lines);

    const auto divided = divideReport(read.text, colEnd1, colEnd2);
    QVERIFY(std::holds_alternative<Division>(divided));
    const Intervals &intervals = std::get<Division>(divided).intervals;
    QCOMPARE(intervals.size(), lines + 2);
    int cutCount = 0;
    int fillCount = 0;
    for (qsizetype k = 1; k <= lines; ++k) {
        const IntervalRecord &r = intervals[k];
        bool depthsAreNumbers = false;
        r.InitialDepth.toDouble(&depthsAreNumbers);
        QVERIFY2(depthsAreNumbers, qPrintable(r.InitialDepth));
        r.EndDepth.toDouble(&depthsAreNumbers);
        QVERIFY2(depthsAreNumbers, qPrintable(r.EndDepth));
        QCOMPARE(intervals[k + 1].InitialDepth, r.EndDepth);
        for (const QString &volume : {r.CutVolume, r.FillVolume}) {
            bool isNumber = false;
            volume.toDouble(&isNumber);
            QVERIFY2(volume.isEmpty() || isNumber, qPrintable(volume));
        }
        QVERIFY(!r.CutVolume.isEmpty() || !r.FillVolume.isEmpty());
        cutCount += !r.CutVolume.isEmpty();
        fillCount += !r.FillVolume.isEmpty();
    }
    QCOMPARE(cutCount, cuts);
    QCOMPARE(fillCount, fills);
}

QTEST_GUILESS_MAIN(TestReportReader)
#include "tst_reportreader.moc"
