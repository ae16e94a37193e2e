// Cut and fill factors: plain multipliers for every depth or per depth range, the factored totals
// row by row against sums worked out independently as fractions, how the factors are stated, and
// the percentage helper that says which multiplier a percentage stands for.
#include "volume/volumefactors.h"

#include "support/intervalsfixture.h"
#include "support/ledgerfixture.h"
#include "volume/volumeledger.h"
#include "volume/volumeoutputs.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QTest>

namespace {

using IntervalsFixture::interval;
using IntervalsFixture::intervalList;
using IntervalsFixture::ownDepths;
using LedgerFixture::builtLedger;
using LedgerFixture::steps;

// Only for texts that are known to read: std::get throws std::bad_variant_access when the reader
// gives back an error text instead of a factor. Under the C locale the point is the decimal mark
// and a comma separates ranges.
VolumeFactor factor(const QString &text)
{
    return std::get<VolumeFactor>(readVolumeFactor(text, QLocale::c()));
}

// "cut fill net" of each row after the first.
QStringList factoredRows(const FactoredTotals &totals)
{
    QStringList rows;
    // Row 0 is left out. Summed downward it holds zeros; summed from the bottom it holds the
    // whole, which the expected summary covers instead.
    for (int row = 1; row < totals.rowCount(); ++row)
        rows.append(totals.text(FactoredTotals::Cut, row) + u' ' + totals.text(FactoredTotals::Fill, row) + u' '
                    + totals.text(FactoredTotals::Net, row));
    return rows;
}

} // namespace

// Qt Test pairs the slots by name: one ending in _data fills the table, and the slot without that
// ending runs once for each row of it. Rename both together. The two slots without a table make
// their own ledgers.
class TestVolumeFactors : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void factored_data();
    void factored();
    void refused_data();
    void refused();
    void bothOneLeavesTheTotals();
    void bothIntegerPathsAgree();
    void percent_data();
    void percent();
};

