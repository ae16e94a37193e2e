/*
 * Feeds byte samples to the report reader and compares the text, counts, encoding, split lines and
 * noted totals it returns with what the rows or a plain second reading expect. Many tests give the
 * same bytes both to readReportBytes(), which has them all at once, and to readReport(), which
 * gets them from a device in parts, because the two must agree wherever a read happens to end.
 * Small devices imitate sources that an ordinary file cannot: cut into chosen pieces, endless, or
 * shortened during the read. The memory test depends on running first, since the peak it measures
 * never falls again. The last test passes loaded text on to divideReport(), so the reader's output
 * is also checked as the input of the next step.
 */
#include "report/intervals.h"
#include "report/reportreader.h"
#include "report/statustexts.h"
#include "support/failingreaddevice.h"
#include "support/plainreport.h"
#include "support/testfiles.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <sys/stat.h>
#endif

namespace {

// The plain reading of the bytes in the fields of a read.
ReportRead naiveRead(const QByteArray &bytes)
{
    // This is the reference for the comparisons below: itemsKept is taken from the number of kept
    // items, and fields not set here, such as reason and printedTotals, keep their defaults, so
    // tests must not compare those with a real read.
    const PlainReport plain = plainReport(bytes);
    ReportRead read;
    read.ok = plain.ok;
    read.text = plain.text();
    read.itemsRead = plain.itemsRead;
    read.itemsKept = plain.kept.size();
    read.encoding = plain.encoding;
    read.splitLines = plain.splitLines;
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
        // Unbuffered keeps QIODevice from reading ahead into a buffer of its own, which would join
        // pieces and hide the cuts between them.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    // A sequential device has no size or position to offer, so the reader has to go on until a
    // read gives nothing, as with a pipe.
    bool isSequential() const override { return true; }

protected:
    // Hands out at most the rest of the first piece. With a piece of 5 bytes and a maxSize of 3,
    // one call gives 3 bytes and the next gives 2, and only then is the piece removed. An empty
    // piece in the list would return 0 and so look like the end of the data; callers pass pieces
    // of at least one byte.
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

// Bytes without end, as /dev/zero or `yes` give them: `pattern` over and over.
class EndlessDevice : public QIODevice
{
public:
    // The pattern must hold at least one byte, because readData() takes the position modulo its
    // size.
    explicit EndlessDevice(QByteArray pattern)
        : m_pattern(std::move(pattern))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }
    // Counts the bytes given so far. It keeps the pattern in step between reads, and the tests
    // read it to see how soon the reader stopped.
    qint64 handedOut = 0;

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // The pattern goes on where the last read left it. With a pattern of 18 bytes and 20 bytes
        // already handed out, the next read begins at pattern byte 2, so a line is whole even when
        // a read ends in its middle.
        for (qint64 k = 0; k < maxSize; ++k)
            data[k] = m_pattern[(handedOut + k) % m_pattern.size()];
        handedOut += maxSize;
        return maxSize;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_pattern;
};

// The largest resident size the process has had, in KiB.
long peakResidentKiB()
{
#ifdef Q_OS_UNIX
    // The value is a high-water mark for the whole process: freeing memory does not lower it, so a
    // difference of two readings shows only growth beyond the highest point reached before.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#else
    // Both readings are then 0 and so is their difference; on such a platform the count of bytes
    // handed out is the only bound that is measured.
    return 0;
#endif
}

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
        // The bytes are taken before the file shrinks, so the first read returns them in full and
        // the reader meets the new end only on a later read.
        const qint64 got = QFile::readData(data, maxSize);
        // The static resize works on the path, because this object has the file open for reading
        // only. m_cut is set when the resize succeeds, so the file is cut once; after a failure
        // the next read tries again.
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
    // First, while the process has not yet needed much memory of its own.
    void lineWithoutEndKeepsMemoryBounded();
    void reportText_data();
    void reportText();
    void indentation_data();
    void indentation();
    void encodings_data();
    void encodings();
    void splitLines_data();
    void splitLines();
    void itemLengthLimit_data();
    void itemLengthLimit();
    void keptLimit_data();
    void keptLimit();
    void endlessKeptLinesStop();
    void statusOfAReadStoppedByTheLimit();
    void lineEndsOfAnyKind();
    void fastScanEqualsItemByItem_data();
    void fastScanEqualsItemByItem();
    void fastScanEqualsItemByItemOnRandomBytes();
    void itemCounts_data();
    void itemCounts();
    void countsAcrossReads();
    void printedTotals_data();
    void printedTotals();
    void device();
    void fileCutShortWhileRead();
    void failedRead_data();
    void failedRead();
    void files_data();
    void files();
    void examples_data();
    void examples();
};

// A line without a line end, as /dev/zero gives one, no longer than the limits let an item be:
// the read stops there and its memory stays within a few MiB, where it used to grow until the
// program ran out of memory.
void TestReportReader::lineWithoutEndKeepsMemoryBounded()
{
    // The three bytes reach different limits. 'x' adds to the item's own length, while a blank
    // does not count there, so a stream of blanks can be stopped only by the limit on all the
    // bytes an item takes up. NUL is an ordinary character to the reader.
    for (const char byte : {'\0', 'x', ' '}) {
        const long before = peakResidentKiB();
        EndlessDevice endless(QByteArray(1, byte));
        const ReportRead read = readReport(endless);
        QVERIFY(!read.ok);
        QCOMPARE(read.itemsKept, 0);
        // The reader works in chunks and may take some bytes beyond the limit before it notices;
        // the factor 4 leaves room for that, yet still fails if the reader goes on collecting.
        QVERIFY2(endless.handedOut < 4 * MaxItemSpan, qPrintable(QString::number(endless.handedOut)));
        const long grown = peakResidentKiB() - before;
        // The peak is in KiB, so 16 * 1024 allows a growth of 16 MiB.
        QVERIFY2(grown < 16 * 1024, qPrintable(QStringLiteral("the read took %1 KiB more").arg(grown)));
    }
}

