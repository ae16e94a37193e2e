// The volume ledger of an interval list: the volume table's rows, the cut, fill and net totals,
// and the answers between the depths, each against sums worked out independently.
#include "volume/volumeledger.h"

#include "common/tabletext.h"
#include "report/intervals.h"
#include "report/reportreader.h"
#include "support/intervalsfixture.h"
#include "support/ledgerfixture.h"
#include "support/testfiles.h"
#include "volume/volumeoutputs.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QTest>

#include <cstdlib>

namespace {

using IntervalsFixture::interval;
using IntervalsFixture::intervalList;
using IntervalsFixture::ownDepths;
using LedgerFixture::builtLedger;
using LedgerFixture::steps;

// A row of the volume table as the window shows it.
struct VolumeRow
{
    QString depth;
    QString volume;
};

std::variant<VolumeLedger, VolumeRefusal> ledgerOf(const Intervals &intervals, const QLocale &locale)
{
    return VolumeLedger::build(intervals, std::make_shared<const IntervalNumbers>(intervals, locale));
}

// Intervals with the given volumes as cut volumes, at the depths 1, 2, ...
Intervals cutVolumes(const QStringList &volumes)
{
    QList<IntervalRecord> intervals;
    for (qsizetype i = 0; i < volumes.size(); ++i)
        intervals.append(interval(QString::number(i + 1), volumes[i], QString()));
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

// Intervals at the depths 1, 2, ... with these cut and fill volumes, each "cut/fill".
Intervals volumes(const QStringList &pairs)
{
    QList<IntervalRecord> intervals;
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const QStringList pair = pairs[i].split(u'/');
        intervals.append(interval(QString::number(i + 1), pair[0], pair[1]));
    }
    return intervalList(intervals, QString::number(pairs.size() + 1));
}

// The plain tenth of a number of hundredths, half away from zero, as an independent sum shows it.
QString tenthsText(qint64 hundredths)
{
    const qint64 magnitude = std::llabs(hundredths);
    const qint64 tenths = (magnitude + 5) / 10;
    const QString text = QString::number(tenths / 10) + u'.' + QString::number(tenths % 10);
    return hundredths < 0 && tenths != 0 ? u'-' + text : text;
}

// "12.34" for 1234 hundredths.
QString hundredthsText(qint64 hundredths)
{
    const qint64 magnitude = std::llabs(hundredths);
    return QStringLiteral("%1%2.%3")
        .arg(hundredths < 0 ? "-" : "")
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QChar(u'0'));
}

} // namespace

Q_DECLARE_METATYPE(VolumeRow)

class TestVolumeLedger : public QObject
{
    Q_OBJECT

private slots:
    void table_data();
    void table();
    void largestTable();
    void totals_data();
    void totals();
    void totalsRefused();
    void fromBottom();
    void largestTotals();
    void answers_data();
    void answers();
    void answersRefused_data();
    void answersRefused();
    void pointer();
};