void TestVolumeFactors::read_data()
{
    // The rows below stream their values in the order of these columns, and read() fetches them by
    // these names, so a new column has to be added in all three places.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("error"); // empty: read
    QTest::addColumn<bool>("one");
    QTest::addColumn<bool>("byDepth");

    QTest::newRow("a plain factor") << "1.25"
                                    << "C"
                                    << "" << false << false;
    // Blanks around the number are accepted, and 1.00 counts as one because the value is compared,
    // not the text.
    QTest::newRow("one") << " 1.00 "
                         << "C"
                         << "" << true << false;
    QTest::newRow("ranges") << "0-10:1.25, 10-:1.10"
                            << "C"
                            << "" << false << true;
    // Ranges that all multiply by 1 change nothing, so the factor is one and no longer counts as
    // given by depth.
    QTest::newRow("ranges of 1 are one") << "0-10:1,10-:1.0"
                                         << "C"
                                         << "" << true << false;
    // A hyphen can open a range, sign a depth, sign an exponent or join two depths: "-10" is
    // everything up to 10, "-5--2" runs from -5 to -2, and "1e-3-2" from 0.001 to 2. The first
    // range covers the others, yet the text reads: overlap is refused later, by
    // FactoredTotals::build().
    QTest::newRow("an open start, signs and exponents") << "-10:1.2,-5--2:1.1,1e-3-2:1.5"
                                                        << "C"
                                                        << "" << false << true;
    // Where the comma is the decimal mark, a semicolon separates the ranges, so "0-10:1,25" is one
    // range with the factor 1.25.
    QTest::newRow("ranges under a decimal comma") << "0-10:1,25;10-:1,1"
                                                  << "de_DE"
                                                  << "" << false << true;
    // Here the comma comes from the report's mark and not from the locale. The second factor keeps
    // its point, so both marks read in one text.
    QTest::newRow("ranges under the report's decimal comma") << "0-10:1,25;10-:1.1"
                                                             << "C, the report's decimal comma"
                                                             << "" << false << true;
    QTest::newRow("not a number") << "abc"
                                  << "C"
                                  << "\"abc\" is not a factor: a factor is a number above zero, as in 1.25" << false
                                  << false;
    QTest::newRow("zero") << "0"
                          << "C"
                          << "\"0\" is not a factor: a factor is a number above zero, as in 1.25" << false << false;
    // Without a colon there is no range, so the leading hyphen is a sign and the message speaks of
    // a factor, not of a depth range.
    QTest::newRow("negative") << "-1.2"
                              << "C"
                              << "\"-1.2\" is not a factor: a factor is a number above zero, as in 1.25" << false
                              << false;
    QTest::newRow("a percentage is not a factor") << "30%"
                                                  << "C"
                                                  << "\"30%\" is not a factor: a factor is a number above zero, as "
                                                     "in 1.25"
                                                  << false << false;
    // When the range itself reads, the message quotes just what follows the colon.
    QTest::newRow("a range's factor not a number")
        << "0-10:x"
        << "C"
        << "\"x\" is not a factor: a factor is a number above zero, as in 1.25" << false << false;
    // When the range does not read, its whole entry is quoted, with its factor but without the
    // good entry beside it.
    QTest::newRow("a range that is none") << "0-x:1.2,10-:1.1"
                                          << "C"
                                          << "\"0-x:1.2\" is not a depth range with its factor, as in 0-10:1.25, "
                                             "10-:1.10 or -10:1.2"
                                          << false << false;
    QTest::newRow("a range without a factor") << "0-10:1.2,10-"
                                              << "C"
                                              << "\"10-\" is not a depth range with its factor, as in 0-10:1.25, "
                                                 "10-:1.10 or -10:1.2"
                                              << false << false;
    // The ends are compared as numbers, so 5 and 5.0 are the same depth although their texts
    // differ.
    QTest::newRow("a range of one depth") << "5-5.0:1.2"
                                          << "C"
                                          << "\"5-5.0\" is no depth range: its two depths are one" << false << false;
}

void TestVolumeFactors::read()
{
    QFETCH(QString, text);
    QFETCH(QString, locale);
    QFETCH(QString, error);
    QFETCH(bool, one);
    QFETCH(bool, byDepth);

    // The locale column may also hold a fixture's own wording, as in the row with the report's
    // decimal comma, so it goes through readUnder(), which gives both the locale and the decimal
    // mark.
    const LedgerFixture::ReadUnder under = LedgerFixture::readUnder(locale);
    const auto read = readVolumeFactor(text, under.locale, under.mark);
    if (!error.isEmpty()) {
        // If the text reads after all, std::get throws here, so a missing refusal cannot pass
        // unnoticed.
        QCOMPARE(std::get<QString>(read), error);
        return;
    }
    const VolumeFactor &factor = std::get<VolumeFactor>(read);
    QCOMPARE(factor.isOne(), one);
    QCOMPARE(factor.byDepth(), byDepth);
}

