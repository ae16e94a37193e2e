// Reports compared depth by depth, against volumes and differences worked out by hand as
// fractions of the intervals' volumes.
#include "volume/comparison.h"

#include "support/intervalsfixture.h"
#include "support/ledgerfixture.h"

#include <QTest>

namespace {

// A report written as "initial>end:cut" intervals, separated by ";".
std::shared_ptr<const VolumeLedger> reportOf(const QString &intervals)
{
    // Each interval must hold exactly the marks shown above: the parts are taken by index with no
    // check, so a missing ":" or ">" would read past the end of the list. "0.00>3.00:10" becomes
    // the row 0.00, 3.00, 10.
    QList<QStringList> rows;
    for (const QString &written : intervals.split(u';')) {
        const QStringList depthsAndVolume = written.split(u':');
        const QStringList depths = depthsAndVolume[0].split(u'>');
        rows.append({depths[0], depths[1], depthsAndVolume[1]});
    }
    return std::make_shared<const VolumeLedger>(LedgerFixture::builtLedger(IntervalsFixture::ownDepths(rows)));
}

// Names the reports by their place in the list, r1.txt, r2.txt and so on, which is where the names
// in the expected headers and summaries come from.
Comparison compared(const QStringList &reports, Comparison::Depths depths = Comparison::Depths::Union)
{
    QList<ComparedReport> compared;
    for (qsizetype k = 0; k < reports.size(); ++k)
        compared.append({QStringLiteral("r%1.txt").arg(k + 1), reportOf(reports[k])});
    auto built = Comparison::build(compared, depths);
    // A refusal here ends the whole run, not just the row being tested, so this helper serves only
    // reports that must be comparable. The refusals test calls build itself.
    if (const QString *refusal = std::get_if<QString>(&built))
        qFatal("refused: %s", qPrintable(*refusal));
    return std::get<Comparison>(built);
}

// The last line gets its CR LF too, so a CSV without the closing line end would not compare equal.
QByteArray csvOf(const QStringList &lines)
{
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

} // namespace

// Qt Test runs the private slots in order, and a slot whose name ends in _data fills the rows for
// the slot of the same name without that ending.
class TestComparison : public QObject
{
    Q_OBJECT

private slots:
    void table_data();
    void table();
    void volumeTableRows();
    void moreThanTwo();
    void refusals_data();
    void refusals();
    void summary_data();
    void summary();
    void pointerAndChart();
};

void TestComparison::table_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QStringList>("csv");

    // The figures are running sums down to each depth, and the difference is the first less the
    // other: at 2.00, 10 + 20 = 30 against 8 + 30 = 38 gives -8.
    QTest::newRow("same depths") << "0.00>1.00:10;1.00>2.00:20"
                                 << "0.00>1.00:8;1.00>2.00:30"
                                 << QStringList{"Depth,Volume,Other,Difference", "0.00,0.0,0.0,0.0",
                                                "1.00,10.0,8.0,2.0", "2.00,30.0,38.0,-8.0"};
    // 10/3 and 20/3 of the one interval; the other's depths write one place, the table two.
    QTest::newRow("depths that interleave")
        << "0.00>3.00:10"
        << "0.0>1.0:7;1.0>2.0:7;2.0>3.0:7"
        << QStringList{"Depth,Volume,Other,Difference", "0.00,0.0,0.0,0.0", "1.00,3.3,7.0,-3.7", "2.00,6.7,14.0,-7.3",
                       "3.00,10.0,21.0,-11.0"};
    // 1/3 - 0.15 = 0.1833: the shown 0.3 less the shown 0.2 would say 0.1.
    QTest::newRow("difference exact before it is rounded")
        << "0.00>3.00:1"
        << "0.00>1.00:0.15;1.00>3.00:0.85"
        << QStringList{"Depth,Volume,Other,Difference", "0.00,0.0,0.0,0.0", "1.00,0.3,0.2,0.2", "3.00,1.0,1.0,0.0"};
    // Outside its own 1.00 to 3.00 the other report has no volume, which leaves its cell and the
    // difference empty rather than zero. At its first depth it does have one, 0.0, and at 2.00 it
    // has half of its 5, so 20 - 2.5 = 17.5.
    QTest::newRow("one inside the other") << "0.00>1.00:10;1.00>2.00:10;2.00>3.00:10;3.00>4.00:10"
                                          << "1.00>3.00:5"
                                          << QStringList{"Depth,Volume,Other,Difference",
                                                         "0.00,0.0,,",
                                                         "1.00,10.0,0.0,10.0",
                                                         "2.00,20.0,2.5,17.5",
                                                         "3.00,30.0,5.0,25.0",
                                                         "4.00,40.0,,"};
    // Nothing is added in the gap from 1.00 to 1.50.
    QTest::newRow("a gap") << "0.00>1.00:10;1.50>2.00:10"
                           << "0.00>2.00:20"
                           << QStringList{"Depth,Volume,Other,Difference", "0.00,0.0,0.0,0.0", "1.00,10.0,10.0,0.0",
                                          "1.50,10.0,15.0,-5.0", "2.00,20.0,20.0,0.0"};
    // The rows keep the reports' own direction, from the highest elevation down, and volumes grow
    // that way: 119.00 is halfway through the other's interval, 30 x 1 / 2 = 15.
    QTest::newRow("elevations falling, both") << "120.00>119.00:10;119.00>118.00:10"
                                              << "120.00>118.00:30"
                                              << QStringList{"Depth,Volume,Other,Difference", "120.00,0.0,0.0,0.0",
                                                             "119.00,10.0,15.0,-5.0", "118.00,20.0,30.0,-10.0"};
    // Beyond what a double carries: 10^29 / 3 against 1, and 10^29 against 10^29 + 3.
    QTest::newRow("volumes of 30 digits")
        << "0.00>3.00:100000000000000000000000000000"
        << "0.00>1.00:1;1.00>3.00:100000000000000000000000000002"
        << QStringList{"Depth,Volume,Other,Difference", "0.00,0.0,0.0,0.0",
                       "1.00,33333333333333333333333333333.3,1.0,33333333333333333333333333332.3",
                       "3.00,100000000000000000000000000000.0,100000000000000000000000000003.0,-3.0"};
    // Depths of 20 places, beyond 64 bits, walked exactly: 1.5 of 3 and the other's one place.
    QTest::newRow("depths beyond 64 bits")
        << "0.00000000000000000000>3.00000000000000000000:3"
        << "0.0>1.5:6"
        << QStringList{"Depth,Volume,Other,Difference", "0.00000000000000000000,0.0,0.0,0.0",
                       "1.50000000000000000000,1.5,6.0,-4.5", "3.00000000000000000000,3.0,,"};
}