void TestReportReader::reportText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty file") << QByteArray() << QString();
    QTest::newRow("report without >") << QByteArray("Page 1\r\nDepth from - to   Cut m3\r\n\r\n") << QString();
    QTest::newRow("one line") << QByteArray("1.00 > 2.00     4.5\r\n") << QStringLiteral("1.00 > 2.00     4.5\r\n");
    // The comma after "3.5" is followed by a blank and therefore ends the item. Each item that
    // holds ">" becomes a line of its own, and the blanks before "4 > 5" go.
    QTest::newRow("two items with > on one line")
        << QByteArray("1 > 2   3.5,   4 > 5  6\r\n") << QStringLiteral("1 > 2   3.5\r\n4 > 5  6\r\n");
    QTest::newRow("only the second item holds >")
        << QByteArray("Page 1, 1 > 2   3.5\r\n") << QStringLiteral("1 > 2   3.5\r\n");
    QTest::newRow("leading blanks and tabs dropped, trailing ones too")
        << QByteArray("  \t 1.00 > 2.00   5.0 \t \r\n") << QStringLiteral("1.00 > 2.00   5.0\r\n");
    // Within quotes a comma does not split and the blank before the closing quote stays, unlike
    // the trailing blanks of an unquoted item.
    QTest::newRow("quoted item without its quotes")
        << QByteArray("\"1 > 2, 5.0 \"\r\n") << QStringLiteral("1 > 2, 5.0 \r\n");
    // What stands between a closing quote and the next comma is not part of any item, so "junk>"
    // is lost although it holds ">"; the item after the comma is read as usual.
    QTest::newRow("text after the closing quote dropped")
        << QByteArray("\"a>b\" junk>, c>\r\n") << QStringLiteral("a>b\r\nc>\r\n");
    // The open quote shields the comma but not the line end. If it reached further, one stray
    // quote would swallow the lines after it.
    QTest::newRow("unclosed quote ends at its line end")
        << QByteArray("\"1 > 2, x\r\n3 > 4\r\n") << QStringLiteral("1 > 2, x\r\n3 > 4\r\n");
    QTest::newRow("last line without line end") << QByteArray("a\r\n1 > 2") << QStringLiteral("1 > 2\r\n");
    QTest::newRow("blank lines give nothing") << QByteArray("\r\n\r\n1>2\r\n\r\n\n\r") << QStringLiteral("1>2\r\n");
    QTest::newRow("> alone") << QByteArray(">") << QStringLiteral(">\r\n");
    // The length 11 is given because the literal holds NUL bytes, at which a plain conversion from
    // a C string would end. The second line is a lone NUL and is dropped for want of ">".
    QTest::newRow("NUL byte is an ordinary character")
        << QByteArray("1\0 > 2\r\n\0\r\n", 11) << QString::fromLatin1("1\0 > 2\r\n", 8);
    // 0xff 0xfe would be a UTF-16 mark at the start of the file, but here it comes after "1 > 2 "
    // and is just two characters. The same bytes cannot occur in UTF-8, so the text is read as
    // Windows-1252.
    QTest::newRow("bytes that are not UTF-8 read as Windows-1252")
        << QByteArray("1 > 2 \xff\xfe\r\nx\xc3\r\n>\xc3") << QStringLiteral("1 > 2 \u00ff\u00fe\r\n>\u00c3\r\n");
    QTest::newRow("UTF-8 text decoded") << QByteArray("Tiefe 1 > 2 \xc3\xa4\r\n")
                                        << QStringLiteral("Tiefe 1 > 2 \u00e4\r\n");
    QTest::newRow("a grouped volume stays whole")
        << QByteArray("0.00 > 2.50      1,204.780\r\n") << QStringLiteral("0.00 > 2.50      1,204.780\r\n");
    QTest::newRow("decimal commas stay whole")
        << QByteArray("0,00 > 0,50      12,35\r\n") << QStringLiteral("0,00 > 0,50      12,35\r\n");
    // The rest "204.780" becomes an item without ">" and is dropped, which leaves the volume as 1.
    // splitLines() checks that the status names such lines.
    QTest::newRow("a comma before a blank still splits")
        << QByteArray("0.00 > 2.50      1, 204.780\r\n") << QStringLiteral("0.00 > 2.50      1\r\n");

    // 1 << 20 bytes is exactly the longest item allowed, so the line is dropped for want of ">"
    // and does not fail the read. The last line also lacks its line end and still gets CR LF in
    // the text.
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

// Loading removes the indentation that every kept line starts with, not each line's own: lines of
// the same indentation read as they always have, right-aligned columns stay aligned.
void TestReportReader::indentation_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    QTest::newRow("the same indentation, removed as it always was")
        << QByteArray("Report\r\n   1.00 > 2.00   5.0\r\n   2.00 > 3.00   6.0\r\n")
        << QStringLiteral("1.00 > 2.00   5.0\r\n2.00 > 3.00   6.0\r\n");
    // The lines start with three and two blanks. The shared two are removed, so the first keeps
    // one blank and "9.50" still ends in the same column as "10.00". Stripping each line by itself
    // would shift its columns and make common column ends useless.
    QTest::newRow("right-aligned depths keep their alignment")
        << QByteArray("   9.50 >   10.00   3,044.92\r\n  10.00 >   10.50   1,609.81\r\n")
        << QStringLiteral(" 9.50 >   10.00   3,044.92\r\n10.00 >   10.50   1,609.81\r\n");
    QTest::newRow("a single line loses all of its indentation")
        << QByteArray("  \t 1.00 > 2.00   5.0 \t \r\n") << QStringLiteral("1.00 > 2.00   5.0\r\n");
    // Of the kept lines one has four blanks and one has five, so four are removed. Had the line of
    // a single blank counted, only one would go.
    QTest::newRow("lines of blanks only, which are not kept, do not count")
        << QByteArray("    1 > 2   5\r\n \r\n\t\r\n     2 > 3   6\r\n")
        << QStringLiteral("1 > 2   5\r\n 2 > 3   6\r\n");
    QTest::newRow("lines without >, which are not kept, do not count")
        << QByteArray("x\r\n  1 > 2\r\n  2 > 3\r\n") << QStringLiteral("1 > 2\r\n2 > 3\r\n");
    // The starts are compared character by character, not by the width a tab would show: "\t " and
    // "\t\t" share one tab, and what follows it stays.
    QTest::newRow("tabs and blanks: the shared start only")
        << QByteArray("\t 1 > 2\r\n\t\t2 > 3\r\n") << QStringLiteral(" 1 > 2\r\n\t2 > 3\r\n");
    QTest::newRow("one line without indentation keeps the others'")
        << QByteArray("  1 > 2\r\n2 > 3\r\n") << QStringLiteral("  1 > 2\r\n2 > 3\r\n");
    QTest::newRow("an item after a comma loses its blanks and takes no part")
        << QByteArray("  1 > 2,   2 > 3\r\n  3 > 4\r\n") << QStringLiteral("1 > 2\r\n2 > 3\r\n3 > 4\r\n");
    // The quoted line starts with two blanks, the others with four. If it took part, the others
    // would keep two of theirs; instead they lose all four, and the blank inside the quotes is
    // kept.
    QTest::newRow("a quoted item starts inside its quotes and takes no part")
        << QByteArray("  \" 1 > 2\"\r\n    3 > 4\r\n    4 > 5\r\n") << QStringLiteral(" 1 > 2\r\n3 > 4\r\n4 > 5\r\n");
}

void TestReportReader::indentation()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);

    // The buffer is handed over closed, and readReport() opens it. Other tests pass devices that
    // are already open, so both cases have to work.
    QBuffer buffer;
    buffer.setData(bytes);
    for (const ReportRead &read : {readReportBytes(bytes), readReport(buffer)}) {
        QVERIFY(read.ok);
        QCOMPARE(read.text, expected);
    }
}