void TestVolumeFactors::factored_data()
{
    QTest::addColumn<Intervals>("intervals");
    QTest::addColumn<QString>("cut");
    QTest::addColumn<QString>("fill");
    QTest::addColumn<bool>("fromBottom");
    QTest::addColumn<QStringList>("expected"); // "cut fill net" of each row after the first
    QTest::addColumn<QString>("stated");
    QTest::addColumn<QString>("summary");

    // 16.62 x 1.25 = 20.775, an exact half shown away from zero; 22.04 - 20.775 = 1.265.
    QTest::newRow("fill × 1.25") << steps() << "1"
                                 << "1.25" << false
                                 << QStringList{"14.3 0.0 14.3", "22.0 0.0 22.0", "22.0 20.8 1.3", "26.8 22.0 4.8"}
                                 << "fill \u00d7 1.25"
                                 << "cut 26.8, fill 22.0, net 4.8";
    // Each row holds what lies below it: the cut of 26.8 less the first interval's 14.3 leaves
    // 12.5, and the last row is zero. The stated factors and the summary are the same as when
    // summed downward.
    QTest::newRow("summed from the bottom")
        << steps() << "1"
        << "1.25" << true << QStringList{"12.5 22.0 -9.5", "4.8 22.0 -17.3", "4.8 1.3 3.5", "0.0 0.0 0.0"}
        << "fill \u00d7 1.25"
        << "cut 26.8, fill 22.0, net 4.8";
    // The edge at 102.00 crosses the second interval: 7.73 x (1.2 x 0.5 + 1.1 x 1.0) / 1.5.
    QTest::newRow("per range, an edge inside an interval")
        << steps() << "100-102:1.2,102-:1.1"
        << "1" << false << QStringList{"17.2 0.0 17.2", "25.9 0.0 25.9", "25.9 16.6 9.3", "31.2 17.6 13.5"}
        << "cut \u00d7 1.2 from 100.00 to 102.00, \u00d7 1.1 below"
        << "cut 31.2, fill 17.6, net 13.5";
    // Outside the range a volume stays: 14.31 x (2 x 0.5 + 1.0) / 1.5 = 19.08.
    QTest::newRow("depths outside every range keep their volume")
        << steps() << "101-102:2"
        << "1" << false << QStringList{"19.1 0.0 19.1", "29.4 0.0 29.4", "29.4 16.6 12.8", "34.1 17.6 16.5"}
        << "cut \u00d7 2 from 101.00 to 102.00"
        << "cut 34.1, fill 17.6, net 16.5";
    // The fill of no thickness at 103.00 takes the factor of the range below it: 16.62 x 3.
    QTest::newRow("an interval of no thickness where two ranges meet")
        << steps() << "1"
        << "-103:2,103-:3" << false
        << QStringList{"14.3 0.0 14.3", "22.0 0.0 22.0", "22.0 49.9 -27.8", "26.8 52.9 -26.1"}
        << "fill \u00d7 2 above 103.00, \u00d7 3 below"
        << "cut 26.8, fill 52.9, net -26.1";
    // 20 x (1.5 x 0.15 + 0.10) / 0.25 = 26.
    QTest::newRow("falling elevations, a range written downward")
        << ownDepths({{"120.00", "119.75", "10"}, {"119.75", "119.50", "20"}}) << "120-119.6:1.5"
        << "1" << false << QStringList{"15.0 0.0 15.0", "41.0 0.0 41.0"} << "cut \u00d7 1.5 from 120.00 to 119.60"
        << "cut 41.0, fill 0.0, net 41.0";
    // The same figures and the same statement as the row before: the order in which a range's ends
    // are typed does not matter, and the statement follows the direction in which the depths run.
    QTest::newRow("falling elevations, a range written upward")
        << ownDepths({{"120.00", "119.75", "10"}, {"119.75", "119.50", "20"}}) << "119.6-120:1.5"
        << "1" << false << QStringList{"15.0 0.0 15.0", "41.0 0.0 41.0"} << "cut \u00d7 1.5 from 120.00 to 119.60"
        << "cut 41.0, fill 0.0, net 41.0";
    // The fill of no thickness at 103.00 lies above the range and keeps its volume. Of the last
    // interval, 103.00 to 104.00, an eighth lies above 103.125, so its fill is multiplied by 0.125
    // + 2 x 0.875 = 1.875. The statement keeps the third place of 103.125, though the depths have
    // two.
    QTest::newRow("both, and a range with more places than the depths")
        << steps() << "1.1"
        << "103.125-:2" << false << QStringList{"15.7 0.0 15.7", "24.2 0.0 24.2", "24.2 16.6 7.6", "29.5 18.5 11.0"}
        << "cut \u00d7 1.1, fill \u00d7 2 below 103.125"
        << "cut 29.5, fill 18.5, net 11.0";
}