void TestVolumeLedger::table_data()
{
    QTest::addColumn<Intervals>("intervals");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QList<VolumeRow>>("expected");

    const QString english = QStringLiteral("en_US");
    const QString german = QStringLiteral("de_DE");
    const QString french = QStringLiteral("fr_FR");
    const auto sums = [&](const char *name, const QString &locale, const QStringList &volumes,
                          const QStringList &totals) {
        QTest::newRow(name) << cutVolumes(volumes) << locale << true << volumeColumn(QStringList{"0.0"} + totals);
    };
    const auto refused = [&](const char *name, const QString &locale, const QStringList &volumes) {
        QTest::newRow(name) << cutVolumes(volumes) << locale << false << QList<VolumeRow>{};
    };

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
    for (qsizetype k = 0; k < exampleTotals.size(); ++k)
        exampleRows.append({exampleDepths[k], exampleTotals[k]});
    QTest::newRow("examples/cut-fill.txt at 20 and 35")
        << std::get<Division>(example).intervals << english << true << exampleRows;
    // A divided list's depths are kept as places in its text; one that lies elsewhere, a text of
    // the list's own, keeps them all as texts. A row without a depth is kept as either.
    const auto changed = [&](const char *name, const QString &depth) {
        Intervals intervals = std::get<Division>(example).intervals;
        intervals[2].InitialDepth = depth;
        QList<VolumeRow> rows = exampleRows;
        rows[1].depth = depth;
        QTest::newRow(name) << intervals << english << true << rows;
    };
    changed("a divided list with a depth of its own", QStringLiteral("101.5"));
    changed("a divided list with an empty depth", QString());

    sums("small volumes accumulate", english, {"0.04", "0.04"}, {".0", ".1"});
    sums("totals below 1 and a later zero", english, {"0.6", "-0.6"}, {".6", ".0"});
    sums("no grouping of thousands", english, {"1234.56", "1000"}, {"1234.6", "2234.6"});
    sums("above 2^24", english, {"16777216", "0.1", "0.1", "-0.05"},
         {"16777216.0", "16777216.1", "16777216.2", "16777216.2"});
    sums("above 10^12", english, {"999999999999.96", "0.05", "123456789012.34"},
         {"1000000000000.0", "1000000000000.0", "1123456789012.4"});
    sums("above 10^15 every tenth counts", english, {"1e15", "0.05", "0.05"},
         {"1000000000000000.0", "1000000000000000.1", "1000000000000000.1"});
    sums("negative totals", english, {"-0.5", "-12.25", "20"}, {"-.5", "-12.8", "7.3"});
    sums("negative rounding to zero shows .0", english, {"-0.04", "-0.01"}, {".0", "-.1"});
    sums("exact halves away from zero", english, {"0.25", "0.1", "0.1", "-0.9"}, {".3", ".4", ".5", "-.5"});
    sums("0.35 is an exact half", english, {"0.35", "-0.7"}, {".4", "-.4"});
    // Two and three places take a tenth by a constant unit, more places by the general one.
    sums("an exact half at three places", english, {"-0.15", "0.001"}, {"-.2", "-.1"});
    sums("an exact half at four places", english, {"-0.15", "0.0001"}, {"-.2", "-.1"});
    sums("an exact half at five places", english, {"-0.15", "0.00001"}, {"-.2", "-.1"});
    sums("plus sign, exponents and blanks", english, {"+1e3", " 2.5E-2\t", "0.025"}, {"1000.0", "1000.0", "1000.1"});
    // 18 digits from the first that is not a zero are read in one short pass, more by the general
    // reader: both give the same units.
    sums("18 and 19 significant digits", english,
         {"123456789012345678", "1234567890123456789", "0.000123456789012345678", "-000.100000000000000000"},
         {"123456789012345678.0", "1358024679135802467.0", "1358024679135802467.0", "1358024679135802466.9"});
    sums("38-digit volume", english, {"-12345678901234567890123456789012345678.00", "0.05"},
         {"-12345678901234567890123456789012345678.0", "-12345678901234567890123456789012345678.0"});
    sums("30-digit volume", english, {"123456789012345678901234567890", "0.05"},
         {"123456789012345678901234567890.0", "123456789012345678901234567890.1"});
    // 20 digits no longer fit 64 bits: a total kept in them would wrap around.
    sums("20-digit volumes above 2^64", english, {"98765432109876543211", "1844674407370955161.7", "-0.05"},
         {"98765432109876543211.0", "100610106517247498372.7", "100610106517247498372.7"});
    sums("3e38 beside 0.05", english, {"0.05", "3e38", "-3e38"},
         {".1", "300000000000000000000000000000000000000.1", ".1"});
    sums("a digit at the 100th place breaks a tie", english, {"0.05", "-1e-100"}, {".1", ".0"});
    sums("a digit at the 100th place, written out", english, {"0." + QString(99, u'0') + u'5', "0.05"}, {".0", ".1"});
    sums("largest volume below the single overflow", english, {"340282356779733661637539395458142568447.99"},
         {"340282356779733661637539395458142568448.0"});
    sums("German decimal comma", german, {"12,2", "4,5"}, {"12,2", "16,7"});
    sums("German locale, report points", german, {"14.31", "7.73", "16,62"}, {"14,3", "22,0", "38,7"});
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
    // Past the room a number keeps, and past the single range: refused, however it is read.
    refused("a volume of 200 digits", english, {"1", QString(200, u'9')});
    refused("exponent without digits", english, {"1e"});
    // The decimal mark is the report's: a comma that can only be one reads under every locale.
    sums("a decimal comma the report settles, under English", english, {"12,5"}, {"12.5"});
    refused("a comma that may group thousands, under English", english, {"12,500", "1"});
    refused("English group separator", english, {"1,234"});
    refused("a group with two digits", english, {"1,20.5"});
    refused("a group with four digits", english, {"1,2345.0"});
    refused("two points", english, {"1.2.3"});
    refused("10,000 digits", english, {QString(10000, '7')});
    refused("40-digit volume beyond the single range", english, {"1234567890123456789012345678901234567890"});
    refused("1e39", english, {"1e39"});
    refused("single overflow itself", english, {"340282356779733661637539395458142568448"});
    refused("huge exponent", english, {"1e99999999999999999999"});
    refused("digit beyond the 100th place", english, {"1e-101"});
    refused("digit beyond the 100th place, written out", english, {"0." + QString(100, u'0') + "6"});
    refused("total beyond the single range", english, {"300000000000000000000000000000000000000", "1e38"});
    refused("total beyond the single range, many decimals", english,
            {"340282356779733661637539395458142568447.99", "0.01"});
}

