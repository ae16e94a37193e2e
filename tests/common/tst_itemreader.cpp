/*
 * Tests how ItemReader cuts bytes into items at commas and line ends, how decodeItem turns bytes
 * into text, and what ItemWriter sends to a device. Slots ending in _data fill tables, and Qt Test
 * runs the slot of the same name once for each row. The tables go through readAll, which collects
 * items until the reader has no more. The writer tests compare the bytes in a buffer, read them
 * back through readAll, or use a device that stops taking bytes. settingsBytes links both halves:
 * the reader must split it into four items and the writer must produce it.
 */
#include "common/itemreader.h"
#include "common/itemwriter.h"

#include <QBuffer>
#include <QTest>

namespace {

// Without a second argument commas separate, as in the settings table; reportCommas passes
// DigitsJoin for the other reading.
QStringList readAll(const QByteArray &bytes, ItemReader::Commas commas = ItemReader::Commas::Separate)
{
    ItemReader reader(bytes, commas);
    QStringList items;
    while (!reader.atEnd()) {
        const std::optional<QString> item = reader.readItem();
        // An empty optional means no item, which differs from an item with empty text; stopping
        // here also keeps the dereference below valid.
        if (!item)
            break;
        items << *item;
    }
    return items;
}

// A device that takes at most `limit` bytes in all and fails every write after that: the write
// that crosses the limit is a short write.
class FailingDevice : public QIODevice
{
public:
    // Opened here because QIODevice::write refuses a device that is not open, and the writer would
    // then never reach writeData.
    explicit FailingDevice(qint64 limit)
        : m_limit(limit)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    // Holds the bytes taken so far; its size is also the count that writeData measures against the
    // limit.
    QByteArray written;

protected:
    // QIODevice declares this pure virtual, so it has to exist even for a device that is only
    // written to.
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        // With a limit of 5, a write of 17 bytes finds room for 5, stores 5 and returns 5; the
        // next write finds room 0 and returns -1.
        const qint64 room = m_limit - written.size();
        if (room <= 0)
            return -1;
        const qint64 taken = std::min(room, size);
        written.append(data, taken);
        return taken;
    }

private:
    qint64 m_limit;
};

// writerBytes expects exactly these bytes for a text, 40, a text and 60. Each text takes 17 bytes
// with its quotes and line end and each number 4, so there are 42 in all.
const QByteArray settingsBytes = QByteArray::fromHex(
    "225B2054657874436F6C5F31205D220D0A34300D0A225B2054657874436F6C5F32205D220D0A36300D0A");

} // namespace

class TestItemReader : public QObject
{
    Q_OBJECT

private slots:
    void items_data();
    void items();
    void reportCommas_data();
    void reportCommas();
    void readingPastTheEnd();
    void rawItemIsAViewIntoTheBytes();
    void decoding_data();
    void decoding();
    void writerBytes();
    void writerRoundTrip();
    void failingDevice_data();
    void failingDevice();
};