void TestVolumeFactors::factored()
{
    QFETCH(Intervals, intervals);
    QFETCH(QString, cut);
    QFETCH(QString, fill);
    QFETCH(bool, fromBottom);
    QFETCH(QStringList, expected);
    QFETCH(QString, stated);
    QFETCH(QString, summary);

    const VolumeLedger down = builtLedger(intervals);
    // The factored totals take their direction from the ledger they are built on, so the same call
    // serves both directions.
    const auto built = FactoredTotals::build(fromBottom ? down.summedFromBottom() : down, {factor(cut), factor(fill)});
    if (const auto *why = std::get_if<QString>(&built))
        QFAIL(qPrintable(*why));
    const FactoredTotals &totals = std::get<FactoredTotals>(built);
    QCOMPARE(factoredRows(totals), expected);
    QCOMPARE(totals.factorsText(), stated);
    QCOMPARE(totals.summary(), summary);
}

void TestVolumeFactors::refused_data()
{
    QTest::addColumn<Intervals>("intervals");
    QTest::addColumn<QString>("cut");
    QTest::addColumn<QString>("expected");

    // The ranges share 101 to 102, where the factor would be ambiguous. Ranges that merely meet,
    // such as 100-102 and 102-, are accepted in factored_data().
    QTest::newRow("ranges that overlap") << steps() << "100-102:1.2,101-103:1.1"
                                         << "the cut factor's ranges 100-102 and 101-103 overlap";
    // Both ranges run on without an end, so they share everything from 102 down. The message
    // writes them as they were typed.
    QTest::newRow("two ranges open at their ends") << steps() << "100-:1.2,102-:1.1"
                                                   << "the cut factor's ranges 100- and 102- overlap";
    // The second interval runs backwards, from 3 to 2.5. The ledger still builds, but a factor by
    // depth has to split intervals at its ranges' ends, so the ledger's own reason is passed on
    // behind a prefix.
    QTest::newRow("ranges on depths that give no answers")
        << intervalList({interval("1", "2", ""), interval("3", "2", "")}, "2.5") << "0-2:1.2"
        << "factors by depth need the depths: row 2: End Depth is less than Initial Depth";
    // The factor is plain, so the depths play no part: the fill that is no number leaves no totals
    // to multiply, and the reason comes without a prefix.
    QTest::newRow("no totals") << intervalList({interval("1", "2", "m3")}, "2") << "1.2"
                               << "row 1: Fill Volume is not a number";
}

void TestVolumeFactors::refused()
{
    QFETCH(Intervals, intervals);
    QFETCH(QString, cut);
    QFETCH(QString, expected);

    // factor() throws on a text that does not read, so the refusals compared here come from
    // build() and not from the reader.
    const auto built = FactoredTotals::build(builtLedger(intervals), {factor(cut), factor("1")});
    QCOMPARE(std::get<QString>(built), expected);
}

void TestVolumeFactors::bothOneLeavesTheTotals()
{
    // Factors of 1 multiply nothing: the factored totals are the totals, and none is stated.
    const VolumeLedger ledger = builtLedger(steps());
    const FactoredTotals totals = std::get<FactoredTotals>(FactoredTotals::build(ledger, {factor("1.0"), factor("1")}));
    QVERIFY(totals.factorsText().isEmpty());
    // Row 0 is compared too, unlike in factoredRows(), since the ledger's own totals are the
    // expected values here.
    for (int row = 0; row < ledger.rowCount(); ++row) {
        QCOMPARE(totals.text(FactoredTotals::Cut, row), ledger.totalText(VolumeLedger::Cut, row));
        QCOMPARE(totals.text(FactoredTotals::Net, row), ledger.totalText(VolumeLedger::Net, row));
    }
    // Given, the factored totals stand beside the totals; without them the CSV is as it was.
    const QByteArray plain = std::get<QByteArray>(totalsCsv(ledger));
    QVERIFY(plain.startsWith("Depth,Volume,Cut,Fill,Net\r\n100.00,0.0,0.0,0.0,0.0\r\n"));
    const QByteArray factored = std::get<QByteArray>(totalsCsv(ledger, &totals));
    // The factored columns follow the five plain ones, so a reader of the CSV that goes by
    // position still finds those where they were.
    QVERIFY(factored.startsWith("Depth,Volume,Cut,Fill,Net,Cut \u00d7 factor,Fill \u00d7 factor,Net \u00d7 "
                                "factors\r\n100.00,0.0,0.0,0.0,0.0,0.0,0.0,0.0\r\n"));
}

