// The tables at depths asked for: the volumes by band and the stage-storage pairs, each figure
// against sums worked out independently as fractions of the intervals' volumes.
#include "volume/depthtables.h"

#include "support/intervalsfixture.h"
#include "support/ledgerfixture.h"
#include "volume/fastintegers.h"
#include "volume/volumeledger.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QTest>

namespace {

using IntervalsFixture::interval;
using IntervalsFixture::intervalList;
using IntervalsFixture::ownDepths;
using LedgerFixture::builtLedger;
using LedgerFixture::steps;

const QLocale English(QLocale::English, QLocale::UnitedStates);

// 10 between 0 and 1, nothing from 1 to 1.5, 10 between 1.5 and 2.
Intervals gap()
{
    return ownDepths({{"0.00", "1.00", "10.00"}, {"1.50", "2.00", "10.00"}});
}

// Elevations that fall from 120 to 119.5.
Intervals falling()
{
    // The ledger's volumes run down the falling elevations, 10 at 119.75 and 30 at 119.50.
    return ownDepths({{"120.00", "119.75", "10.0"}, {"119.75", "119.50", "20.0"}});
}

// Reads under the C locale, so texts take a decimal point whatever the machine's settings. A text
// that is no depth gives an empty optional, and the callers dereference the result unchecked, so
// they must pass valid depths.
std::optional<DepthValue> depth(const QString &text)
{
    return readDepthValue(text, DecimalReader(QLocale::c()));
}

// The edges go in as listed, unsorted and with repeats, so that putting them in order is left to
// BandTable::build. The step stays unset, which is what makes this a layout by edges.
BandLayout edges(const QStringList &texts)
{
    BandLayout layout;
    for (const QString &text : texts)
        layout.edges.append(*depth(text));
    return layout;
}

// The counterpart of edges(): only the step is set and the edge list stays empty. The optional is
// stored as read, without a check that the text gave a value.
BandLayout step(const QString &text)
{
    BandLayout layout;
    layout.step = readDepthValue(text, DecimalReader(QLocale::c()), true);
    return layout;
}

// The CSV lines after the header, CR LF taken off.
QStringList lines(const QByteArray &csv)
{
    // Splitting at CR LF leaves one empty text after the closing line end, and only that one is
    // dropped. An empty line anywhere else stays in the list and makes the comparison with the
    // expected lines fail.
    QStringList all = QString::fromUtf8(csv).split(QStringLiteral("\r\n"));
    if (all.constLast().isEmpty())
        all.removeLast();
    return all;
}

} // namespace

// Makes the type known to Qt's metatype system, through which addColumn and QFETCH carry a layout
// from the data rows to the tests.
Q_DECLARE_METATYPE(BandLayout)

class TestDepthTables : public QObject
{
    Q_OBJECT

private slots:
    void bands_data();
    void bands();
    void bandsRefused_data();
    void bandsRefused();
    void bandLayout_data();
    void bandLayout();
    void stageStorage_data();
    void stageStorage();
    void stageStorageRefused();
    void largeFigures();
    void roundedDivider();
    void bothIntegerPathsAgree();
};