void TestVolumeLedger::table()
{
    QFETCH(Intervals, intervals);
    QFETCH(QString, locale);
    QFETCH(bool, valid);
    QFETCH(QList<VolumeRow>, expected);

    const auto built = ledgerOf(intervals, QLocale(locale));
    QCOMPARE(std::holds_alternative<VolumeLedger>(built), valid);
    if (!valid)
        return;
    const VolumeLedger &ledger = std::get<VolumeLedger>(built);
    QCOMPARE(ledger.rowCount(), int(expected.size()));
    for (int i = 0; i < int(expected.size()); ++i) {
        QCOMPARE(ledger.depthText(i), expected[i].depth);
        QCOMPARE(ledger.volumeText(i), expected[i].volume);
    }
    // The CSV writes plain figures as bytes in place and the others as their texts: the same as
    // the cells' texts.
    QCOMPARE(volumesCsv(ledger), TableText::csv(volumeCells(ledger)));
}

void TestVolumeLedger::largestTable()
{
    // The 16-bit row counter holds 32,766 data rows and not one more. 32,765 volumes of 0.01:
    // every row is its hundredths taken to a tenth, the last 327.65 away from zero.
    QList<IntervalRecord> intervals(MaxVolumeRows - 1, interval("1.0", "0.01", ""));
    const Intervals largest = intervalList(intervals, "2.0");
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const auto built = ledgerOf(largest, english);
    QVERIFY(std::holds_alternative<VolumeLedger>(built));
    const VolumeLedger &ledger = std::get<VolumeLedger>(built);
    QCOMPARE(ledger.rowCount(), MaxVolumeRows);
    for (int k = 1; k < MaxVolumeRows; ++k) {
        const int tenths = (k + 5) / 10;
        const QString expected = (tenths >= 10 ? QString::number(tenths / 10) : QString()) + '.'
                                 + QString::number(tenths % 10);
        QCOMPARE(ledger.volumeText(k), expected);
    }
    QCOMPARE(ledger.volumeText(MaxVolumeRows - 1), QStringLiteral("327.7"));

    Intervals tooLong = largest;
    tooLong.insert(1, interval("0.5", "0.5", ""));
    QCOMPARE(std::get<VolumeRefusal>(ledgerOf(tooLong, english)).reason, VolumeRefusal::TooManyRows);
}