void TestVolumeFactors::bothIntegerPathsAgree()
{
    // Random intervals with gaps and intervals of no thickness, factored by ranges whose ends fall
    // inside intervals, in 64 bits; the same with a volume of 30 places after them, which takes every
    // figure out of 64 bits and adds nothing that a tenth shows: the same factored totals.
    QRandomGenerator random(5);
    // The sign is written apart from the digits because the division drops it: -5 hundredths give
    // -5 / 100 = 0, which would read "0.05" instead of "-0.05".
    const auto text = [](qint64 hundredths) {
        return QStringLiteral("%1%2.%3")
            .arg(hundredths < 0 ? "-" : "")
            .arg(std::abs(hundredths) / 100)
            .arg(std::abs(hundredths) % 100, 2, 10, QChar(u'0'));
    };
    for (int run = 0; run < 20; ++run) {
        QList<IntervalRecord> records;
        qint64 at = random.bounded(-5000, 5000);
        for (int k = 0; k < 300; ++k) {
            // About one interval in five starts after a gap of 0.01 to 0.49; the upper bound of
            // bounded() is not included.
            const qint64 from = at + (random.bounded(5) == 0 ? random.bounded(1, 50) : 0);
            // About one interval in eight has no thickness. The depths never fall, which factors
            // by depth need: an interval that runs backwards would be refused.
            at = from + (random.bounded(8) == 0 ? 0 : random.bounded(1, 100));
            IntervalRecord record = interval(text(from), text(random.bounded(-2000, 40000)),
                                             random.bounded(2) ? text(random.bounded(0, 9000)) : QString());
            // The end is set on each record because after a gap the next interval's start is not
            // this one's end.
            record.EndDepth = text(at);
            records.append(record);
        }
        // Made before the tiny interval is appended, so this list stays one interval shorter than
        // the other.
        const Intervals plain = intervalList(records, text(at));
        // It lies from 1.00 to 2.00 below the last depth, clear of the random intervals, so the
        // rows above it are the same in both lists.
        IntervalRecord tiny = interval(text(at + 100), QStringLiteral("1e-30"), QString());
        tiny.EndDepth = text(at + 200);
        records.append(tiny);
        const Intervals exact = intervalList(records, text(at + 200));
        // The end of a range inside an interval, and the ends of ranges on boundaries, or in gaps.
        const qint64 middle = random.bounded(-5000, at);
        // The added 5 is a third decimal place, so the first edge never falls on a boundary, which
        // has two. With middle at -1234 the text is
        // "--12.345:1.125,-12.345--4.57:0.875,-4.57-:1.3": the ranges meet without overlapping,
        // and negative depths give doubled hyphens.
        const QString ranges = QStringLiteral("-%1:1.125,%1-%2:0.875,%2-:1.3")
                                   .arg(text(middle) + QStringLiteral("5"), text(middle + 777));
        // The cut goes by depth and the fill by a plain factor, so one build covers both kinds.
        const VolumeFactors factors{factor(ranges), factor("1.07")};
        const auto a = std::get<FactoredTotals>(FactoredTotals::build(builtLedger(plain), factors));
        const auto b = std::get<FactoredTotals>(FactoredTotals::build(builtLedger(exact), factors));
        // The bound is the shorter list's row count; the other has one more row, for the tiny
        // interval, with nothing to compare it to.
        for (int row = 0; row < a.rowCount(); ++row) {
            for (const auto column : {FactoredTotals::Cut, FactoredTotals::Fill, FactoredTotals::Net})
                QCOMPARE(b.text(column, row), a.text(column, row));
        }
    }
}