void TestDepthTables::bands_data()
{
    QTest::addColumn<Intervals>("intervals");
    QTest::addColumn<BandLayout>("layout");
    QTest::addColumn<bool>("fromBottom");
    // The CSV: its header, then "from,to,cut,fill,net,volume" per band.
    QTest::addColumn<QStringList>("expected");

    // Volume is a figure of its own and not always cut plus fill: the last band below has a cut of
    // 4.8 and a fill of 1.0 beside a volume of 4.8.
    const QString header = QStringLiteral("Band from,Band to,Cut,Fill,Net,Volume");
    // The fill of no thickness at 103.00 goes to the band above it: 7.73 + 16.62 = 24.35, an exact
    // half, shown away from zero.
    const QStringList onBoundaries{header, "100.00,101.50,14.3,0.0,14.3,14.3", "101.50,103.00,7.7,16.6,-8.9,24.4",
                                   "103.00,104.00,4.8,1.0,3.8,4.8"};
    QTest::newRow("edges on the boundaries")
        << steps() << edges({"100", "101.5", "103", "104"}) << false << onBoundaries;
    // The same edges shuffled, with 101.5 given twice. They must be sorted and the repeat dropped,
    // since five edges taken as they stand would make four bands, one of them without thickness,
    // instead of three.
    QTest::newRow("edges in any order") << steps() << edges({"104", "101.5", "100", "103", "101.5"}) << false
                                        << onBoundaries;
    // From 100.00 the step reaches 101.50 and 103.00; the next edge would be 104.50, beyond the
    // last depth, so the last band is cut short at 104.00.
    QTest::newRow("a step that hits the boundaries, the last band short")
        << steps() << step("1.5") << false << onBoundaries;
    // Summing from the bottom turns the running volumes round, but what lies between two depths
    // stays the same, so the expected lines are shared with the rows above.
    QTest::newRow("summed from the bottom, the same bands") << steps() << step("1.5") << true << onBoundaries;
    // 14.31 x 0.75 / 1.5 + 7.73 x 0.75 / 1.5 = 7.155 + 3.865 = 11.02.
    QTest::newRow("edges inside intervals")
        << steps() << edges({"100.75", "102.25"}) << false << QStringList{header, "100.75,102.25,11.0,0.0,11.0,11.0"};
    // 14.31 / 3 = 4.77 each; then 4.77 + 7.73 x 1.9 / 1.5; then 7.73 x 0.1 / 1.5 + 16.62 + 4.75 x 0.1.
    QTest::newRow("an edge just either side of the interval of no thickness")
        << steps() << edges({"100", "100.5", "101", "102.9", "103.1"}) << false
        << QStringList{header, "100.00,100.50,4.8,0.0,4.8,4.8", "100.50,101.00,4.8,0.0,4.8,4.8",
                       "101.00,102.90,12.0,0.0,12.0,12.0", "102.90,103.10,1.0,16.7,-15.7,17.6"};
    // The second band takes 14.31 x 0.25 / 1.5 + 7.73 x 1 / 1.5 = 2.385 + 5.153 = 7.54. In the
    // third, the net is rounded from the exact figures: the shown 6.1 less the shown 17.4 would
    // say -11.3, not -11.2.
    QTest::newRow("a step between the boundaries")
        << steps() << step("1.25") << false
        << QStringList{header, "100.00,101.25,11.9,0.0,11.9,11.9", "101.25,102.50,7.5,0.0,7.5,7.5",
                       "102.50,103.75,6.1,17.4,-11.2,22.8", "103.75,104.00,1.2,0.3,0.9,1.2"};
    // Edges may lie outside the report. A band wholly outside it is kept with zeros, and the band
    // to 200.00 simply holds the entire report: a cut of 14.31 + 7.73 + 4.75 = 26.79.
    QTest::newRow("edges beyond the ends")
        << steps() << edges({"90", "95", "100", "200"}) << false
        << QStringList{header, "90.00,95.00,0.0,0.0,0.0,0.0", "95.00,100.00,0.0,0.0,0.0,0.0",
                       "100.00,200.00,26.8,17.6,9.2,43.4"};
    // The three places of 100.125 set how both edges are written, so 100 appears as 100.000. The
    // volume is 14.31 x 0.125 / 1.5 = 1.19.
    QTest::newRow("edges with more places than the depths")
        << steps() << edges({"100", "100.125"}) << false << QStringList{header, "100.000,100.125,1.2,0.0,1.2,1.2"};
    // The band from 0.50 to 1.25 gets only the half interval above 1.00, which is 5. The one from
    // 1.25 to 1.75 gets only what follows 1.50, again half of 10.
    QTest::newRow("a gap between intervals adds nothing")
        << gap() << edges({"0", "0.5", "1.25", "1.75", "2"}) << false
        << QStringList{header, "0.00,0.50,5.0,0.0,5.0,5.0", "0.50,1.25,5.0,0.0,5.0,5.0", "1.25,1.75,5.0,0.0,5.0,5.0",
                       "1.75,2.00,5.0,0.0,5.0,5.0"};
    // 10 over 0.25 and 20 over 0.25: 4 a tenth, then 2 + 4, then 8.
    QTest::newRow("falling elevations band downward") << falling() << step("0.1") << false
                                                      << QStringList{header,
                                                                     "120.00,119.90,4.0,0.0,4.0,4.0",
                                                                     "119.90,119.80,4.0,0.0,4.0,4.0",
                                                                     "119.80,119.70,6.0,0.0,6.0,6.0",
                                                                     "119.70,119.60,8.0,0.0,8.0,8.0",
                                                                     "119.60,119.50,8.0,0.0,8.0,8.0"};
    // The edges are put in the report's direction, not in rising order, so the one band starts at
    // 120.00 and ends at 119.50.
    QTest::newRow("falling elevations, edges given upward")
        << falling() << edges({"119.5", "120"}) << false << QStringList{header, "120.00,119.50,30.0,0.0,30.0,30.0"};
}

