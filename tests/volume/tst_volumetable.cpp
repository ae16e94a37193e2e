/*
 * Checks buildVolumeTable() from parsed intervals to the finished depth and volume texts,
 * comparing strings so that rounding, sign and decimal mark all count. The data table feeds small
 * interval lists through one test function, where a row states either the expected table or that
 * the whole list is refused. Most rows come from two helpers that turn plain volume lists into
 * intervals and expected rows with matching depths. A separate test fills the table to its row
 * limit and then goes one interval past it.
 */
#include "volume/volumetable.h"

#include "report/intervals.h"
#include "report/reportreader.h"
#include "support/intervalsfixture.h"
#include "support/testfiles.h"

#include <QLocale>
#include <QTest>

// QTest columns are stored by metatype, and the expected column is a QList of this type.
Q_DECLARE_METATYPE(VolumeRow)

namespace {

using IntervalsFixture::interval;
using IntervalsFixture::intervalList;

// Intervals with the given volumes as cut volumes, at the depths 1, 2, ...
Intervals cutVolumes(const QStringList &volumes)
{
    QList<IntervalRecord> intervals;
    for (qsizetype i = 0; i < volumes.size(); ++i)
        intervals.append(interval(QString::number(i + 1), volumes[i], QString()));
    // The closing depth ends the last interval, so n volumes give n + 1 rows: two volumes have the
    // depths 1 and 2 and close at 3.
    return intervalList(intervals, QString::number(volumes.size() + 1));
}

// The rows expected for cutVolumes(): depths 1, 2, ... with these volume texts.
QList<VolumeRow> volumeColumn(const QStringList &volumes)
{
    QList<VolumeRow> rows;
    for (qsizetype i = 0; i < volumes.size(); ++i)
        rows.append({QString::number(i + 1), volumes[i]});
    return rows;
}

} // namespace

// Qt Test runs the private slots as tests and pairs build() with build_data() by the _data suffix,
// so renaming one without the other cuts build() off from its rows.
class TestVolumeTable : public QObject
{
    Q_OBJECT

private slots:
    void build_data();
    void build();
    void largestList();
};