void TestItemReader::items_data()
{
    // The column names and types must match the QFETCH lines in items(), which look the values up
    // by name while the test runs.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("empty file gives no item") << QByteArray() << QStringList();
    QTest::newRow("one item without line end") << QByteArray("40") << QStringList{"40"};
    // A line end closes the item before it and opens none after it, so no empty item follows once
    // the bytes are used up.
    QTest::newRow("item then CR LF gives one item") << QByteArray("a\r\n") << QStringList{"a"};
    // The comma closes "a" and the line end closes a second item with nothing in it. When the
    // bytes stop right after the comma, as in "a," below, there is no second item.
    QTest::newRow("comma before CR LF gives an empty item") << QByteArray("a,\r\n") << QStringList{"a", ""};
    QTest::newRow("CR LF alone is one empty item") << QByteArray("\r\n") << QStringList{""};
    QTest::newRow("blank line between items") << QByteArray("a\r\n\r\nb") << QStringList{"a", "", "b"};
    QTest::newRow("LF-only line ends") << QByteArray("a\nb\n\nc") << QStringList{"a", "b", "", "c"};
    QTest::newRow("CR-only line ends") << QByteArray("a\rb\r\rc\r") << QStringList{"a", "b", "", "c"};
    // CR followed by LF is one line end, but the reverse order is two, each closing an empty item.
    QTest::newRow("LF then CR are two line ends") << QByteArray("\n\r") << QStringList{"", ""};
    // The first CR closes "a"; the second pairs with the LF and closes an empty item before "b".
    QTest::newRow("lone CR before CR LF") << QByteArray("a\r\r\nb") << QStringList{"a", "", "b"};
    QTest::newRow("mixed line ends") << QByteArray("a\r\nb\nc\rd") << QStringList{"a", "b", "c", "d"};
    QTest::newRow("commas separate items") << QByteArray("a,b,c\r\n") << QStringList{"a", "b", "c"};
    QTest::newRow("empty item between commas") << QByteArray("a,,b") << QStringList{"a", "", "b"};
    QTest::newRow("leading comma") << QByteArray(",a") << QStringList{"", "a"};
    QTest::newRow("comma at the end of the file") << QByteArray("a,") << QStringList{"a"};
    QTest::newRow("blanks and tabs before and after items") << QByteArray("  a  ,\t b \t\r\n") << QStringList{"a", "b"};
    QTest::newRow("blanks inside an item stay") << QByteArray(" 100.0 > 101.5 ,c") << QStringList{"100.0 > 101.5", "c"};
    QTest::newRow("line of blanks is one empty item") << QByteArray("   \r\nx") << QStringList{"", "x"};
    // Blanks after the last line end still make an item, trimmed to nothing, while a comma at the
    // end of the file makes none.
    QTest::newRow("blanks at the end of the file") << QByteArray("a\r\n  ") << QStringList{"a", ""};
    QTest::newRow("quoted item keeps its comma") << QByteArray("\"a,b\",c") << QStringList{"a,b", "c"};
    QTest::newRow("quoted item keeps its blanks") << QByteArray("\" a \"\r\n") << QStringList{" a "};
    QTest::newRow("blanks before a quote") << QByteArray("  \"a\"") << QStringList{"a"};
    // Once the quote is closed, everything up to the next comma is dropped, including the second
    // quoted part: x"y" vanishes and "b" is the next item.
    QTest::newRow("rest after closing quote dropped up to comma")
        << QByteArray("\"a\"x\"y\",b") << QStringList{"a", "b"};
    QTest::newRow("rest after closing quote dropped up to line end")
        << QByteArray("\"a\" x\r\nb") << QStringList{"a", "b"};
    // Dropping stops at the comma itself, so the line end behind it closes an empty item of its
    // own.
    QTest::newRow("quoted item then comma before line end") << QByteArray("\"a\",\r\nb") << QStringList{"a", "", "b"};
    // Inside the open quote the comma and the trailing blank belong to the text; the line end
    // closes the item although no quote did.
    QTest::newRow("unclosed quote ends at its line end") << QByteArray("\"abc, d \r\nx") << QStringList{"abc, d ", "x"};
    QTest::newRow("unclosed quote ends at a lone LF") << QByteArray("\"abc, d\nx") << QStringList{"abc, d", "x"};
    QTest::newRow("unclosed quote ends at a lone CR") << QByteArray("\"abc, d\rx") << QStringList{"abc, d", "x"};
    QTest::newRow("unclosed quote at the end of the file") << QByteArray("\"abc") << QStringList{"abc"};
    QTest::newRow("empty quoted item") << QByteArray("\"\",a") << QStringList{"", "a"};
    // A quote has its meaning only as the first character after any leading blanks. Here it comes
    // after "ab", so the comma still separates.
    QTest::newRow("quote inside an unquoted item is ordinary")
        << QByteArray("ab\"c,d\"") << QStringList{"ab\"c", "d\""};
    QTest::newRow("settings file for 40 and 60")
        << settingsBytes << QStringList{"[ TextCol_1 ]", "40", "[ TextCol_2 ]", "60"};
    QTest::newRow("key and value on one line")
        << QByteArray("\"[ TextCol_1 ]\",40\r\n") << QStringList{"[ TextCol_1 ]", "40"};
    // The lengths 5 and 3 are given because a literal without one would be read only up to the
    // NUL, leaving just "a".
    QTest::newRow("NUL is an ordinary character")
        << QByteArray("a\0b,c", 5) << QStringList{QString::fromUtf16(u"a\0b", 3), "c"};
    // Longer than the 16-byte blocks the scan works in, with the stops at varied offsets.
    QTest::newRow("long items") << QByteArray(
        "0123456789abcdefghij,0123456789abcdef\r\n0123456789abcdefghijklmnopq\"0123456789abcdef\"")
                                << QStringList{"0123456789abcdefghij", "0123456789abcdef",
                                               "0123456789abcdefghijklmnopq\"0123456789abcdef\""};
}

void TestItemReader::items()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    QCOMPARE(readAll(bytes), expected);
}