void TestDepthTables::bands()
{
    QFETCH(Intervals, intervals);
    QFETCH(BandLayout, layout);
    QFETCH(bool, fromBottom);
    QFETCH(QStringList, expected);

    const VolumeLedger down = builtLedger(intervals);
    // The conditional hands build a temporary ledger in both cases, which is gone after this line.
    // The table is read further down, so it must hold what it needs and not refer back to the
    // ledger.
    const auto built = BandTable::build(fromBottom ? down.summedFromBottom() : down, layout);
    // QFAIL leaves the function, so the std::get below is reached only when a table was built, and
    // a refusal shows up in the log with its reason.
    if (const auto *why = std::get_if<QString>(&built))
        QFAIL(qPrintable(*why));
    const BandTable &table = std::get<BandTable>(built);
    QCOMPARE(lines(table.csv()), expected);
    // The window's cells are the CSV's.
    QStringList cells;
    // The cells start with the header row, as the expected lines do. No header or figure here
    // holds a comma, so a plain join gives the same text as the CSV.
    for (const QStringList &row : table.cells())
        cells.append(row.join(u','));
    QCOMPARE(cells, expected);
}

void TestDepthTables::bandsRefused_data()
{
    QTest::addColumn<Intervals>("intervals");
    QTest::addColumn<BandLayout>("layout");
    QTest::addColumn<QString>("expected");

    // The second interval runs from 3 back to 2 while the first runs from 1 to 2. The reason names
    // the row, counted from 1.
    QTest::newRow("depths that run back") << intervalList({interval("1", "2", ""), interval("3", "2", "")}, "2.5")
                                          << step("1") << "row 2: End Depth is less than Initial Depth";
    // A ledger whose volumes cannot be summed still gets built; the reason it has no totals comes
    // back from BandTable::build in place of a table.
    QTest::newRow("no totals") << intervalList({interval("1", "2", "m3")}, "2") << step("1")
                               << "row 1: Fill Volume is not a number";
    // Two texts but one depth: 101 and 101.0 are compared by value, so a single edge is left, and
    // that bounds no band.
    QTest::newRow("one edge twice") << steps() << edges({"101", "101.0"}) << "bands need two different edges at least";
    // 4.00 / 0.00001 = 400000 bands, over the limit of 100000. The reason writes the first and
    // last depths with the five places of the step.
    QTest::newRow("too many bands") << steps() << step("0.00001")
                                    << "a step of 0.00001 makes 400000 bands from 100.00000 to 104.00000; at most "
                                       "100000";
}