void TestVolumeLedger::totals_data()
{
    QTest::addColumn<Intervals>("intervals");
    QTest::addColumn<QString>("locale");
    // Row by row after the first ("0.0" in every column): "cut fill net".
    QTest::addColumn<QStringList>("expected");

    const QString english = QStringLiteral("en_US");
    QTest::newRow("cut only") << volumes({"1.25/", "2.5/"}) << english << QStringList{"1.3 0.0 1.3", "3.8 0.0 3.8"};
    QTest::newRow("fill only") << volumes({"/2", "/3.04"}) << english << QStringList{"0.0 2.0 -2.0", "0.0 5.0 -5.0"};
    // The volume table counts the cut alone; the fill still counts in its own sum and the net.
    QTest::newRow("both in a row") << volumes({"5/3", "/1.5"}) << english << QStringList{"5.0 3.0 2.0", "5.0 4.5 0.5"};
    QTest::newRow("negatives") << volumes({"-2.5/-1", "/0.05"}) << english
                               << QStringList{"-2.5 -1.0 -1.5", "-2.5 -1.0 -1.6"};
    // The net is the exact difference taken to a tenth, not the difference of two rounded sums.
    QTest::newRow("net of exact sums") << volumes({"0.04/0.06"}) << english << QStringList{"0.0 0.1 0.0"};
    QTest::newRow("no intervals") << intervalList({}, "7") << english << QStringList{};
    // A term far below the others: exact where 1.25 - 1e-40 shows 1.2.
    QTest::newRow("a term far below the others")
        << volumes({"1.2/", "0.05/", "-1e-40/"}) << english << QStringList{"1.2 0.0 1.2", "1.3 0.0 1.3", "1.2 0.0 1.2"};
    // The fill goes into the net with its sign turned: a fill added to it would show 1.7.
    QTest::newRow("the fill taken from the net")
        << volumes({"1.2/0.5", "-1e-40/"}) << english << QStringList{"1.2 0.5 0.7", "1.2 0.5 0.7"};
    QTest::newRow("decimal comma") << volumes({"1,25/0,5"}) << QStringLiteral("de_DE") << QStringList{"1,3 0,5 0,8"};
    // A net whose tenths pass 64 bits beside a cut and a fill whose tenths fit them.
    QTest::newRow("net beyond 64 bits") << volumes({"900000000000000000/-900000000000000000"}) << english
                                        << QStringList{
                                               "900000000000000000.0 -900000000000000000.0 1800000000000000000.0"};

    // The example's three rows with both volumes: every fill is summed, 27.56 of it beside a cut.
    const auto example = divideReport(readReportFile(TestFiles::example("cut-fill.txt")).text, 20, 35);
    const Intervals exampleIntervals = std::get<Division>(example).intervals;
    QStringList exampleLast(exampleIntervals.size() - 3, QString());
    exampleLast.append("214.7 127.6 87.1");
    QTest::newRow("examples/cut-fill.txt") << exampleIntervals << english << exampleLast;
}

void TestVolumeLedger::totals()
{
    QFETCH(Intervals, intervals);
    QFETCH(QString, locale);
    QFETCH(QStringList, expected);

    const VolumeLedger ledger = builtLedger(intervals, QLocale(locale));
    QVERIFY(!ledger.totalsRefusal());
    QCOMPARE(ledger.rowCount(), int(intervals.size() - 1));
    // Zero as "0.0", with the locale's decimal separator.
    QCOMPARE(ledger.totalText(VolumeLedger::Net, 0), u'0' + QLocale(locale).decimalPoint() + u'0');
    for (int k = 0; k < expected.size(); ++k) {
        if (expected[k].isEmpty())
            continue;
        const QString got = ledger.totalText(VolumeLedger::Cut, k + 1) + u' '
                            + ledger.totalText(VolumeLedger::Fill, k + 1) + u' '
                            + ledger.totalText(VolumeLedger::Net, k + 1);
        QCOMPARE(got, expected[k]);
    }
    QCOMPARE(std::get<QByteArray>(totalsCsv(ledger)), TableText::csv(volumeCells(ledger, true)));
    if (!expected.isEmpty() && !expected.constLast().isEmpty()) {
        const QStringList last = expected.constLast().split(u' ');
        QCOMPARE(ledger.totalsSummary(), QStringLiteral("cut %1, fill %2, net %3").arg(last[0], last[1], last[2]));
    }
}