// In a report a comma with a digit on both sides is part of a number; settings.ini reads every
// comma as a separator, as it always has.
void TestItemReader::reportCommas_data()
{
    // Each row holds the same bytes with the items expected under both comma rules, so a row with
    // two equal lists shows a comma that the digit rule leaves alone.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QStringList>("report");

    QTest::newRow("a grouped number") << QByteArray("1,204.780") << QStringList{"1", "204.780"}
                                      << QStringList{"1,204.780"};
    // All three commas stand between digits, so the report keeps the line as one item, while the
    // settings rule cuts it into four.
    QTest::newRow("decimal commas") << QByteArray("0,00 > 0,50      12,35\r\n")
                                    << QStringList{"0", "00 > 0", "50      12", "35"}
                                    << QStringList{"0,00 > 0,50      12,35"};
    QTest::newRow("several groups") << QByteArray("3,002,417.5") << QStringList{"3", "002", "417.5"}
                                    << QStringList{"3,002,417.5"};
    // The comma has a digit before it but a blank after it. The blank is not skipped when looking
    // for a digit, so the comma separates.
    QTest::newRow("comma then blank") << QByteArray("3.5, 2.0 > 3.0") << QStringList{"3.5", "2.0 > 3.0"}
                                      << QStringList{"3.5", "2.0 > 3.0"};
    QTest::newRow("blank then comma") << QByteArray("3 ,4") << QStringList{"3", "4"} << QStringList{"3", "4"};
    QTest::newRow("letter before the comma") << QByteArray("a,1") << QStringList{"a", "1"} << QStringList{"a", "1"};
    QTest::newRow("letter after the comma") << QByteArray("1,a") << QStringList{"1", "a"} << QStringList{"1", "a"};
    QTest::newRow("a date and a time") << QByteArray("Printed: 14.03.2024, 09:42")
                                       << QStringList{"Printed: 14.03.2024", "09:42"}
                                       << QStringList{"Printed: 14.03.2024", "09:42"};
    QTest::newRow("comma at the start of an item")
        << QByteArray("1,,2") << QStringList{"1", "", "2"} << QStringList{"1", "", "2"};
    QTest::newRow("comma at the end of an item")
        << QByteArray("12,\r\n3") << QStringList{"12", "", "3"} << QStringList{"12", "", "3"};
    QTest::newRow("comma at the end of the bytes") << QByteArray("12,") << QStringList{"12"} << QStringList{"12"};
    // The character just before the comma is the line end, not the 1, so the comma closes an empty
    // item under both rules.
    QTest::newRow("a line end before the comma")
        << QByteArray("1\r\n,2") << QStringList{"1", "", "2"} << QStringList{"1", "", "2"};
    // The comma after the closing quote has a quote on its left and separates; the one in "2,3"
    // has digits on both sides and joins in a report.
    QTest::newRow("quotes as before") << QByteArray("\"1, 5\",2,3") << QStringList{"1, 5", "2", "3"}
                                      << QStringList{"1, 5", "2,3"};
    // The dropped rest follows the comma rule too: settings drop "1" and go on with "2", a report
    // drops "1,2" and goes on with "b".
    QTest::newRow("after a closing quote up to the comma that ends the item")
        << QByteArray("\"a\"1,2,b") << QStringList{"a", "2", "b"} << QStringList{"a", "b"};
    QTest::newRow("settings file for 40 and 60")
        << settingsBytes << QStringList{"[ TextCol_1 ]", "40", "[ TextCol_2 ]", "60"}
        << QStringList{"[ TextCol_1 ]", "40", "[ TextCol_2 ]", "60"};
    QTest::newRow("settings key and value on one line") << QByteArray("\"[ TextCol_1 ]\",40,\"[ TextCol_2 ]\",60")
                                                        << QStringList{"[ TextCol_1 ]", "40", "[ TextCol_2 ]", "60"}
                                                        << QStringList{"[ TextCol_1 ]", "40", "[ TextCol_2 ]", "60"};
}

void TestItemReader::reportCommas()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, settings);
    QFETCH(QStringList, report);
    QCOMPARE(readAll(bytes), settings);
    QCOMPARE(readAll(bytes, ItemReader::Commas::DigitsJoin), report);
}

void TestItemReader::readingPastTheEnd()
{
    const QByteArray bytes("key\r\n");
    ItemReader reader(bytes);
    QVERIFY(!reader.atEnd());
    // Reading "key" also takes the CR LF behind it, so the position is then 5, the size of the
    // bytes, and no empty item is left over.
    QCOMPARE(reader.readItem(), std::optional<QString>(QStringLiteral("key")));
    QVERIFY(reader.atEnd());
    QCOMPARE(reader.position(), bytes.size());
    // Past the end both calls return an empty optional, not an empty text, which would be a valid
    // item.
    QVERIFY(!reader.readItem());
    QVERIFY(!reader.readRawItem());
    QVERIFY(reader.atEnd());

    // The braces matter: with round brackets this line would declare a function instead of a
    // reader.
    ItemReader empty{QByteArrayView()};
    QVERIFY(empty.atEnd());
    QVERIFY(!empty.readRawItem());
}