void TestVolumeTable::build_data()
{
    QTest::addColumn<Intervals>("intervals");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QList<VolumeRow>>("expected");

    const QString english = QStringLiteral("en_US");
    const QString german = QStringLiteral("de_DE");
    const QString french = QStringLiteral("fr_FR");
    // The totals are those after each volume, one per volume. The first row has nothing summed yet
    // and reads "0.0", so it is put in front here; a computed total below 1 has no leading zero,
    // as in ".0".
    const auto sums = [&](const char *name, const QString &locale, const QStringList &volumes,
                          const QStringList &totals) {
        QTest::newRow(name) << cutVolumes(volumes) << locale << true << volumeColumn(QStringList{"0.0"} + totals);
    };
    // One bad volume refuses the whole list, even after a good one, so no partial table is
    // expected.
    const auto refused = [&](const char *name, const QString &locale, const QStringList &volumes) {
        QTest::newRow(name) << cutVolumes(volumes) << locale << false << QList<VolumeRow>{};
    };

    // 12.2, then 12.2 + 4.5 = 16.7, then the cut 0.04 rather than the fill 7 gives 16.74, shown as
    // 16.7.
    QTest::newRow("worked example") << intervalList(
        {interval("100.0", "12.2", ""), interval("101.5", "", "4.5"), interval("103.0", "0.04", "7")}, "104.0")
                                    << english << true
                                    << QList<VolumeRow>{
                                           {"100.0", "0.0"}, {"101.5", "12.2"}, {"103.0", "16.7"}, {"104.0", "16.7"}};
    QTest::newRow("no Fill Grid yet") << Intervals{} << english << false << QList<VolumeRow>{};
    QTest::newRow("no element 1") << Intervals{IntervalRecord{}} << english << false << QList<VolumeRow>{};
    QTest::newRow("empty report gives one row")
        << intervalList({}, "") << english << true << QList<VolumeRow>{{"", "0.0"}};
    QTest::newRow("cut volume wins over fill volume") << intervalList({interval("5", "3", "5")}, "6") << english << true
                                                      << QList<VolumeRow>{{"5", "0.0"}, {"6", "3.0"}};
    QTest::newRow("empty cut volume takes fill volume") << intervalList({interval("5", "", "2.5")}, "6") << english
                                                        << true << QList<VolumeRow>{{"5", "0.0"}, {"6", "2.5"}};
    QTest::newRow("neither volume refused")
        << intervalList({interval("5", "1", ""), interval("6", "", "")}, "7") << english << false << QList<VolumeRow>{};

    // The example report at the column ends 20 and 35, each row the hand sum to a tenth.
    const auto example = divideReport(readReportFile(TestFiles::example("cut-fill.txt")).text, 20, 35);
    QList<VolumeRow> exampleRows;
    const QStringList exampleTotals{"0.0",   "14.3",  "22.0",  "38.7",  "43.4",  "59.3",  "63.5",  "76.7",
                                    "78.6",  "97.1",  "101.7", "119.9", "140.7", "147.4", "157.9", "183.7",
                                    "207.5", "231.4", "270.5", "272.6", "294.2", "307.2", "314.7"};
    const QStringList exampleDepths{"100.00", "101.50", "103.00", "104.00", "106.00", "107.50", "108.00", "109.50",
                                    "112.00", "113.00", "114.50", "116.00", "118.00", "119.00", "120.50", "121.00",
                                    "122.50", "124.50", "126.00", "127.00", "128.50", "130.50", "132.00"};
    // Both lists are read with the same k, so a total added to one needs its depth in the other.
    for (qsizetype k = 0; k < exampleTotals.size(); ++k)
        exampleRows.append({exampleDepths[k], exampleTotals[k]});
    QTest::newRow("examples/cut-fill.txt at 20 and 35")
        << std::get<Division>(example).intervals << english << true << exampleRows;

    // The exact sum is carried, not the shown text: 0.04 shows .0, but 0.08 shows .1.
    sums("small volumes accumulate", english, {"0.04", "0.04"}, {".0", ".1"});
    sums("totals below 1 and a later zero", english, {"0.6", "-0.6"}, {".6", ".0"});
    sums("no grouping of thousands", english, {"1234.56", "1000"}, {"1234.6", "2234.6"});
    // A single cannot hold tenths from 2^24 on. The last total is 16777216.15, a half that goes up
    // to .2.
    sums("above 2^24", english, {"16777216", "0.1", "0.1", "-0.05"},
         {"16777216.0", "16777216.1", "16777216.2", "16777216.2"});
    sums("above 10^12", english, {"999999999999.96", "0.05", "123456789012.34"},
         {"1000000000000.0", "1000000000000.0", "1123456789012.4"});
    // Doubles near 1e15 lie 0.125 apart, so adding 0.05 to one would change nothing.
    sums("above 10^15 every tenth counts", english, {"1e15", "0.05", "0.05"},
         {"1000000000000000.0", "1000000000000000.1", "1000000000000000.1"});
    sums("negative totals", english, {"-0.5", "-12.25", "20"}, {"-.5", "-12.8", "7.3"});
    // The sign is dropped only when the shown tenth is zero: -0.04 gives .0, while -0.05 is a half
    // and gives -.1.
    sums("negative rounding to zero shows .0", english, {"-0.04", "-0.01"}, {".0", "-.1"});
    sums("exact halves away from zero", english, {"0.25", "0.1", "0.1", "-0.9"}, {".3", ".4", ".5", "-.5"});
    // The double nearest to 0.35 lies just below it and would round to .3.
    sums("0.35 is an exact half", english, {"0.35", "-0.7"}, {".4", "-.4"});
    sums("plus sign, exponents and blanks", english, {"+1e3", " 2.5E-2\t", "0.025"}, {"1000.0", "1000.0", "1000.1"});
    sums("30-digit volume", english, {"123456789012345678901234567890", "0.05"},
         {"123456789012345678901234567890.0", "123456789012345678901234567890.1"});
    // 20 digits no longer fit 64 bits: a total kept in them would wrap around.
    sums("20-digit volumes above 2^64", english, {"98765432109876543211", "1844674407370955161.7", "-0.05"},
         {"98765432109876543211.0", "100610106517247498372.7", "100610106517247498372.7"});
    // The 0.05 must survive beside a number 39 digits long and still be there once that number
    // cancels out.
    sums("3e38 beside 0.05", english, {"0.05", "3e38", "-3e38"},
         {".1", "300000000000000000000000000000000000000.1", ".1"});
    // 0.05 alone is a half and goes up; less 1e-100 it falls just short and goes down.
    sums("a digit at the 100th place breaks a tie", english, {"0.05", "-1e-100"}, {".1", ".0"});
    // The limit is halfway between the largest single and 2^128, where rounding to a single
    // overflows. It is the exact value that counts: this one is accepted although its text shows
    // the limit itself.
    sums("largest volume below the single overflow", english, {"340282356779733661637539395458142568447.99"},
         {"340282356779733661637539395458142568448.0"});
    sums("German decimal comma", german, {"12,2", "4,5"}, {"12,2", "16,7"});
    sums("German locale, report points", german, {"14.31", "7.73", "16,62"}, {"14,3", "22,0", "38,7"});
    // A lone point is a decimal mark even where the locale groups with it, so this is 1.234 and
    // not 1234.
    sums("German 1.234 reads with its point", german, {"1.234"}, {"1,2"});
    sums("French", french, {"0,5", "1.25", "-2"}, {",5", "1,8", "-,3"});
    // Both marks make the grouping plain, under every locale.
    sums("grouped volumes", english, {"1,204.780", "3,002,417.5", "1.204,78"}, {"1204.8", "3003622.3", "3004827.1"});
    sums("grouped volumes, German", german, {"1.234,5", "1,234.5"}, {"1234,5", "2469,0"});

    refused("volume with a unit", english, {"1", "12 m3"});
    refused("word", english, {"1", "abc"});
    refused("NaN", english, {"NaN"});
    refused("inf", english, {"inf"});
    refused("two minus signs", english, {"--5"});
    refused("exponent without digits", english, {"1e"});
    refused("decimal comma under English", english, {"12,5"});
    // A lone comma before three digits could be a group or a decimal mark; English refuses it
    // rather than pick one.
    refused("English group separator", english, {"1,234"});
    refused("a group with two digits", english, {"1,20.5"});
    refused("a group with four digits", english, {"1,2345.0"});
    refused("two points", english, {"1.2.3"});
    refused("10,000 digits", english, {QString(10000, '7')});
    refused("40-digit volume beyond the single range", english, {"1234567890123456789012345678901234567890"});
    refused("1e39", english, {"1e39"});
    refused("single overflow itself", english, {"340282356779733661637539395458142568448"});
    refused("huge exponent", english, {"1e99999999999999999999"});
    // Partner of the accepted 1e-100: the 100th decimal place is the last one taken.
    refused("digit beyond the 100th place", english, {"1e-101"});
    // Each volume is in range alone; the sum 4e38 is not, so totals are checked as well as
    // volumes.
    refused("total beyond the single range", english, {"300000000000000000000000000000000000000", "1e38"});
    refused("total beyond the single range, many decimals", english,
            {"340282356779733661637539395458142568447.99", "0.01"});
}