// The encoding of a report: UTF-8 with or without its mark, UTF-16 with its mark (or plainly
// without one), and Windows-1252 for bytes that are not UTF-8; odd files give a clear result.
void TestReportReader::encodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<bool>("ok");

    // The superscript three and the euro sign are encoded differently in UTF-8, UTF-16 and
    // Windows-1252, so a wrong choice of encoding shows up in the text.
    const QString twin = QStringLiteral("0,00 > 0,50   12,35 m\u00b3\r\n0,50 > 1,00   \u20ac 7\r\n");
    const QByteArray utf8 = "Header\r\n" + twin.toUtf8();
    // QStringEncoder writes no mark unless asked to, so the mark is put in front by hand. The
    // header line has no ">" and must vanish from the result in each encoding.
    const auto utf16 = [&](QStringConverter::Encoding encoding, const QByteArray &mark) {
        QStringEncoder encoder(encoding);
        return mark + QByteArray(encoder.encode(QStringLiteral("Header\r\n") + twin));
    };
    QTest::newRow("UTF-8") << utf8 << twin << TextEncoding::Utf8 << true;
    // sliced(8) takes off "Header\r\n", which is 8 bytes, so that the mark stands directly before
    // a line that is kept and would end up in the text if it were not removed.
    QTest::newRow("UTF-8 with its mark, which is no character")
        << "\xef\xbb\xbf" + utf8.sliced(8) << twin << TextEncoding::Utf8 << true;
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows: "\xbf1" would be read as one escape.
    QTest::newRow("a mark before a kept first line")
        << QByteArray("\xef\xbb\xbf"
                      "1 > 2   12.35\r\n")
        << QStringLiteral("1 > 2   12.35\r\n") << TextEncoding::Utf8 << true;
    QTest::newRow("a second mark is a character") << QByteArray("\xef\xbb\xbf\xef\xbb\xbf"
                                                                "1 > 2\r\n")
                                                  << QStringLiteral("\ufeff"
                                                                    "1 > 2\r\n")
                                                  << TextEncoding::Utf8 << true;
    QTest::newRow("a mark followed by nothing")
        << QByteArray("\xef\xbb\xbf") << QString() << TextEncoding::Utf8 << true;
    QTest::newRow("UTF-16 LE with its mark")
        << utf16(QStringConverter::Utf16LE, "\xff\xfe") << twin << TextEncoding::Utf16LE << true;
    QTest::newRow("UTF-16 BE with its mark")
        << utf16(QStringConverter::Utf16BE, "\xfe\xff") << twin << TextEncoding::Utf16BE << true;
    // Longer than the first look at the encoding: read a byte at a time, the bytes after that look
    // reach the decoder one by one.
    const QString thirty = QStringLiteral("1 > 2   5\r\n").repeated(30);
    // The line is 11 characters, so thirty of them make 330 characters or 660 bytes after the mark
    // of 2 bytes.
    QTest::newRow("UTF-16 LE with its mark, beyond the first look")
        << "\xff\xfe" + QByteArray(QStringEncoder(QStringConverter::Utf16LE)(thirty)) << thirty << TextEncoding::Utf16LE
        << true;
    // All characters of this row fit in one byte, so every second byte is NUL: the later one of
    // each pair here, the earlier one in the big-endian row below. Without a mark, such a pattern
    // is all there is to tell the byte order by.
    QTest::newRow("UTF-16 LE without a mark") << QByteArray(QStringEncoder(QStringConverter::Utf16LE)(u"1 > 2   5\r\n"))
                                              << QStringLiteral("1 > 2   5\r\n") << TextEncoding::Utf16LE << true;
    QTest::newRow("UTF-16 BE without a mark") << QByteArray(QStringEncoder(QStringConverter::Utf16BE)(u"1 > 2   5\r\n"))
                                              << QStringLiteral("1 > 2   5\r\n") << TextEncoding::Utf16BE << true;
    QTest::newRow("Windows-1252") << QByteArray("Tiefe m\xb3\r\n0,00 > 0,50   12,35 m\xb3 \x80 \xb0\r\n")
                                  << QStringLiteral("0,00 > 0,50   12,35 m\u00b3 \u20ac \u00b0\r\n")
                                  << TextEncoding::Windows1252 << true;
    // 0xc3 begins a sequence of two bytes in UTF-8, but 0x28 is "(" and cannot continue it. Both
    // bytes are then read one by one as Windows-1252.
    QTest::newRow("invalid UTF-8 in a kept line")
        << QByteArray("1 > 2 \xc3\x28\r\n") << QStringLiteral("1 > 2 \u00c3(\r\n") << TextEncoding::Windows1252 << true;
    // The three bytes follow the pattern of UTF-8 but would give U+D800, half of a surrogate pair,
    // which UTF-8 forbids. They come out as three Windows-1252 characters instead.
    QTest::newRow("an encoded surrogate is no UTF-8")
        << QByteArray("1 > 2 \xed\xa0\x80\r\n") << QStringLiteral("1 > 2 \u00ed\u00a0\u20ac\r\n")
        << TextEncoding::Windows1252 << true;
    // The encoding is chosen for the whole report. The lone 0xb3 on the second line rules out
    // UTF-8, so the valid pair 0xc2 0xb3 on the first line also turns into two characters.
    QTest::newRow("half UTF-8, half Windows-1252: every byte kept")
        << QByteArray("1 > 2 m\xc2\xb3\r\n2 > 3 m\xb3\r\n")
        << QStringLiteral("1 > 2 m\u00c2\u00b3\r\n2 > 3 m\u00b3\r\n") << TextEncoding::Windows1252 << true;
    QTest::newRow("the undefined bytes of Windows-1252 stand for themselves")
        << QByteArray("> \x81\x8d\x8f\x90\x9d") << QStringLiteral("> \u0081\u008d\u008f\u0090\u009d\r\n")
        << TextEncoding::Windows1252 << true;
    // Kept text that is all ASCII is widened in place, 16 bytes at a time and then byte by byte;
    // one byte beyond ASCII anywhere in it takes the decoder instead.
    QTest::newRow("beyond ASCII in a dropped line only: the kept text is plain")
        << QByteArray("Tiefe m\xb3\r\n  1 > 2   5\r\n") << QStringLiteral("1 > 2   5\r\n") << TextEncoding::Windows1252
        << true;
    // The sizes lie just below, at and just above one block of 16 bytes, and at and just above
    // two, so the text ends with an empty rest, a rest of one byte or one of 15.
    for (const int size : {15, 16, 17, 32, 33}) {
        // The size includes the line end: for 16 there are 3 characters in "1 >", 11 digits and CR
        // LF. The two blanks before the item are removed as indentation and are not counted.
        const QByteArray item = "1 >" + QByteArray(size - 5, '2');
        QTest::addRow("ASCII of %d bytes", size) << "  " + item + "\r\n"
                                                 << QString::fromLatin1(item + "\r\n") << TextEncoding::Utf8 << true;
        // The character beyond ASCII is placed at the very end of the item, where a check that
        // stops too early would miss it and widen its two bytes as two characters.
        QTest::addRow("%d bytes, the last of the item beyond ASCII", size)
            << "  " + item.chopped(1) + "\xc3\xa9\r\n"
            << QString::fromLatin1(item.chopped(1)) + QStringLiteral("\u00e9\r\n") << TextEncoding::Utf8 << true;
    }
    QTest::newRow("a file of NUL bytes") << QByteArray(4096, '\0') << QString() << TextEncoding::Utf8 << true;
    // After the mark come two whole code units, "1" and ">", and then a single byte that cannot
    // form one; it gives U+FFFD and does not fail the read. QByteArrayLiteral keeps the NUL bytes,
    // and "2" stands apart because "\02" would be one octal escape.
    QTest::newRow("a mark with an odd number of bytes after it")
        << QByteArrayLiteral("\xff\xfe"
                             "1\0>\0"
                             "2")
        << QStringLiteral("1>\ufffd\r\n") << TextEncoding::Utf16LE << true;
    // In little-endian order 3d d8 00 de are the units D83D and DE00, which together give U+1F600.
    // The unit D800 after them is followed by "a" and not by a second half, so it alone becomes
    // U+FFFD and "a" survives.
    QTest::newRow("a UTF-16 surrogate pair and a lone surrogate")
        << QByteArrayLiteral("\xff\xfe"
                             ">\0\x3d\xd8\x00\xde"
                             "\x00\xd8"
                             "a\0")
        << QStringLiteral(">\U0001f600\ufffda\r\n") << TextEncoding::Utf16LE << true;
}