void TestComparison::table()
{
    QFETCH(QString, first);
    QFETCH(QString, other);
    QFETCH(QStringList, csv);

    // With two reports the headers are fixed words, so the names r1.txt and r2.txt given by the
    // helper do not appear in the expected lines.
    const Comparison comparison = compared({first, other});
    QCOMPARE(comparison.csv(), csvOf(csv));
    // The cells say what the CSV says.
    const QList<QStringList> cells = comparison.cells();
    // The sizes are compared first so that the loop can index csv by the same row. Joining by a
    // plain comma is enough because no cell in these rows holds a comma that would need quotes.
    QCOMPARE(cells.size(), csv.size());
    for (qsizetype row = 0; row < cells.size(); ++row)
        QCOMPARE(cells[row].join(u','), csv[row]);
}

void TestComparison::volumeTableRows()
{
    // The rows of the first report's volume table: its initial depths and its last end depth, so
    // 1.00, where its gap starts, is no row.
    const Comparison comparison = compared({"0.00>1.00:10;1.50>2.00:10", "0.00>2.00:20"},
                                           Comparison::Depths::FirstTable);
    // At 1.50 the first report still stands at 10, as its gap added nothing, while the other has
    // 20 x 1.5 / 2 = 15.
    QCOMPARE(comparison.csv(),
             csvOf({"Depth,Volume,Other,Difference", "0.00,0.0,0.0,0.0", "1.50,10.0,15.0,-5.0", "2.00,20.0,20.0,0.0"}));
}

void TestComparison::moreThanTwo()
{
    // Three reports have no single difference, so that column goes and each volume column is
    // headed by its report's name. The second report ends at 1.00 and the third starts there: both
    // have a figure at 1.00, and each has an empty cell where it does not reach.
    const Comparison comparison = compared({"0.00>2.00:20", "0.00>1.00:5", "1.00>2.00:4"});
    QVERIFY(!comparison.hasDifference());
    QCOMPARE(comparison.csv(),
             csvOf({"Depth,r1.txt,r2.txt,r3.txt", "0.00,0.0,0.0,", "1.00,10.0,5.0,0.0", "2.00,20.0,,4.0"}));
}