void TestVolumeLedger::totalsRefused()
{
    // A fill beside a cut is not read by the volume table, but the totals need it: the table
    // stands, with the refusal in place of the totals.
    const VolumeLedger ledger = builtLedger(volumes({"1/2", "3/m3"}), QLocale::c());
    QCOMPARE(ledger.rowCount(), 3);
    QCOMPARE(ledger.volumeText(2), QStringLiteral("4.0"));
    QVERIFY(ledger.totalsRefusal());
    QCOMPARE(ledger.totalsRefusal()->text(), QStringLiteral("row 2: Fill Volume is not a number"));
    QCOMPARE(ledger.totalsSummary(), QString());
    // A fill beyond the volume bounds is no volume either.
    QCOMPARE(builtLedger(volumes({"1/1e39"}), QLocale::c()).totalsRefusal()->text(),
             QStringLiteral("row 1: Fill Volume is not a number"));
}

void TestVolumeLedger::fromBottom()
{
    // The example report summed from its last depth up: each row what lies below it, worked out
    // from the exact sums (314.70 - 14.31 - 7.73 = 292.66, not 300.4 - 7.7), the last row "0.0".
    const auto example = divideReport(readReportFile(TestFiles::example("cut-fill.txt")).text, 20, 35);
    const VolumeLedger down = builtLedger(std::get<Division>(example).intervals);
    const VolumeLedger up = down.summedFromBottom();
    QVERIFY(up.fromBottom());
    const QStringList expected{"314.7", "300.4", "292.7", "276.0", "271.3", "255.4", "251.2", "238.0",
                               "236.1", "217.6", "213.0", "194.9", "174.0", "167.3", "156.8", "131.0",
                               "107.2", "83.3",  "44.2",  "42.1",  "20.5",  "7.5",   "0.0"};
    QStringList volumes;
    for (int row = 0; row < up.rowCount(); ++row)
        volumes.append(up.volumeText(row));
    QCOMPARE(volumes, expected);
    QCOMPARE(up.volumeNumber(0), 314.7);
    QCOMPARE(up.volumeNumber(up.rowCount() - 1), 0.0);
    // The totals are the same whole, which now stands in the first row.
    QCOMPARE(up.totalsSummary(), down.totalsSummary());
    QCOMPARE(up.totalText(VolumeLedger::Cut, 0), QStringLiteral("214.7"));
    QCOMPARE(up.totalText(VolumeLedger::Net, up.rowCount() - 1), QStringLiteral("0.0"));
    for (int row = 0; row < up.rowCount(); ++row)
        QCOMPARE(up.downTotal(VolumeLedger::Fill, row), down.total(VolumeLedger::Fill, row));
    // Summed from the bottom twice is the table as it was.
    const VolumeLedger again = up.summedFromBottom();
    QVERIFY(!again.fromBottom());
    for (int row = 0; row < up.rowCount(); ++row)
        QCOMPARE(again.volumeText(row), down.volumeText(row));

    // The answers look from the bottom too: below 117.30 lie 314.70 - 133.396.
    const auto answer = [&](bool atDepth, const QString &asked) {
        Decimal number;
        DecimalReader(QLocale::c()).read(asked, number);
        const auto got = atDepth ? up.volumeAt(number, asked) : up.depthOf(number, asked);
        const auto *a = std::get_if<DepthAnswer>(&got);
        return a ? a->depth + u',' + a->volume : std::get<QString>(got);
    };
    QCOMPARE(answer(true, "117.3"), QStringLiteral("117.30,181.3"));
    QCOMPARE(answer(true, "100"), QStringLiteral("100.00,314.7"));
    QCOMPARE(answer(false, "314.7"), QStringLiteral("100.00,314.7"));
    QCOMPARE(answer(false, "0"), QStringLiteral("132.00,0.0"));
    QCOMPARE(answer(false, "181.304"), QStringLiteral("117.30,181.3"));
}