void TestReportReader::encodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QFETCH(TextEncoding, encoding);
    QFETCH(bool, ok);

    // At once, through a device, and a byte a read, so that marks, code units and surrogate
    // pairs are cut between reads.
    QBuffer buffer;
    buffer.setData(bytes);
    QList<QByteArray> bytewise;
    for (const char c : bytes)
        bytewise.append(QByteArray(1, c));
    // A piecewise device can be read through only once, as its pieces are used up; the list in the
    // loop below makes each read a single time before the first comparison.
    PiecewiseDevice pieces(bytewise);
    for (const ReportRead &read : {readReportBytes(bytes), readReport(buffer), readReport(pieces)}) {
        QCOMPARE(read.ok, ok);
        QCOMPARE(read.text, expected);
        QCOMPARE(read.encoding, encoding);
    }
}

// A line that a comma still splits, and that loses a piece without ">" after it, is named in the
// status after the load, by its line in the file.
void TestReportReader::splitLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("status");

    QByteArray twelve;
    for (int line = 1; line <= 12; ++line)
        twelve += line == 7 || line == 12 ? "1 > 2   1, 204.5\r\n" : "1 > 2   12.5\r\n";
    QTest::newRow("two lines") << twelve
                               << QStringLiteral("r.txt: 12 of 14 items kept \u2014 2 lines were split at a comma and "
                                                 "lost their rest: 7, 12");
    QTest::newRow("one line, counted with lone line ends too")
        << QByteArray("a\rb\n1 > 2, x\r\n")
        << QStringLiteral("r.txt: 1 of 4 items kept \u2014 1 line was split at a "
                          "comma and lost its rest: 3");
    QTest::newRow("a comma between digits splits nothing")
        << QByteArray("1 > 2   1,204.5\r\n") << QStringLiteral("r.txt: 1 of 1 items kept");
    // The comma of the first line is followed by a blank and does split it, which gives the third
    // item. Yet no piece of that line was kept, so nothing was lost from an interval.
    QTest::newRow("a line without a kept item loses nothing")
        << QByteArray("Printed: 14.03.2024, 09:42\r\n1 > 2\r\n") << QStringLiteral("r.txt: 1 of 3 items kept");
    // Only what follows a kept item counts as its lost rest; here the piece without ">" comes
    // first.
    QTest::newRow("the piece before a kept one is no rest")
        << QByteArray("3.5, 2.0 > 3.0\r\n") << QStringLiteral("r.txt: 1 of 2 items kept");
    QTest::newRow("an empty piece loses nothing")
        << QByteArray("1 > 2,\r\n") << QStringLiteral("r.txt: 1 of 2 items kept");
    QTest::newRow("both kept") << QByteArray("1 > 2, 2 > 3\r\n") << QStringLiteral("r.txt: 2 of 2 items kept");
    // The comma at the very end of the file starts no further item, so two are read: "1 > 2" and
    // "x". The loss must be noted although no line end follows to close the line.
    QTest::newRow("the last line of the file, ended by a comma")
        << QByteArray("1 > 2, x,")
        << QStringLiteral("r.txt: 1 of 2 items kept \u2014 1 line was split at a comma "
                          "and lost its rest: 1");
    // Eight split lines are more than the five numbers the status names; the count in the text
    // still says 8, and an ellipsis marks the numbers left out.
    QByteArray many;
    for (int line = 1; line <= 8; ++line)
        many += "1 > 2, x\r\n";
    QTest::newRow("the first five named") << many
                                          << QStringLiteral("r.txt: 8 of 16 items kept \u2014 8 lines were split at a "
                                                            "comma and lost their rest: 1, 2, 3, 4, 5, \u2026");
    QTest::newRow("with the encoding") << QByteArray("1 > 2 m\xb3, x\r\n")
                                       << QStringLiteral("r.txt: 1 of 2 items kept, read as Windows-1252 \u2014 1 line "
                                                         "was split at a comma and lost its rest: 1");
}

void TestReportReader::splitLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, status);

    QBuffer buffer;
    buffer.setData(bytes);
    for (const ReportRead &read : {readReportBytes(bytes), readReport(buffer)})
        QCOMPARE(StatusTexts::loaded(QStringLiteral("r.txt"), read), status);
    // The status names at most five lines, so what the reader itself recorded is also compared
    // with the plain reading.
    QCOMPARE(readReportBytes(bytes).splitLines, naiveRead(bytes).splitLines);
}