void TestDepthTables::bandsRefused()
{
    QFETCH(Intervals, intervals);
    QFETCH(BandLayout, layout);
    QFETCH(QString, expected);

    // The volumes are read under the C locale, so the reasons do not depend on the locale that the
    // fixture takes when none is given.
    const auto built = BandTable::build(builtLedger(intervals, QLocale::c()), layout);
    QVERIFY(std::holds_alternative<QString>(built));
    QCOMPARE(std::get<QString>(built), expected);
}

void TestDepthTables::bandLayout_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("locale");
    // "step S", "edges A B ...", or the reason.
    QTest::addColumn<QString>("expected");

    // The expected texts give a depth as its whole units and its number of decimal places, so 1.5
    // is 15e-1. The blanks around the number are ignored.
    QTest::newRow("a step") << " 1.5 "
                            << "en_US"
                            << "step 15e-1";
    // Where the comma is not the decimal mark it separates edges, with or without a blank after
    // it.
    QTest::newRow("edges") << "100,101.5, 103"
                           << "en_US"
                           << "edges 100e0 1015e-1 103e0";
    // Under a decimal comma, 101,5 must stay one number. Edges are then parted by semicolons or by
    // blanks, and this row uses one of each.
    QTest::newRow("edges by semicolons under a decimal comma") << "100;101,5 103"
                                                               << "de_DE"
                                                               << "edges 100e0 1015e-1 103e0";
    // The locale itself would read a point; the mark found in the report goes before it, so "0,5"
    // is one number and therefore a step, not the two edges 0 and 5.
    QTest::newRow("a step under the report's decimal comma") << "0,5"
                                                             << "C, the report's decimal comma"
                                                             << "step 5e-1";
    QTest::newRow("edges by semicolons under the report's decimal comma") << "100;101,5"
                                                                          << "C, the report's decimal comma"
                                                                          << "edges 100e0 1015e-1";
    // A step of zero would never move on from the first depth. The reason quotes the text as
    // typed.
    QTest::newRow("zero is no step") << "0"
                                     << "en_US"
                                     << "\"0\" is not a step: a step is a depth above zero";
    QTest::newRow("a negative step") << "-1"
                                     << "en_US"
                                     << "\"-1\" is not a step: a step is a depth above zero";
    // Only the part that cannot be read is quoted, not the entire list.
    QTest::newRow("a word among the edges") << "100,top"
                                            << "en_US"
                                            << "\"top\" is not a depth";
    // Blanks alone give neither a step nor edges, so the reason tells what may be typed.
    QTest::newRow("nothing") << " "
                             << "en_US"
                             << "a step, or two band edges or more";
}

void TestDepthTables::bandLayout()
{
    QFETCH(QString, typed);
    QFETCH(QString, locale);
    QFETCH(QString, expected);

    // Turns the row's text into a locale and a decimal mark, which lets a row name either a plain
    // locale or one overruled by the report's mark.
    const LedgerFixture::ReadUnder under = LedgerFixture::readUnder(locale);
    const auto read = readBandLayout(typed, under.locale, under.mark);
    // The digits carry no sign, so the minus is put in front by hand. The replace works on the
    // suffix alone and turns "e-0" into "e0": 100 has no decimal places and shows as 100e0.
    const auto shown = [](const DepthValue &value) {
        return QString::fromStdString((value.units.isNegative() ? "-" : "") + value.units.magnitudeDigits())
               + QStringLiteral("e-%1").arg(value.places).replace(QLatin1String("e-0"), QLatin1String("e0"));
    };
    QString got;
    if (const auto *why = std::get_if<QString>(&read)) {
        got = *why;
    } else {
        const BandLayout &layout = std::get<BandLayout>(read);
        if (layout.step)
            got = QStringLiteral("step ") + shown(*layout.step);
        else
            got = QStringLiteral("edges");
        // Not tied to the branch for edges: a layout that held both a step and edges would show
        // both here, and the comparison would fail.
        for (const DepthValue &edge : layout.edges)
            got += u' ' + shown(edge);
    }
    QCOMPARE(got, expected);
}