void TestVolumeLedger::largestTotals()
{
    // 32,765 intervals of cut only, fill only, both and negative volumes, each row checked against
    // an independent sum in hundredths.
    QRandomGenerator random(22);
    QList<IntervalRecord> intervals;
    std::vector<qint64> cuts;
    std::vector<qint64> fills;
    for (int i = 0; i < MaxVolumeRows - 1; ++i) {
        const int kind = random.bounded(4);
        const qint64 cut = kind == 1 ? 0 : random.bounded(-5000, 100000);
        const qint64 fill = kind == 0 ? 0 : random.bounded(-5000, 100000);
        cuts.push_back(cut);
        fills.push_back(fill);
        intervals.append(interval(QString::number(i), kind == 1 ? QString() : hundredthsText(cut),
                                  kind == 0 ? QString() : hundredthsText(fill)));
    }
    const VolumeLedger ledger = builtLedger(intervalList(intervals, "40000"), QLocale::c());
    QCOMPARE(ledger.rowCount(), MaxVolumeRows);
    qint64 cut = 0;
    qint64 fill = 0;
    for (int k = 1; k < MaxVolumeRows; ++k) {
        cut += cuts[size_t(k - 1)];
        fill += fills[size_t(k - 1)];
        QCOMPARE(ledger.totalText(VolumeLedger::Cut, k), tenthsText(cut));
        QCOMPARE(ledger.totalText(VolumeLedger::Fill, k), tenthsText(fill));
        QCOMPARE(ledger.totalText(VolumeLedger::Net, k), tenthsText(cut - fill));
    }
}