// An item longer than 1 MiB fails the read, keeping the items before it; the limit counts the
// item's own bytes, without its quotes or the blanks around it. With those an item may take up to
// 2 MiB of the file.
void TestReportReader::itemLengthLimit_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("reason"); // what the command line says after the message

    // 1,048,575 times "x" and one ">" make exactly 1 MiB. The ">" stands last, so the reader has
    // to get through the whole item before it can know that it is kept.
    const QByteArray mebibyte = QByteArray((1 << 20) - 1, 'x') + '>';
    // One byte more than the limit, 1,048,577 in all.
    const QByteArray beyond = mebibyte + 'y';
    const QString longer = QStringLiteral("line %1: an item longer than 1 MiB");
    const QString wider = QStringLiteral("line %1: an item that takes more than 2 MiB with the blanks around it");
    QTest::newRow("kept item of 1,048,576 bytes") << mebibyte + "\r\n"
                                                  << true << QString::fromLatin1(mebibyte + "\r\n") << QString();
    QTest::newRow("kept item one byte longer") << beyond + "\r\n" << false << QString() << longer.arg(1);
    QTest::newRow("blanks around it and its quotes do not count")
        << "  \t\"" + mebibyte + "\"  \r\n"
        << true << QString::fromLatin1(mebibyte + "\r\n") << QString();
    // "a > b" was ended by its comma before the long item began and is therefore kept, although it
    // stands on the line that fails. Reading stops there, so neither "c > d" nor the next line
    // comes into the text.
    QTest::newRow("items before it kept, items after it not")
        << "1 > 2\r\na > b, " + beyond + ", c > d\r\n3 > 4\r\n"
        << false << QStringLiteral("1 > 2\r\na > b\r\n") << longer.arg(2);
    QTest::newRow("at the end of a file without line end")
        << "1 > 2\r\n" + beyond << false << QStringLiteral("1 > 2\r\n") << longer.arg(2);
    // An item of 3 MiB breaks both limits; the reason given is the one for the item's own length.
    // It fails the read although an item without ">" would have been dropped anyway.
    QTest::newRow("a long item without > fails the read too")
        << "1 > 2\r\n" + QByteArray(3 << 20, 'x') + "\r\n3 > 4\r\n"
        << false << QStringLiteral("1 > 2\r\n") << longer.arg(2);
    QTest::newRow("the line counted past lines without >, blank ones and lone line ends")
        << "a\r\n\r\nb, c\n\rd\r\n1 > 2\r\n" + beyond << false << QStringLiteral("1 > 2\r\n") << longer.arg(7);
    QTest::newRow("an item without > of 1,048,576 bytes is dropped")
        << QByteArray(1 << 20, 'x') + "\r\n1 > 2\r\n"
        << true << QStringLiteral("1 > 2\r\n") << QString();
    // 1,048,576 blanks, 2 bytes for "a>", 1,048,572 blanks and 2 bytes of line end are 2,097,152
    // bytes, exactly 2 MiB. The row after this has 4 blanks more and fails.
    QTest::newRow("an item that takes 2 MiB with the blanks around it and its line end")
        << "1 > 2\r\nx," + QByteArray(1 << 20, ' ') + "a>" + QByteArray((1 << 20) - 4, ' ') + "\r\n"
        << true << QStringLiteral("1 > 2\r\na>\r\n") << QString();
    QTest::newRow("an item that takes more")
        << "1 > 2\r\nx," + QByteArray(1 << 20, ' ') + "a>" + QByteArray(1 << 20, ' ') + "\r\n"
        << false << QStringLiteral("1 > 2\r\n") << wider.arg(2);
    // 300,000 times 5 bytes is a line of 1,500,000 bytes, which is longer than 1 MiB. It loads
    // because the limits hold for an item and not for a line.
    QTest::newRow("a long line of short items")
        << QByteArray("1>2, ").repeated(300'000) << true << QStringLiteral("1>2\r\n").repeated(300'000) << QString();
    QTest::newRow("a long line of short items, then a long one")
        << QByteArray("1>2, ").repeated(300'000) + QByteArray(3 << 20, 'x') << false
        << QStringLiteral("1>2\r\n").repeated(300'000) << longer.arg(1);
}

void TestReportReader::itemLengthLimit()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    QFETCH(QString, expected);
    QFETCH(QString, reason);

    // Scanned at once, and read in chunks, the long line waiting for its end across several.
    QBuffer buffer;
    buffer.setData(bytes);
    for (const ReportRead &read : {readReportBytes(bytes), readReport(buffer)}) {
        QCOMPARE(read.ok, ok);
        QCOMPARE(read.text, expected);
        QCOMPARE(read.reason, reason);
        // A read stopped by the length of an item must not be reported as one stopped by the
        // number of items; keptLimit() checks the opposite case.
        QVERIFY(!read.tooManyKept);
    }
}

void TestReportReader::keptLimit_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("expected");

    // A limit of 3 kept items.
    QTest::newRow("as many as may be kept")
        << QByteArray("1>2\r\n2>3\r\n3>4\r\n") << true << QStringLiteral("1>2\r\n2>3\r\n3>4\r\n");
    // The fourth item is what stops the read, and it is not added: the text still holds three.
    QTest::newRow("one more stops the read")
        << QByteArray("1>2\r\n2>3\r\n3>4\r\n4>5\r\n") << false << QStringLiteral("1>2\r\n2>3\r\n3>4\r\n");
    QTest::newRow("items without > do not count") << QByteArray("a\r\n1>2\r\nb, c\r\n\r\n2>3\r\nd\r\n3>4\r\ne\r\n")
                                                  << true << QStringLiteral("1>2\r\n2>3\r\n3>4\r\n");
    // The limit can be reached in the middle of a line. "3>4" is the third kept item and stays,
    // while "4>5" after the comma is one too many.
    QTest::newRow("each kept item of a line counts")
        << QByteArray("1>2, 2>3\r\n3>4, 4>5\r\n") << false << QStringLiteral("1>2\r\n2>3\r\n3>4\r\n");
}

// The command line stops reading where a report keeps more items than the lines Fill Grid
// divides: the read fails as soon as one more is to be kept.
void TestReportReader::keptLimit()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    QFETCH(QString, expected);

    QBuffer buffer;
    buffer.setData(bytes);
    PiecewiseDevice pieces({bytes});
    for (const ReportRead &read : {readReportBytes(bytes, 3), readReport(buffer, 3), readReport(pieces, 3)}) {
        QCOMPARE(read.ok, ok);
        // In this test the number of items is the only possible cause of a failure, so tooManyKept
        // must be the exact opposite of ok, and reason, which describes an item that is too long,
        // stays empty.
        QCOMPARE(read.tooManyKept, !ok);
        QCOMPARE(read.text, expected);
        QVERIFY(read.reason.isEmpty());
    }
}

// A stream of kept lines that never ends, as `yes` gives one: the read stops at the limit, where
// it used to hold the stream in memory until it ended.
void TestReportReader::endlessKeptLinesStop()
{
    EndlessDevice endless("1.00 > 2.00   3.0\n");
    const ReportRead read = readReport(endless, MaxProcessedLines);
    QVERIFY(!read.ok);
    QVERIFY(read.tooManyKept);
    // The count must be the limit itself and not one more: the item that stops the read is not
    // kept.
    QCOMPARE(read.itemsKept, MaxProcessedLines);
    QVERIFY2(endless.handedOut < 4 * MaxItemSpan, qPrintable(QString::number(endless.handedOut)));
}

// The status counts the item beyond the limit among those read, none of them kept.
void TestReportReader::statusOfAReadStoppedByTheLimit()
{
    // The long item has 1,048,576 times "x" and then "> 2", which is 3 bytes over the limit. "Page
    // 1" and this item are the two that were read; "3 > 4" is never reached.
    const QByteArray bytes = "Page 1\r\n" + QByteArray(1 << 20, 'x') + "> 2\r\n3 > 4\r\n";
    QBuffer buffer;
    buffer.setData(bytes);
    for (const ReportRead &read : {readReportBytes(bytes), readReport(buffer)})
        QCOMPARE(StatusTexts::loaded(QStringLiteral("r.txt"), read),
                 QStringLiteral("r.txt could not be read whole: 0 of 2 items kept"));
}