void TestItemReader::rawItemIsAViewIntoTheBytes()
{
    const QByteArray bytes("x, \"a,b\" ,c");
    ItemReader reader(bytes);
    QCOMPARE(reader.readRawItem()->data(), bytes.constData());
    const std::optional<QByteArrayView> quoted = reader.readRawItem();
    // The comma is at index 1, the blank at 2 and the quote at 3, so the view has to begin at
    // index 4, behind the quote.
    QCOMPARE(quoted->data(), bytes.constData() + 4);
    QCOMPARE(*quoted, QByteArrayView("a,b"));
    // The blank between the closing quote and the comma is dropped with the rest of the second
    // item and does not show up here.
    QCOMPARE(*reader.readRawItem(), QByteArrayView("c"));
}

void TestItemReader::decoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain text") << QByteArray("Depth > 12") << QStringLiteral("Depth > 12");
    QTest::newRow("multi-byte character") << QByteArray("\xc3\xa9t\xc3\xa9") << QStringLiteral(u"été");
    // The literal is split because a hex escape takes in every hex digit that follows, and b is
    // one: unsplit, it would be read as \xffb.
    QTest::newRow("invalid byte") << QByteArray("a\xff"
                                                "b")
                                  << QStringLiteral(u"a\uFFFDb");
    QTest::newRow("sequence cut off at the item's end") << QByteArray("a\xc3") << QStringLiteral(u"a\uFFFD");
}

// Each row is decoded alone and then in front of a lone \xa9. After the row ending in \xc3, a
// decoder that kept its state would join the two bytes into é instead of giving a replacement
// character for each.
void TestItemReader::decoding()
{
#ifdef Q_OS_WIN
    QSKIP("The rows are written for a system code page of UTF-8");
#endif
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QCOMPARE(decodeItem(bytes), expected);
    // The cut-off sequence must not be carried into the next item.
    QCOMPARE(readAll(bytes + ",\xa9"), (QStringList{expected, QStringLiteral(u"\uFFFD")}));
}

void TestItemReader::writerBytes()
{
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    ItemWriter writer(buffer);
    writer.writeText(QStringLiteral("[ TextCol_1 ]"));
    writer.writeNumber(40);
    // A text is written in quotes and a number bare, each followed by CR LF.
    QCOMPARE(buffer.data(), QByteArray("\"[ TextCol_1 ]\"\r\n40\r\n"));

    writer.writeText(QStringLiteral("[ TextCol_2 ]"));
    writer.writeNumber(60);
    QCOMPARE(buffer.data(), settingsBytes);

    writer.writeNumber(-1);
    writer.writeNumber(0);
    // The buffer keeps growing, so the four earlier items are cut off to compare just the two new
    // numbers.
    QCOMPARE(buffer.data().sliced(settingsBytes.size()), QByteArray("-1\r\n0\r\n"));
}

void TestItemReader::writerRoundTrip()
{
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    ItemWriter writer(buffer);
    // The outer blanks and the comma come back only because the text is quoted; unquoted, the
    // reader would trim the blanks and split at the comma.
    writer.writeText(QStringLiteral(" a, b "));
    // A null text must still take its place as an item, or the number after it would move up by
    // one.
    writer.writeText(QString());
    writer.writeNumber(-32768);
    QCOMPARE(readAll(buffer.data()), (QStringList{" a, b ", "", "-32768"}));
}

void TestItemReader::failingDevice_data()
{
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("first write fails") << qint64(0) << QByteArray();
    QTest::newRow("short first write") << qint64(5) << QByteArray("\"[ Te");
    // 17 bytes are exactly the first text with its quotes and line end, so the failure falls on
    // the start of the next item.
    QTest::newRow("second write fails") << qint64(17) << QByteArray("\"[ TextCol_1 ]\"\r\n");
    // One byte short of the 42, so just the final LF is missing.
    QTest::newRow("short last write") << qint64(41) << settingsBytes.first(41);
}

void TestItemReader::failingDevice()
{
    QFETCH(qint64, limit);
    QFETCH(QByteArray, written);

    FailingDevice device(limit);
    ItemWriter writer(device);
    writer.writeText(QStringLiteral("[ TextCol_1 ]"));
    writer.writeNumber(40);
    writer.writeText(QStringLiteral("[ TextCol_2 ]"));
    writer.writeNumber(60);
    // The calls go on after the failure, and what the device holds must be an unbroken start of
    // the full output.
    QCOMPARE(device.written, written);
}

QTEST_GUILESS_MAIN(TestItemReader)
#include "tst_itemreader.moc"