// Each row builds one ledger and expects storage measured upward: zero at the last depth, growing
// towards the first, where everything is below.
void TestDepthTables::stageStorage_data()
{
    QTest::addColumn<Intervals>("intervals");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("fromBottom");
    QTest::addColumn<QStringList>("expected");

    const QString header = QStringLiteral("Depth,Storage");
    // 43.41 in all; below 103.00 only the 4.75 of the last interval.
    QTest::newRow("a step that hits the boundaries")
        << steps() << "en_US"
        << "0.5" << false << QStringList{header,        "104.00,0.0",  "103.50,2.4",  "103.00,4.8",  "102.50,23.9",
                                         "102.00,26.5", "101.50,29.1", "101.00,33.9", "100.50,38.6", "100.00,43.4"};
    // Steps of 0.7 up from 104.00 reach 100.50, and the next would pass the top, so the last row
    // is the top itself. At 103.30 the storage is 4.75 x 0.7 = 3.325, and at 100.50 it is 43.41 -
    // 4.77 = 38.64.
    QTest::newRow("a step that does not, the top last")
        << steps() << "en_US"
        << "0.7" << false << QStringList{header,        "104.00,0.0",  "103.30,3.3",  "102.60,23.4",
                                         "101.90,27.0", "101.20,32.0", "100.50,38.6", "100.00,43.4"};
    // Storage counts what lies below a depth however the ledger was summed, so turning the ledger
    // round must not turn the table round.
    QTest::newRow("summed from the bottom, the same pairs")
        << steps() << "en_US"
        << "1.5" << true << QStringList{header, "104.00,0.0", "102.50,23.9", "101.00,33.9", "100.00,43.4"};
    // 1.375 lies in the gap, so storage stays at the 10 of the lower interval. At 0.125 it is 10 +
    // 10 x 0.875 = 18.75, a half that rounds away from zero to 18.8. The step's three places are
    // used for every depth.
    QTest::newRow("a step with more places than the depths")
        << gap() << "en_US"
        << "0.625" << false << QStringList{header, "2.000,0.0", "1.375,10.0", "0.750,12.5", "0.125,18.8", "0.000,20.0"};
    // Here the lowest elevation is the last depth, so the rows rise from 119.50: 20 x 0.2 / 0.25 =
    // 16 at 119.70, then 20 + 10 x 0.15 / 0.25 = 26 at 119.90.
    QTest::newRow("falling elevations from the bottom up")
        << falling() << "en_US"
        << "0.2" << false << QStringList{header, "119.50,0.0", "119.70,16.0", "119.90,26.0", "120.00,30.0"};
    // The report's decimal comma: each field in quotes, as CSV needs.
    QTest::newRow("a decimal comma") << intervalList({interval("1,00", "2,25", "")}, "2,00") << "de_DE"
                                     << "0.5" << false
                                     << QStringList{header, "\"2,00\",\"0,0\"", "\"1,50\",\"1,1\"", "\"1,00\",\"2,3\""};
}

void TestDepthTables::stageStorage()
{
    QFETCH(Intervals, intervals);
    QFETCH(QString, locale);
    // This text hides the helper function step() for the rest of the test; depth() turns it into
    // the value that stageStorageCsv takes.
    QFETCH(QString, step);
    QFETCH(bool, fromBottom);
    QFETCH(QStringList, expected);

    const VolumeLedger down = builtLedger(intervals, QLocale(locale));
    const auto csv = stageStorageCsv(fromBottom ? down.summedFromBottom() : down, *depth(step));
    if (const auto *why = std::get_if<QString>(&csv))
        QFAIL(qPrintable(*why));
    QCOMPARE(lines(std::get<QByteArray>(csv)), expected);
}