void TestComparison::refusals_data()
{
    QTest::addColumn<QStringList>("reports");
    QTest::addColumn<QString>("refusal");

    QTest::newRow("depths against elevations")
        << QStringList{"0.00>1.00:10", "120.00>119.00:10"}
        << "r1.txt runs in depths growing and r2.txt in elevations falling: reports that run different ways are "
           "not compared";
    // The second interval starts at 0.50, before the first one ends at 1.00. The reason counts
    // rows from 1 and is led by the name of the report it concerns, here the second.
    QTest::newRow("the other overlaps") << QStringList{"0.00>1.00:10", "0.00>1.00:10;0.50>2.00:10"}
                                        << "r2.txt: row 2 starts above the end of row 1";
    QTest::newRow("one alone") << QStringList{"0.00>1.00:10"} << "a comparison takes 2 to 6 reports";
    // Seven copies of one valid report, one more than the most allowed, so that only the count can
    // be refused.
    QTest::newRow("seven") << QStringList(7, "0.00>1.00:10") << "a comparison takes 2 to 6 reports";
}

void TestComparison::refusals()
{
    QFETCH(QStringList, reports);
    QFETCH(QString, refusal);

    // Built here and not through the helper of the same name, which would stop the run at the very
    // refusal this test waits for.
    QList<ComparedReport> compared;
    for (qsizetype k = 0; k < reports.size(); ++k)
        compared.append({QStringLiteral("r%1.txt").arg(k + 1), reportOf(reports[k])});
    const auto built = Comparison::build(compared);
    QVERIFY(std::holds_alternative<QString>(built));
    QCOMPARE(std::get<QString>(built), refusal);
}

void TestComparison::summary_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("summary");

    // The percentage is the difference as a share of the first report's volume: 16.5 / 314.7 =
    // 5.24 %, shown as 5.2.
    QTest::newRow("at the last depth of both") << "100.00>132.00:314.7"
                                               << "100.00>132.00:298.2"
                                               << "at 132.00: 314.7 against 298.2, difference 16.5 (5.2 %)";
    // The summary stands at the last depth that both reports reach, 1.00, not at the end of the
    // first. There the first has half of its 20, so 10 - 4 = 6, which is 60 % of 10.
    QTest::newRow("the other ends above") << "0.00>2.00:20"
                                          << "0.00>1.00:4"
                                          << "at 1.00: 10.0 against 4.0, difference 6.0 (60.0 %)";
    // 8.12 of 16.12 is 50.37 %; the shown 8.1 of 16.1 would say 50.3 %.
    QTest::newRow("share of the exact volumes") << "0.00>1.00:16.12"
                                                << "0.00>1.00:8"
                                                << "at 1.00: 16.1 against 8.0, difference 8.1 (50.4 %)";
    // The first volume is zero and cannot be divided by, so the share in brackets is left out and
    // the difference stands alone.
    QTest::newRow("no share of nothing") << "0.00>1.00:0"
                                         << "0.00>1.00:4"
                                         << "at 1.00: 0.0 against 4.0, difference -4.0";
    // With no shared depth there is nothing to subtract; the summary then gives each report's name
    // and range instead of figures.
    QTest::newRow("no depth in both")
        << "0.00>1.00:1"
        << "2.00>3.00:1"
        << "no depth lies in both reports: r1.txt from 0.00 to 1.00, r2.txt from 2.00 to 3.00";
}

void TestComparison::summary()
{
    QFETCH(QString, first);
    QFETCH(QString, other);
    QFETCH(QString, summary);

    QCOMPARE(compared({first, other}).summary(), summary);
}

void TestComparison::pointerAndChart()
{
    // At 116.00 the first has 320 x 16 / 32 = 160 and the other 50 x 6 / 10 = 30. 105.00 lies
    // above the other's start, so only that half of the answer says "no volume"; 140.00 lies
    // outside both and gives an empty answer.
    const Comparison comparison = compared({"100.00>132.00:320", "110.0>120.0:50"});
    QCOMPARE(comparison.pointerAnswer(116.0), QStringLiteral("116.00: 160.0 / 30.0"));
    QCOMPARE(comparison.pointerAnswer(105.0), QStringLiteral("105.00: 50.0 / no volume"));
    QCOMPARE(comparison.pointerAnswer(140.0), QString());

    // Each report's own curve, named by the report, in the colours of a comparison.
    const ChartContent chart = comparison.chart();
    QCOMPARE(chart.palette, ChartContent::Palette::Compared);
    QCOMPARE(chart.series.size(), 2);
    QCOMPARE(chart.series[0].label, QStringLiteral("r1.txt"));
    QCOMPARE(chart.series[1].label, QStringLiteral("r2.txt"));
    // The curve holds only the two ends of its own interval and is not stretched over the first
    // report's depths. Volume runs along x and depth along y.
    QCOMPARE(chart.series[1].points.size(), 2);
    QCOMPARE(chart.series[1].points[1].x, 50.0);
    QCOMPARE(chart.series[1].points[1].y, 120.0);
}

// These tests need no window, so the main function starts only a core application. The moc output
// is included after it because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestComparison)
#include "tst_comparison.moc"