void TestVolumeLedger::answers_data()
{
    QTest::addColumn<Intervals>("intervals");
    QTest::addColumn<bool>("atDepth"); // else: the depth of a volume
    QTest::addColumn<QString>("asked");
    // "depth,volume", or the reason there is none.
    QTest::addColumn<QString>("expected");

    QTest::newRow("at a boundary") << steps() << true << "101.5"
                                   << "101.50,14.3";
    // 14.31 / 2 = 7.155 exactly, half away from zero; a double holds 7.15499...
    QTest::newRow("inside an interval") << steps() << true << "100.75"
                                        << "100.75,7.2";
    QTest::newRow("inside the second interval") << steps() << true << "102.25"
                                                << "102.25,18.2";
    QTest::newRow("more places than the depths") << steps() << true << "100.755"
                                                 << "100.755,7.2";
    QTest::newRow("at the first depth") << steps() << true << "100"
                                        << "100.00,0.0";
    QTest::newRow("at the last depth") << steps() << true << "104"
                                       << "104.00,43.4";
    QTest::newRow("above the first depth") << steps() << true << "99.99"
                                           << "no volume at 99.99: the depths run from 100.00 to 104.00";
    QTest::newRow("below the last depth") << steps() << true << "104.01"
                                          << "no volume at 104.01: the depths run from 100.00 to 104.00";
    // Down to a depth means all of it: the interval of no thickness there counts.
    QTest::newRow("interval of zero thickness") << steps() << true << "103"
                                                << "103.00,38.7";
    QTest::newRow("below zero thickness") << steps() << true << "103.5"
                                          << "103.50,41.0";

    QTest::newRow("volume reached at a boundary") << steps() << false << "14.31"
                                                  << "101.50,14.3";
    QTest::newRow("volume reached inside") << steps() << false << "7.155"
                                           << "100.75,7.2";
    QTest::newRow("volume of the first depth") << steps() << false << "0"
                                               << "100.00,0.0";
    QTest::newRow("volume below one keeps its zero") << steps() << false << "0.4293"
                                                     << "100.05,0.4";
    QTest::newRow("volume within zero thickness") << steps() << false << "30"
                                                  << "103.00,30.0";
    QTest::newRow("volume never reached") << steps() << false << "43.42"
                                          << "the volume never reaches 43.42 between the depths 100.00 and 104.00";
    // The total falls and rises again: the first depth that reaches it.
    const Intervals back = intervalList({interval("0.0", "-2", ""), interval("1.0", "4", "")}, "2.0");
    QTest::newRow("first of two depths") << back << false << "-1"
                                         << "0.5,-1.0";
    QTest::newRow("after falling") << back << false << "1"
                                   << "1.8,1.0";
    QTest::newRow("a negative volume below one") << back << true << "0.2"
                                                 << "0.2,-0.4";

    // Nothing is added in a gap between intervals: within an interval the volume grows from its
    // own initial to its own end depth.
    const Intervals gap = ownDepths({{"0.00", "1.00", "10.00"}, {"1.50", "2.00", "10.00"}});
    QTest::newRow("at the end before a gap") << gap << true << "1"
                                             << "1.00,10.0";
    QTest::newRow("inside a gap") << gap << true << "1.25"
                                  << "1.25,10.0";
    QTest::newRow("at the start after a gap") << gap << true << "1.5"
                                              << "1.50,10.0";
    QTest::newRow("inside the interval after a gap") << gap << true << "1.75"
                                                     << "1.75,15.0";
    QTest::newRow("the first depth that reaches it, before a gap") << gap << false << "10"
                                                                   << "1.00,10.0";
    QTest::newRow("reached after a gap") << gap << false << "15"
                                         << "1.75,15.0";

    // Elevations that fall: the answers look the way the report runs.
    const Intervals falling = ownDepths({{"120.00", "119.75", "10.0"}, {"119.75", "119.50", "20.0"}});
    QTest::newRow("elevation inside an interval") << falling << true << "119.6"
                                                  << "119.60,22.0";
    QTest::newRow("elevation at the top") << falling << true << "120"
                                          << "120.00,0.0";
    QTest::newRow("elevation above the top") << falling << true << "121"
                                             << "no volume at 121: the depths run from 120.00 to 119.50";
    QTest::newRow("elevation of a volume") << falling << false << "20"
                                           << "119.63,20.0";

    // Volumes of many digits, or spread over many places, are summed and answered exactly.
    const Intervals residue = ownDepths(
        {{"0.00", "1.00", "0.7"}, {"1.00", "2.00", "4.440892098500626e-16"}, {"2.00", "3.00", "100"}});
    QTest::newRow("a float residue beside the volumes: at a depth") << residue << true << "0.5"
                                                                    << "0.50,0.4";
    const Intervals reached = ownDepths(
        {{"0.00", "1.00", "0.3"}, {"1.00", "2.00", "0.5"}, {"2.00", "3.00", "4.440892098500626e-16"}});
    QTest::newRow("a float residue beside the volumes: a depth") << reached << false << "0.8"
                                                                 << "2.00,0.8";
    const Intervals huge = ownDepths({{"1", "2", "1e30"}, {"2", "3", "3"}});
    QTest::newRow("1e30 at a depth") << huge << true << "1.5"
                                     << "1.5,500000000000000000000000000000.0";
    QTest::newRow("1e30 and a little") << huge << true << "2.5"
                                       << "2.5,1000000000000000000000000000001.5";
    QTest::newRow("20 digits") << ownDepths({{"0", "3", "98765432109876543211"}}) << true << "1"
                               << "1,32921810703292181070.3";
    const Intervals deep = ownDepths({{"0", "100000000000000000000", "3e37"}});
    QTest::newRow("a large depth and volume") << deep << false << "1e37"
                                              << "33333333333333333333,10000000000000000000000000000000000000.0";

    // A depth or a volume is asked with at most the places an answer carries.
    QTest::newRow("a depth of many places")
        << steps() << true << "100.0000000000000000000000000000001"
        << "100.0000000000000000000…: a depth carries at most 30 decimal places and 40 digits before its point";
    QTest::newRow("a zero volume of a million places")
        << steps() << false << "0." + QString(1'000'000, u'0') << "100.00,0.0";
    QTest::newRow("a volume beyond the single range")
        << steps() << false << "1e39"
        << "1e39: a volume lies within the single range, with at most 100 decimal places";
}