void TestDepthTables::stageStorageRefused()
{
    // The same backward interval as in bandsRefused_data: both tables must give the same reason
    // for it.
    const VolumeLedger backwards = builtLedger(intervalList({interval("1", "2", ""), interval("3", "2", "")}, "2.5"));
    QCOMPARE(std::get<QString>(stageStorageCsv(backwards, *depth("1"))),
             QStringLiteral("row 2: End Depth is less than Initial Depth"));
    // One more than the 400000 bands of the same step, because the rows are depths and not the
    // spaces between them. The range is written upward, the way this table runs.
    QCOMPARE(std::get<QString>(stageStorageCsv(builtLedger(steps()), *depth("0.00001"))),
             QStringLiteral("a step of 0.00001 makes 400001 rows from 104.00000 to 100.00000; at most 100000"));
}

void TestDepthTables::largeFigures()
{
    // Volumes beyond 64 bits take the exact path: the same figures, digit for digit.
    const Intervals huge = ownDepths({{"0", "3", "98765432109876543211"}, {"3", "4", "1e30"}});
    // The first volume alone, about 9.9 x 10^19, is past a signed 64-bit number. The band from 1
    // to 2 is a third of it, ending in 070.33; the band from 2 to 3.5 adds half of 10^30 to the
    // same third.
    const auto built = BandTable::build(builtLedger(huge), edges({"1", "2", "3.5"}));
    QVERIFY(std::holds_alternative<BandTable>(built));
    QCOMPARE(lines(std::get<BandTable>(built).csv()),
             (QStringList{"Band from,Band to,Cut,Fill,Net,Volume",
                          "1.0,2.0,32921810703292181070.3,0.0,32921810703292181070.3,32921810703292181070.3",
                          "2.0,3.5,500000000032921810703292181070.3,0.0,500000000032921810703292181070.3,"
                          "500000000032921810703292181070.3"}));
    // Everything below 2 is the entire 10^30 and the last third of the first interval. Neither the
    // depths nor the step has decimal places, so the depths are written without any.
    const auto storage = stageStorageCsv(builtLedger(huge), *depth("2"));
    QCOMPARE(lines(std::get<QByteArray>(storage)),
             (QStringList{"Depth,Storage", "4,0.0", "2,1000000000032921810703292181070.3",
                          "0,1000000000098765432109876543211.0"}));
}

void TestDepthTables::roundedDivider()
{
    // Many numerators over one divisor, by its reciprocal: as the exact division rounds, the
    // halves away from zero, up to where the reciprocal no longer serves.
    QRandomGenerator random(7);
    // The exact quotient serves as the judge. QFAIL returns only from this lambda, so after a
    // mismatch the loops go on, but the test still counts as failed.
    const auto check = [](std::int64_t a, std::int64_t d) {
        const std::int64_t got = FastIntegers::RoundedDivider<std::int64_t>(d)(a);
        const ExactInt expected = ExactInt::roundedQuotient(ExactInt(a), ExactInt(d));
        if (ExactInt(got) != expected)
            QFAIL(qPrintable(QStringLiteral("%1 / %2 gave %3").arg(a).arg(d).arg(got)));
    };
    for (const std::int64_t d : {std::int64_t(1), std::int64_t(2), std::int64_t(3), std::int64_t(10), std::int64_t(625),
                                 (std::int64_t(1) << 52) - 1, std::int64_t(1) << 53}) {
        for (std::int64_t k = -20; k <= 20; ++k) {
            // With an even divisor, odd k gives an exact half: 5 / 10 must round to 1 and -5 / 10
            // to -1. With an odd divisor no half exists, and the integer division lands just
            // beside it.
            check(k * d / 2, d); // the halves
            // Moves the numerator up to 2 away from that point, outward from zero since k % 3 has
            // the sign of k, to catch a quotient that is off by one near the half.
            check(k * d / 2 + (k % 3), d);
        }
    }
    // The generator has a fixed seed, so each run tries the same 200000 pairs and a failure can be
    // repeated.
    for (int k = 0; k < 200000; ++k) {
        // bounded() gives a number from 0 to one below its limit, so the 1 added keeps the divisor
        // from being zero. The limit grows with k from 2 to 2^52, which spreads the divisors over
        // small and large sizes.
        const std::int64_t d = 1 + std::int64_t(random.bounded(quint64(1) << (1 + k % 52)));
        // Dropping at least two bits keeps the number below 2^62, so it fits a signed 64-bit
        // integer before and after the sign is set. Odd k gives negative numerators.
        const std::int64_t a = std::int64_t(random.generate64() >> (2 + k % 40)) * (k % 2 ? -1 : 1);
        check(a, d);
    }
}