void TestVolumeFactors::percent_data()
{
    QTest::addColumn<bool>("shrinkage");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("multiplier"); // empty: refused with `statement`
    QTest::addColumn<QString>("statement");

    // 1 / 0.70 = 1.42857..., rounded to four places. The multiplier column is text, so the number
    // of places is checked as well.
    QTest::newRow("shrinkage 30 %") << true << "30"
                                    << "C"
                                    << "1.4286"
                                    << "shrinkage 30 %: \u00d7 1.4286 (loose to compacted: 1 / (1 \u2212 0.30))";
    // A swell adds to one, 1 + 0.30, which needs no rounding and so is written with the places it
    // has.
    QTest::newRow("swell 30 %") << false << "30"
                                << "C"
                                << "1.30"
                                << "swell 30 %: \u00d7 1.30";
    QTest::newRow("shrinkage 12.5 %") << true << "12.5"
                                      << "C"
                                      << "1.1429"
                                      << "shrinkage 12.5 %: \u00d7 1.1429 (loose to compacted: 1 / (1 \u2212 0.125))";
    // The statement repeats the percentage as typed, with its comma, while the multiplier is
    // written with a point under every locale here.
    QTest::newRow("swell under a decimal comma") << false << "12,5"
                                                 << "de_DE"
                                                 << "1.125"
                                                 << "swell 12,5 %: \u00d7 1.125";
    QTest::newRow("shrinkage 0 %") << true << "0"
                                   << "C"
                                   << "1.0000"
                                   << "shrinkage 0 %: \u00d7 1.0000 (loose to compacted: 1 / (1 \u2212 0.00))";
    // 100 is the first value refused, since 1 - 1.00 would leave a division by zero.
    QTest::newRow("shrinkage of 100 %") << true << "100"
                                        << "C"
                                        << ""
                                        << "\"100\" is not a shrinkage: a percentage from 0 to under 100";
    // A swell has a lower limit but no upper one, so its message differs from that of a shrinkage.
    QTest::newRow("a negative swell") << false << "-5"
                                      << "C"
                                      << ""
                                      << "\"-5\" is not a swell: a percentage from 0 on";
    QTest::newRow("a word") << true << "much"
                            << "C"
                            << ""
                            << "\"much\" is not a shrinkage: a percentage from 0 to under 100";
}

void TestVolumeFactors::percent()
{
    QFETCH(bool, shrinkage);
    QFETCH(QString, typed);
    QFETCH(QString, locale);
    QFETCH(QString, multiplier);
    QFETCH(QString, statement);

    const auto got = percentFactor(shrinkage ? PercentKind::Shrinkage : PercentKind::Swell, typed, QLocale(locale));
    if (multiplier.isEmpty()) {
        // For a refused percentage the statement column holds the reason, and there is no
        // multiplier to compare.
        QCOMPARE(std::get<QString>(got), statement);
        return;
    }
    QCOMPARE(std::get<PercentFactor>(got).multiplier, multiplier);
    QCOMPARE(std::get<PercentFactor>(got).statement, statement);
    // The multiplier is what a factor field takes.
    QVERIFY(std::holds_alternative<VolumeFactor>(readVolumeFactor(multiplier, QLocale::c())));
}

// The class is declared in this source file, so the moc output has to be included after it, or the
// program does not link. The guiless main starts no window system, so the tests run without a
// display.
QTEST_GUILESS_MAIN(TestVolumeFactors)
#include "tst_volumefactors.moc"