void TestVolumeLedger::answers()
{
    QFETCH(Intervals, intervals);
    QFETCH(bool, atDepth);
    QFETCH(QString, asked);
    QFETCH(QString, expected);

    const VolumeLedger ledger = builtLedger(intervals);
    QVERIFY(!ledger.answersRefusal());
    Decimal number;
    QVERIFY(DecimalReader(QLocale::c()).read(asked, number));
    const auto got = atDepth ? ledger.volumeAt(number, asked) : ledger.depthOf(number, asked);
    if (const auto *answer = std::get_if<DepthAnswer>(&got))
        QCOMPARE(answer->depth + u',' + answer->volume, expected);
    else
        QCOMPARE(std::get<QString>(got), expected);
}

void TestVolumeLedger::answersRefused_data()
{
    QTest::addColumn<Intervals>("intervals");
    QTest::addColumn<QString>("expected");

    QTest::newRow("depth not a number") << intervalList({interval("1", "2", ""), interval("2 m", "2", "")}, "3")
                                        << "row 1: End Depth is not a number";
    QTest::newRow("an interval that runs backwards")
        << intervalList({interval("1", "2", ""), interval("3", "2", "")}, "2.5")
        << "row 2: End Depth is less than Initial Depth";
    QTest::newRow("an elevation that rises")
        << ownDepths({{"120", "119", "1"}, {"119", "119.5", "1"}}) << "row 2: End Depth is greater than Initial Depth";
    QTest::newRow("overlapping intervals")
        << ownDepths({{"0", "2", "1"}, {"1.5", "3", "1"}}) << "row 2 starts above the end of row 1";
    QTest::newRow("no intervals") << intervalList({}, "") << "row 1: Depth is not a number";
    QTest::newRow("a depth of 31 places, written out")
        << ownDepths({{"0." + QString(30, u'0') + "1", "1", "1"}})
        << "row 1: Initial Depth has more than 30 decimal places or 40 digits before its point";
    QTest::newRow("a depth of many places") << ownDepths({{"0e-999", "1", "1"}})
                                            << "row 1: Initial Depth has more than 30 decimal places or 40 digits "
                                               "before its point";
}

void TestVolumeLedger::answersRefused()
{
    QFETCH(Intervals, intervals);
    QFETCH(QString, expected);

    const VolumeLedger ledger = builtLedger(intervals, QLocale::c());
    QVERIFY(ledger.answersRefusal());
    QCOMPARE(ledger.answersRefusal()->text(), expected);
    // The volume table stands all the same.
    QCOMPARE(ledger.volumeText(0), QStringLiteral("0.0"));
}

void TestVolumeLedger::pointer()
{
    // The pointer's depth is taken to the depths' places, then answered as a typed depth; a
    // decimal comma locale writes both with its own separator where the depths use it.
    const VolumeLedger ledger = builtLedger(steps());
    QCOMPARE(ledger.depthPlaces(), 2);
    const auto at = [](const VolumeLedger &l, double depth) {
        const auto got = l.volumeAt(depth);
        const auto *answer = std::get_if<DepthAnswer>(&got);
        return answer ? answer->depth + u',' + answer->volume : QString();
    };
    QCOMPARE(at(ledger, 100.7499), QStringLiteral("100.75,7.2"));
    QCOMPARE(at(ledger, 99.0), QString());

    const QLocale german(QLocale::German, QLocale::Germany);
    const VolumeLedger comma = builtLedger(intervalList({interval("1,0", "2,5", "")}, "2,0"), german);
    QCOMPARE(at(comma, 1.5), QStringLiteral("1,5,1,3"));
}

QTEST_GUILESS_MAIN(TestVolumeLedger)
#include "tst_volumeledger.moc"