void TestReportReader::lineEndsOfAnyKind()
{
    const QByteArray report = "Page 1\r\n"
                              "  0.00 > 1.50     12.4\r\n"
                              "\r\n"
                              "1.50 > 3.00, 3.00 > 4.00   6.1\r\n"
                              "End\r\n";
    const QString expected = readReportBytes(report).text;
    // The result for CR LF is pinned to a literal first, so that the comparisons below cannot pass
    // with all three forms wrong in the same way. The second table line has no indentation, which
    // is why the first keeps its two blanks.
    QCOMPARE(expected, QStringLiteral("  0.00 > 1.50     12.4\r\n1.50 > 3.00\r\n3.00 > 4.00   6.1\r\n"));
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

    // From this ">" the item's start lies directly behind the line end, so a search backwards must
    // not step over it into "a".
    QTest::newRow("> right after CR LF") << QByteArray("a\r\n>b\r\n");
    QTest::newRow("> right before CR") << QByteArray("a>\rb");
    // A CR that is not followed by LF ends its line by itself. Here ">" comes between the two, so
    // there are three lines: "a", ">" and "b".
    QTest::newRow("> between CR and LF") << QByteArray("a\r>\nb");
    QTest::newRow("CR CR LF LF") << QByteArray("x>\r\r\n\n>y");
    // An open quote ends with its line. If the scan took the state over to the next line, the ">"
    // there would count as quoted.
    QTest::newRow("quote on the line before") << QByteArray("\"a\r\n>\"");
    QTest::newRow("quote closed after >") << QByteArray("\"a>\" b>, c\n>");
    QTest::newRow("comma inside quotes") << QByteArray(" \"a,>\",>,\",\"\r\n");
    QTest::newRow("blanks then > at the start") << QByteArray(" \t>\t \r\n\t>");
    QTest::newRow("several > on one line") << QByteArray(">>,>\">\",>>>\r\n");
    QTest::newRow("> at the very end after line end") << QByteArray("\n\n\r>");
    // The length is given because of the NUL bytes: 9 bytes, with no terminator counted.
    QTest::newRow("NUL and 0xff") << QByteArray("\0>\xff,\xff>\0\r\n", 9);
    QTest::newRow("quoted commas on lines without >")
        << QByteArray("\"a, b\", c\r\n \"x,\" y, z\r\n1 > 2\r\n\"unclosed, q\r\nlast,");
    QTest::newRow("a quote inside an unquoted item") << QByteArray("a\"b, c\"d\r\n>\r\ne\"f,");
    // Lines without ">" add nothing to the text, but their items are still counted. These rows of
    // commas are longer than 16 bytes, so the count has to be right across the edges of blocks.
    QTest::newRow("lines without > longer than a block")
        << QByteArray("a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r\r\ns,t\r\r\n\n,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,\r\n>");
    // Whether a comma splits depends on the bytes on both sides of it, and in a long run of digits
    // and commas some of these neighbours lie in different blocks. The rest tries a letter, a
    // blank, another comma or a line end as the neighbour.
    QTest::newRow("commas between digits across blocks")
        << QByteArray("1,2,3,4,5,6,7,8,9,0,1,2,3,4,5,6,7,8,9,a,1 1,,2 ,3, 4\r\n9,\r\n,9\r\n1 > 2,3\r\n4,5");
    QTest::newRow("indentation, quotes and commas") << QByteArray("  1 > 2, 3\r\n \"4 > 5\",6\r\n\t7 > 8,9\r\n");
    QTest::newRow("a piece lost on the last line") << QByteArray("a\r\n1 > 2, x, 3,4");
    // The first line holds a broken pair, the second a sequence of three bytes that ends after two
    // and an encoded surrogate. Indentation and blanks must be found correctly in the bytes even
    // when the text is not UTF-8.
    QTest::newRow("bytes that are not UTF-8, indented")
        << QByteArray("  1 > 2  \xc3\x28  \xff\xfe\r\n\xe2\x82 > \xed\xa0\x80\r\n");
}

void TestReportReader::fastScanEqualsItemByItem()
{
    QFETCH(QByteArray, bytes);

    const ReportRead fast = readReportBytes(bytes);
    const ReportRead naive = naiveRead(bytes);
    QCOMPARE(fast.text, naive.text);
    QCOMPARE(fast.itemsRead, naive.itemsRead);
    QCOMPARE(fast.itemsKept, naive.itemsKept);
    QCOMPARE(fast.encoding, naive.encoding);
    QCOMPARE(fast.splitLines, naive.splitLines);
}

void TestReportReader::fastScanEqualsItemByItemOnRandomBytes()
{
    // Almost every byte here means something to the reader, so short random strings soon reach
    // rare combinations. 0xc3 followed by 0xa4 is valid UTF-8, while either alone or 0xff is not,
    // so both encodings come up.
    static const char alphabet[] = {'a', '1', ' ', '\t', ',', '"', '>', '\r', '\n', '\0', '\xff', '\xc3', '\xa4'};
    // The fixed seed gives the same 5000 inputs in each run, so a failure can be repeated.
    QRandomGenerator random(20240314);
    for (int round = 0; round < 5000; ++round) {
        // The upper bound is excluded, so lengths run from 0 to 47: from the empty report up to
        // two blocks of 16 bytes and a rest of 15. The bytes are uninitialized until the loop
        // below has filled them.
        QByteArray bytes(random.bounded(0, 48), Qt::Uninitialized);
        for (char &c : bytes)
            c = alphabet[random.bounded(int(sizeof alphabet))];
        const ReportRead fast = readReportBytes(bytes);
        const ReportRead naive = naiveRead(bytes);
        // The fields are checked in one condition so that the message can show the input in hex,
        // ready to be added as a row to fastScanEqualsItemByItem_data().
        QVERIFY2(fast.text == naive.text && fast.itemsRead == naive.itemsRead && fast.itemsKept == naive.itemsKept
                     && fast.encoding == naive.encoding && fast.splitLines == naive.splitLines,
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
    // The comma between "a" and "b" splits because no digits surround it. The one at the end would
    // start an item, but the file has no byte left for it; a line end after it, as in the row
    // above, does give an empty item.
    QTest::newRow("a last comma at the end of the file gives none") << QByteArray("a,b,") << 2 << 0;
    QTest::newRow("a blank after the last comma is an item") << QByteArray("a, ") << 2 << 0;
    QTest::newRow("a quoted comma is part of its item") << QByteArray("\"a, b\", c\r\n") << 2 << 0;
    QTest::newRow("after a closing quote up to the comma is dropped") << QByteArray("\"a\" x\"y, c\r\n") << 2 << 0;
    // The lines are "a", "b", "c" and a blank one. CR LF counts once, and the LF after it ends a
    // line of its own.
    QTest::newRow("lone CR and LF end lines") << QByteArray("a\rb\nc\r\n\n") << 4 << 0;
    QTest::newRow("the examples' paged layout") << TestFiles::read(TestFiles::example("paged-report.txt")) << 40 << 20;
    QTest::newRow("cut-fill.txt") << TestFiles::read(TestFiles::example("cut-fill.txt")) << 22 << 22;
    // The commas stand between digits, so each line is a single item and only the second holds
    // ">".
    QTest::newRow("a comma between digits ends no item") << QByteArray("1,204.5\r\n0,00 > 0,50\r\n") << 2 << 1;
    // Each line ends in the same byte of every 16-byte block, so one counter takes every line end:
    // it must be summed before it overflows.
    QTest::newRow("more than 255 blocks with the line ends in one lane")
        << QByteArray("x,y,z,w,v,u,tt\r\n").repeated(300) + "1 > 2\r\n"
        << 300 * 7 + 1 << 1;
}

void TestReportReader::itemCounts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, read);
    QFETCH(int, kept);

    // Scanned at once, and read in chunks.
    QBuffer buffer;
    buffer.setData(bytes);
    // In the row of 300 repeated lines each line is 16 bytes long and has 7 items, so both ways of
    // reading must arrive at 300 * 7 + 1 = 2,101 items, one of them kept.
    for (const ReportRead &counted : {readReportBytes(bytes), readReport(buffer)}) {
        QCOMPARE(counted.itemsRead, read);
        QCOMPARE(counted.itemsKept, kept);
    }
}