void TestDepthTables::bothIntegerPathsAgree()
{
    // Random intervals, with gaps and intervals of no thickness, banded in 64 bits; the same with
    // a volume of 30 places after the last edge, which takes every figure out of 64 bits but adds
    // nothing before that edge: the same bands, figure for figure.
    QRandomGenerator random(31);
    for (int run = 0; run < 20; ++run) {
        QList<QStringList> rows;
        // Depths are kept as whole hundredths, here from -50.00 to 49.99, so that the random walk
        // adds up exactly and becomes text only at the end.
        qint64 at = random.bounded(-5000, 5000);
        // The sign is written apart because the whole part can lose it: -5 hundredths has the
        // whole part 0 and must still read -0.05. The remainder is padded to two digits for the
        // same reason of value, 5 being .05 and not .5.
        const auto text = [](qint64 hundredths) {
            return QStringLiteral("%1%2.%3")
                .arg(hundredths < 0 ? "-" : "")
                .arg(std::abs(hundredths) / 100)
                .arg(std::abs(hundredths) % 100, 2, 10, QChar(u'0'));
        };
        for (int k = 0; k < 300; ++k) {
            // About one interval in five starts after a gap of 0.01 to 0.49; the others start
            // where the last one ended. The start never lies before that end, since overlapping
            // intervals would be refused.
            const qint64 from = at + (random.bounded(5) == 0 ? random.bounded(1, 50) : 0);
            // About one in eight ends where it starts and so has no thickness. The rest are 0.01
            // to 3.99 thick.
            at = from + (random.bounded(8) == 0 ? 0 : random.bounded(1, 400));
            rows.append({text(from), text(at), text(random.bounded(-20000, 400000))});
        }
        // Taken before the extra row is appended below, so the two sets of intervals share all 300
        // random rows and differ in that row alone.
        const Intervals plain = ownDepths(rows);
        const qint64 last = at;
        rows.append({text(at + 100), text(at + 200), QStringLiteral("1e-30")});
        const Intervals exact = ownDepths(rows);
        BandLayout layout;
        // No random start lies below -50.00, so an edge at -60 comes before the first interval and
        // the bands miss nothing at the beginning.
        layout.edges.append(*depth("-60"));
        // Written directly as hundredths with two places. The edges may fall before, inside or
        // after the random intervals, and may repeat.
        for (int k = 0; k < 40; ++k)
            layout.edges.append(DepthValue{ExactInt(random.bounded(-6000, last + 3000)), 2});
        // One edge stands exactly on the end of the last random interval, so in both tables a band
        // boundary divides the shared rows from the extra one.
        layout.edges.append(DepthValue{ExactInt(last), 2});
        const auto a = BandTable::build(builtLedger(plain), layout);
        const auto b = BandTable::build(builtLedger(exact), layout);
        // The entire CSV is compared, so edges, order and each figure must agree. A refusal of
        // either layout would make std::get throw instead.
        QCOMPARE(std::get<BandTable>(a).csv(), std::get<BandTable>(b).csv());
    }
}

QTEST_GUILESS_MAIN(TestDepthTables)
#include "tst_depthtables.moc"
