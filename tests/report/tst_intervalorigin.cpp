// What the interval list was built from: whether the table is older than the text, the rows and
// lines that correspond, and the texts of the status lines.
#include "report/intervalorigin.h"
#include "report/statustexts.h"

#include <QTest>

// The slots cover three separate questions: whether the table is out of date, how rows map to text
// lines, and how the status texts are put together.
class TestIntervalOrigin : public QObject
{
    Q_OBJECT

private slots:
    void olderThan_data();
    void olderThan();
    void rowsAndLines();
    void statusTexts();
};

void TestIntervalOrigin::olderThan_data()
{
    QTest::addColumn<int>("generation");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("colEnd1");
    QTest::addColumn<int>("colEnd2");
    QTest::addColumn<bool>("older");

    const QString report = QStringLiteral("1 > 2   3\r\n");
    // Generation 0 stands for no Fill Grid yet. An empty text then has nothing to fill from, so
    // the table is not called older; any text makes it so in the next row.
    QTest::newRow("before any Fill Grid, no text") << 0 << QString() << 20 << 35 << false;
    QTest::newRow("before any Fill Grid, a text") << 0 << report << 20 << 35 << true;
    QTest::newRow("as filled") << 1 << report << 20 << 35 << false;
    // One more character at the end is enough, and moving either column end by one also counts,
    // because both ends shape the table.
    QTest::newRow("the text edited") << 1 << report + "x" << 20 << 35 << true;
    QTest::newRow("End Column 1 moved") << 1 << report << 21 << 35 << true;
    QTest::newRow("End Column 2 moved") << 1 << report << 20 << 34 << true;
    QTest::newRow("the text emptied") << 1 << QString() << 20 << 35 << true;
}

void TestIntervalOrigin::olderThan()
{
    QFETCH(int, generation);
    QFETCH(QString, text);
    QFETCH(int, colEnd1);
    QFETCH(int, colEnd2);
    QFETCH(bool, older);

    IntervalOrigin origin;
    origin.generation = generation;
    // For generation 0 the origin keeps its default members, so those rows test the state before
    // the first filling and not a stored text.
    if (generation > 0) {
        origin.text = QStringLiteral("1 > 2   3\r\n");
        origin.colEnd1 = 20;
        origin.colEnd2 = 35;
    }
    QCOMPARE(origin.olderThan(text, colEnd1, colEnd2), older);
}

void TestIntervalOrigin::rowsAndLines()
{
    IntervalOrigin origin;
    origin.sourceLines = {0, 2, 3, 7, 0}; // three intervals from lines 2, 3 and 7, then the closing record
    QCOMPARE(origin.rowOfLine(2), 1);
    QCOMPARE(origin.rowOfLine(7), 3);
    // A line that made no interval, whether before, between or after the others, gives 0, which is
    // no row.
    QCOMPARE(origin.rowOfLine(1), 0);
    QCOMPARE(origin.rowOfLine(5), 0);
    QCOMPARE(origin.rowOfLine(8), 0);
    QCOMPARE(origin.rowOfLine(0), 0);
    QCOMPARE(origin.lineOfRow(1), 2);
    QCOMPARE(origin.lineOfRow(3), 7);
    QCOMPARE(origin.lineOfRow(4), 7); // the closing record carries row 3's end depth
    // The five elements have the indexes 0 to 4, so row 5 is past the end. It gives 0, as the
    // placeholder's row does.
    QCOMPARE(origin.lineOfRow(5), 0);
    QCOMPARE(origin.lineOfRow(0), 0);
    QCOMPARE(IntervalOrigin{}.rowOfLine(1), 0);
    QCOMPARE(IntervalOrigin{}.lineOfRow(1), 0);
}

void TestIntervalOrigin::statusTexts()
{
    ReportRead read;
    read.ok = true;
    read.itemsRead = 64;
    read.itemsKept = 22;
    QCOMPARE(StatusTexts::loaded("cut-fill.txt", read), QStringLiteral("cut-fill.txt: 22 of 64 items kept"));
    // The counts are kept while ok turns false: something was read, but not everything, and the
    // text still says how much.
    read.ok = false;
    QCOMPARE(StatusTexts::loaded("big.txt", read),
             QStringLiteral("big.txt could not be read whole: 22 of 64 items kept"));
    // A default ReportRead has failed with nothing read, and then the counts are left out.
    QCOMPARE(StatusTexts::loaded("missing.txt", ReportRead{}), QStringLiteral("missing.txt could not be read"));

    const QString older = QStringLiteral("The interval table is older than the text: press Fill Grid");
    QCOMPARE(StatusTexts::mainStatus("cut-fill.txt: 22 of 64 items kept", false),
             QStringLiteral("cut-fill.txt: 22 of 64 items kept"));
    // The dash appears only between two parts. With either part empty, as in the cases below, the
    // other stands alone, and with both empty the result is empty.
    QCOMPARE(StatusTexts::mainStatus("cut-fill.txt: 22 of 64 items kept", true),
             QStringLiteral("cut-fill.txt: 22 of 64 items kept \u2014 ") + older);
    QCOMPARE(StatusTexts::mainStatus({}, true), older);
    QCOMPARE(StatusTexts::mainStatus({}, false), QString());

    QCOMPARE(StatusTexts::volumeStatus("cut-fill.txt", 22, false), QStringLiteral("cut-fill.txt: 22 intervals"));
    // Without a file name the colon goes as well, and one interval takes the singular.
    QCOMPARE(StatusTexts::volumeStatus({}, 1, false), QStringLiteral("1 interval"));
    QCOMPARE(StatusTexts::volumeStatus("cut-fill.txt", 22, true),
             QStringLiteral("cut-fill.txt: 22 intervals \u2014 older than the interval table: press Calculate"));
    // An empty warnings summary, as a clean list gives, adds neither a dash nor any text.
    QCOMPARE(StatusTexts::filled("1 interval from 1 to 2", {}), QStringLiteral("1 interval from 1 to 2"));
    QCOMPARE(StatusTexts::filled("1 interval from 1 to 2", "1 warning: row 1 has no volume: Calculate will refuse"),
             QStringLiteral("1 interval from 1 to 2 \u2014 1 warning: row 1 has no volume: Calculate will refuse"));
}

QTEST_GUILESS_MAIN(TestIntervalOrigin)
#include "tst_intervalorigin.moc"