// A read may end between a CR and its LF: the pair still counts as one line end.
void TestReportReader::countsAcrossReads()
{
    // The items are "a", "b", "c", "1 > 2", the unclosed "q," and "d", so 6 are read and 1 is
    // kept. The data ends in a CR, after which the reader must not wait for an LF.
    const QByteArray bytes = "a,b\r\nc\r\n1 > 2\r\n\"q,\r\nd\r";
    const ReportRead whole = naiveRead(bytes);
    // Every place to cut the 22 bytes is tried, from 1 to 21, so neither piece is empty. A cut of
    // 4 falls between the first CR and its LF; counting the LF as another line end would give a
    // seventh item.
    for (qsizetype cut = 1; cut < bytes.size(); ++cut) {
        PiecewiseDevice device({bytes.first(cut), bytes.sliced(cut)});
        const ReportRead read = readReport(device);
        QVERIFY(read.ok);
        QCOMPARE(read.text, whole.text);
        QCOMPARE(read.itemsRead, whole.itemsRead);
        QCOMPARE(read.itemsKept, whole.itemsKept);
    }
}

void TestReportReader::printedTotals_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // "line: text" of each line noted.
    QTest::addColumn<QStringList>("expected");

    const QByteArray table = "Page 1\r\n  100.00 > 101.50  14.31\r\nSubtotal 14.31\r\n  101.50 > 103.00  7.73\r\n";
    // The lines after the table that print a total in one of the words, with a digit after it; a
    // page's subtotal before a kept line is not the report's own.
    QTest::newRow("after the table, in four languages")
        << table
               + "----\r\nTOTAL    22.04\r\nSumme: 22,04\r\nend, totals carried forward\r\nGESAMT 1\r\n"
                 "Totaal 22,04\rTotal g\xe9n\xe9ral 22,04"
        << QStringList{"6: TOTAL    22.04", "7: Summe: 22,04", "9: GESAMT 1", "10: Totaal 22,04",
                       "11: Total g\u00e9n\u00e9ral 22,04"};
    QTest::newRow("none") << table + "End of report\r\n" << QStringList{};
    QTest::newRow("nothing kept, nothing noted") << QByteArray("TOTAL 22.04\r\n") << QStringList{};
    // In the first of these lines the digits come before the word, in the second there are none; a
    // digit has to follow the word.
    QTest::newRow("a word without a digit after it") << table + "22.04 total\r\nTotals carried\r\n" << QStringList{};
    QTest::newRow("a total in quotes is not looked at") << table + "\"TOTAL\", 22.04\r\n" << QStringList{};
    // Far after the table, across the chunks and the blocks the reader scans.
    QByteArray far = table;
    for (int k = 0; k < 40'000; ++k)
        far += "remark " + QByteArray::number(k) + "\r\n";
    // The table's 4 lines and 40,000 remarks put this line at 40,005. The "x" shows that the word
    // is also found inside a longer one.
    QTest::newRow("far after the table") << far + "xTOTAL 1\r\n" << QStringList{"40005: xTOTAL 1"};
    QByteArray many = table;
    // Summe k stands on line k + 5. Four lines more than the maximum are printed, so when the list
    // is full the earliest must give way.
    for (int k = 0; k < MaxPrintedTotalLines + 4; ++k)
        many += "Summe " + QByteArray::number(k) + "\r\n";
    QStringList last;
    for (int k = 4; k < MaxPrintedTotalLines + 4; ++k)
        last.append(QStringLiteral("%1: Summe %2").arg(k + 5).arg(k));
    QTest::newRow("the last ones of many") << many << last;
    QTest::newRow("a line too long to be a total") << table + "TOTAL " + QByteArray(MaxPrintedTotalBytes, '7') + "\r\n"
                                                   << QStringList{};
}