void TestVolumeTable::build()
{
    QFETCH(Intervals, intervals);
    QFETCH(QString, locale);
    QFETCH(bool, valid);
    QFETCH(QList<VolumeRow>, expected);

    const std::optional<QList<VolumeRow>> table = buildVolumeTable(intervals, QLocale(locale));
    QCOMPARE(table.has_value(), valid);
    // A refused table is an empty optional, which must not be dereferenced below.
    if (!valid)
        return;
    // QCOMPARE leaves the function on a mismatch, so at(i) stays within the table.
    QCOMPARE(table->size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QCOMPARE(table->at(i).depth, expected[i].depth);
        QCOMPARE(table->at(i).volume, expected[i].volume);
    }
}

void TestVolumeTable::largestList()
{
    // The 16-bit row counter holds 32,766 data rows and not one more. 32,765 volumes of 0.01:
    // every row is its hundredths taken to a tenth, the last 327.65 away from zero.
    QList<IntervalRecord> intervals(MaxVolumeRows - 1, interval("1.0", "0.01", ""));
    const Intervals largest = intervalList(intervals, "2.0");
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const auto table = buildVolumeTable(largest, english);
    QVERIFY(table);
    QCOMPARE(table->size(), MaxVolumeRows);
    for (int k = 1; k < MaxVolumeRows; ++k) {
        // Row k totals k hundredths, and adding 5 before the division takes halves up: k = 4 gives
        // 0 (".0"), k = 5 gives 1 (".1"), k = 95 gives 10 ("1.0").
        const int tenths = (k + 5) / 10;
        const QString expected = (tenths >= 10 ? QString::number(tenths / 10) : QString()) + '.'
                                 + QString::number(tenths % 10);
        QCOMPARE(table->at(k).volume, expected);
    }
    // A fixed text for the last row, independent of the formula above: (32765 + 5) / 10 = 3277
    // tenths.
    QCOMPARE(table->constLast().volume, QStringLiteral("327.7"));

    Intervals tooLong = largest;
    // Goes in at index 1, behind the leading element that holds no interval. With 32,766 intervals
    // the table would need 32,767 rows.
    tooLong.insert(1, interval("0.5", "0.5", ""));
    QVERIFY(!buildVolumeTable(tooLong, english));
}

QTEST_GUILESS_MAIN(TestVolumeTable)
#include "tst_volumetable.moc"