void TestReportReader::printedTotals()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);

    const auto noted = [](const ReportRead &read) {
        QStringList lines;
        for (const PrintedTotalLine &line : read.printedTotals)
            lines.append(QStringLiteral("%1: %2").arg(line.line).arg(line.text));
        return lines;
    };
    QCOMPARE(noted(readReportBytes(bytes)), expected);
    // Read a few bytes at a time, the lines come out the same.
    QList<QByteArray> pieces;
    // 4093 is 255 * 16 + 13, so the cuts fall at changing places relative to blocks of 16 bytes,
    // and lines are parted at changing places too. mid() shortens the last piece to what is left.
    for (qsizetype at = 0; at < bytes.size(); at += 4093)
        pieces.append(bytes.mid(at, 4093));
    PiecewiseDevice device(pieces);
    QCOMPARE(noted(readReport(device)), expected);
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
    // A million lines of 3 bytes, none of them kept, come before the one line that is. The reader
    // has to carry its state over many chunks and still find the last line, which has no line end.
    QBuffer largeBuffer(&large);
    QCOMPARE(readReport(largeBuffer).text, QStringLiteral("a > b\r\n"));

    QBuffer unreadable(&report);
    // The buffer is already open, but only for writing. This has to give a failed read, not an
    // empty report that counts as read.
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
    // The file is 700,000 bytes long and is cut to 300,000. The test relies on the reader's first
    // read taking no more than 300,000 bytes, since whatever was read before the cut stays in the
    // text.
    FileCutShort file(path, 300'000);
    // Without a buffer in QFile each read of the reader goes to the file itself, so data from
    // beyond the new end cannot have been fetched ahead.
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    const ReportRead read = readReport(file);
    QVERIFY(read.ok);
    // The partial line the file now ends with, "1", holds no ">".
    QCOMPARE(read.text, QString::fromLatin1(line).repeated(300'000 / line.size()));
    // Confirms that the file really was cut; otherwise the test would say nothing about a
    // shrinking file.
    QCOMPARE(QFileInfo(path).size(), 300'000);
}

// After a failed read the text holds the items read to their end before the failure.
void TestReportReader::failedRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("failAt");
    QTest::addColumn<QString>("expected");

    const QByteArray report = "1 > 2\r\n3 > 4, 5 > 6, 7 > 8\r\n9 > 10\r\n";
    // The device fails before it has given a byte, so this must not be taken for an empty file,
    // which reads as ok.
    QTest::newRow("at once") << report << 0 << QString();
    QTest::newRow("inside the first line") << report << 4 << QString();
    QTest::newRow("after the first line") << report << 7 << QStringLiteral("1 > 2\r\n");
    // The six bytes end with the CR. That already ends the line, whether or not an LF follows, so
    // the item is complete.
    QTest::newRow("between CR and LF") << report << 6 << QStringLiteral("1 > 2\r\n");
    // The byte after a comma that follows a digit decides whether it ends the item.
    QTest::newRow("after a comma after a digit") << report << 13 << QStringLiteral("1 > 2\r\n");
    QTest::newRow("after the blank after a comma") << report << 14 << QStringLiteral("1 > 2\r\n3 > 4\r\n");
    QTest::newRow("after a comma after a letter")
        << QByteArray("1 > 2\r\na > b, c") << 14 << QStringLiteral("1 > 2\r\na > b\r\n");
    QTest::newRow("inside the second item") << report << 17 << QStringLiteral("1 > 2\r\n3 > 4\r\n");
    // The 34 bytes end with "9 > 10", before its CR. More digits could have followed, so the item
    // is not kept, whereas the end of an intact file would have completed it.
    QTest::newRow("before the last line end") << report << 34 << QStringLiteral("1 > 2\r\n3 > 4\r\n5 > 6\r\n7 > 8\r\n");
    // The comma lies inside the open quotes and ends nothing, so there is no complete item.
    QTest::newRow("cut off inside quotes after a comma") << QByteArray("\"a > b,") << 7 << QString();
    // The closing quote ends the item's text, but the item itself is finished only by the comma
    // after "x" and the blank that follows it.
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
    // The items that were read are still returned, so a caller has to look at ok and cannot go by
    // the text being empty.
    QVERIFY(!read.ok);
    QCOMPARE(read.text, expected);
}

void TestReportReader::files_data()
{
    QTest::addColumn<QString>("kind"); // in a fresh folder: "file", "missing", "folder", "fifo"; or a path
    QTest::addColumn<ReportFiles>("files");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("expected");

    QTest::newRow("report") << "file" << ReportFiles::RegularOnly << QByteArray("x\r\n1 > 2\n3 > 4") << true
                            << "1 > 2\r\n3 > 4\r\n";
    QTest::newRow("empty file") << "file" << ReportFiles::RegularOnly << QByteArray() << true << QString();
    QTest::newRow("missing file") << "missing" << ReportFiles::RegularOnly << QByteArray() << false << QString();
    QTest::newRow("folder") << "folder" << ReportFiles::RegularOnly << QByteArray() << false << QString();
    QTest::newRow("folder, where pipes are read")
        << "folder" << ReportFiles::AnyReadable << QByteArray() << false << QString();
#ifdef Q_OS_UNIX
    // Refused before it is opened: opening a FIFO without a writer waits for one.
    QTest::newRow("FIFO without a writer") << "fifo" << ReportFiles::RegularOnly << QByteArray() << false << QString();
    QTest::newRow("a device") << "/dev/zero" << ReportFiles::RegularOnly << QByteArray() << false << QString();
    // /dev/zero gives NUL bytes without a line end, so the read ends in failure at the limit on an
    // item and does not run for ever.
    QTest::newRow("a device where pipes are read: up to the item limit")
        << "/dev/zero" << ReportFiles::AnyReadable << QByteArray() << false << QString();
#endif
}

void TestReportReader::files()
{
    QFETCH(QString, kind);
    QFETCH(ReportFiles, files);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path = dir.filePath("report.txt");
    // "missing" leaves the path as it is, with no file there, and a kind that is none of the known
    // words is itself taken as the path, as "/dev/zero" is. The chain continues across the #ifdef,
    // so the branch for the FIFO can drop out without breaking it.
    if (kind == "file")
        QVERIFY(TestFiles::write(path, bytes));
    else if (kind == "folder")
        path = dir.path();
#ifdef Q_OS_UNIX
    else if (kind == "fifo")
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif
    else if (kind != "missing")
        path = kind;

    const ReportRead read = readReportFile(path, files);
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

    // Cuts and fills add up to 25 on 22 lines. As each line must have at least one volume, 3 lines
    // have both. The next row expects the same counts, since both pairs of column ends must divide
    // the columns alike.
    QTest::newRow("cut-fill, 20 and 35") << "cut-fill.txt" << 20 << 35 << 22 << 15 << 10;
    QTest::newRow("cut-fill, 24 and 40") << "cut-fill.txt" << 24 << 40 << 22 << 15 << 10;
    // The paged report has 40 items, of which 20 are kept. 13 cuts and 9 fills on 20 lines mean
    // that 2 lines have both volumes.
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
    // Each kept item ends in CR LF, the last one too, so the number of line ends is the number of
    // lines.
    QCOMPARE(read.text.count(QStringLiteral("\r\n")), lines);

    const auto divided = divideReport(read.text, colEnd1, colEnd2);
    QVERIFY(std::holds_alternative<Division>(divided));
    const Intervals &intervals = std::get<Division>(divided).intervals;
    // The list has one record more at each end than there are lines. For 22 lines it has 24
    // records, and the lines are those with the indexes 1 to 22.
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
        // For the last line this looks at the extra record at the end, which therefore has to
        // carry the last End Depth as its Initial Depth. In between it checks that no interval is
        // skipped or repeated.
        QCOMPARE(intervals[k + 1].InitialDepth, r.EndDepth);
        // A line may have only one of the two volumes, so an empty field is accepted here; that
        // both are empty is ruled out after the loop.
        for (const QString &volume : {r.CutVolume, r.FillVolume}) {
            bool isNumber = false;
            volume.toDouble(&isNumber);
            QVERIFY2(volume.isEmpty() || isNumber, qPrintable(volume));
        }
        QVERIFY(!r.CutVolume.isEmpty() || !r.FillVolume.isEmpty());
        // The bool counts as 1 or 0, so a line with both volumes adds to both sums.
        cutCount += !r.CutVolume.isEmpty();
        fillCount += !r.FillVolume.isEmpty();
    }
    QCOMPARE(cutCount, cuts);
    QCOMPARE(fillCount, fills);
}

// The main function this expands to creates no GUI application, so the tests need no display. Qt
// Test runs the slots in the order of their declaration, which is what puts the memory test first.
QTEST_GUILESS_MAIN(TestReportReader)
#include "tst_reportreader.moc"
