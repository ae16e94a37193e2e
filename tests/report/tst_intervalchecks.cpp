// The checks of the intervals after Fill Grid: each kind of problem with its row and text, the
// cells each concerns, and the summaries the status line shows.
#include "report/intervalchecks.h"
#include "report/intervals.h"
#include "report/reportreader.h"
#include "support/testfiles.h"

#include <QTest>

namespace {

// The list of a Fill Grid from rows of initial depth, end depth, cut volume, fill volume; the
// closing record carries the last end depth.
Intervals listOf(const QList<QStringList> &rows)
{
    // An empty record goes in first, so the interval of row 1 sits at index 1 and list indexes
    // equal the row numbers in the warnings.
    Intervals list{IntervalRecord{}};
    // The volumes swap places here: a test row gives cut before fill, while IntervalRecord takes
    // fill as its third value and cut as its fourth. Rows that keep the record's order would
    // exchange the Cut Volume and Fill Volume warnings.
    for (const QStringList &row : rows)
        list.append(IntervalRecord{row[0], row[1], row[3], row[2]});
    // The closing record starts where the last row ends. With no rows, constLast() is the empty
    // leading record, so the closing depth is empty too.
    IntervalRecord closing;
    closing.InitialDepth = list.constLast().EndDepth;
    list.append(closing);
    return list;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration and calls a slot named with
// _data first, then the test of the same name once for each row of that table. The tests share no
// state: each builds its own list and its own IntervalChecks.
class TestIntervalChecks : public QObject
{
    Q_OBJECT

private slots:
    void problems_data();
    void problems();
    void depthsBeyondTheKeptDigits_data();
    void depthsBeyondTheKeptDigits();
    void closingRecordLeftAlone();
    void cellNotes();
    void summaries();
    void everyRowFlagged();
};

// Each table row holds a whole small report and the complete list of warnings expected for it, in
// order. A case therefore also shows what is not reported: a second warning from the same bad cell
// would fail it.
void TestIntervalChecks::problems_data()
{
    // The column names and types must match the QFETCH lines of problems(), which look them up by
    // name at run time.
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("warnings");

    const QString c = QStringLiteral("C");
    // The two rows join at 101.50 and each has one volume, so neither adds a warning of its own
    // when a case reuses it.
    const QStringList good1{"100.00", "101.50", "14.31", ""};
    const QStringList good2{"101.50", "103.00", "", "16.62"};

    QTest::newRow("a clean report") << QList<QStringList>{good1, good2} << c << QStringList{};
    QTest::newRow("an Initial Depth that is not a number")
        << QList<QStringList>{{"abc", "101.50", "1", ""}} << c << QStringList{"row 1: Initial Depth is not a number"};
    // Row 2 gets neither a gap warning nor an End Depth comparison: both need two numbers, and the
    // x takes one of them away.
    QTest::newRow("an End Depth that is not a number, and the row after starts from it")
        << QList<QStringList>{{"100", "x", "1", ""}, {"x", "102", "1", ""}} << c
        << QStringList{"row 1: End Depth is not a number", "row 2: Initial Depth is not a number"};
    QTest::newRow("an empty depth is not a number")
        << QList<QStringList>{{"", "", "1", ""}} << c
        << QStringList{"row 1: Initial Depth is not a number", "row 1: End Depth is not a number"};
    // Row 1 runs from 100 to 101, so depths must grow. Row 2 breaks that with 102 to 101.5, and
    // its start is still compared with the end of row 1: 102 - 101 = 1.
    QTest::newRow("an End Depth above the Initial Depth")
        << QList<QStringList>{{"100", "101", "1", ""}, {"102", "101.5", "1", ""}} << c
        << QStringList{"row 2: End Depth is not greater than Initial Depth", "row 2 starts 1 below row 1"};
    // Elevations that fall are judged in their own direction, which the first interval sets.
    QTest::newRow("elevations that fall")
        << QList<QStringList>{{"120.00", "119.75", "1", ""}, {"119.75", "119.50", "1", ""}} << c << QStringList{};
    // The first interval falls, so the wording turns round: 119.80 is above 119.75, and the
    // complaint is that the end is not less.
    QTest::newRow("an elevation that rises")
        << QList<QStringList>{{"120.00", "119.75", "1", ""}, {"119.75", "119.80", "1", ""}} << c
        << QStringList{"row 2: End Depth is not less than Initial Depth"};
    // With falling values, further down means smaller: 119.50 lies 0.25 below 119.75. Judged as
    // growing depths, the same pair would be an overlap.
    QTest::newRow("a gap between elevations")
        << QList<QStringList>{{"120.00", "119.75", "1", ""}, {"119.50", "119.00", "1", ""}} << c
        << QStringList{"row 2 starts 0.25 below row 1"};
    QTest::newRow("an overlap of elevations")
        << QList<QStringList>{{"120.00", "119.75", "1", ""}, {"119.80", "119.00", "1", ""}} << c
        << QStringList{"row 2 starts 0.05 above the end of row 1"};
    // A further volume column falls into the fill field: named as such.
    QTest::newRow("a third volume column beside a cut")
        << QList<QStringList>{{"1", "2", "4.75", "13.86   -9.11"}} << c
        << QStringList{"row 1 has both volumes (fill not counted)",
                       "row 1: Fill Volume holds two numbers: a third volume column falls into it"};
    // With no cut to fall back on, the unreadable fill is the volume that is needed, so the
    // warning adds that Calculate will refuse. Beside a cut, as in the case before, it does not.
    QTest::newRow("a third volume column without a cut")
        << QList<QStringList>{{"1", "2", "", "13.86   -9.11"}} << c
        << QStringList{"row 1: Fill Volume holds two numbers: a third volume column falls into it: Calculate will "
                       "refuse"};
    // Equality goes by value and not by text, so 101.0 and 101.00 are the same depth. An only
    // interval that neither grows nor falls gets the wording for growing depths.
    QTest::newRow("an End Depth equal to the Initial Depth")
        << QList<QStringList>{{"101.0", "101.00", "1", ""}} << c
        << QStringList{"row 1: End Depth is not greater than Initial Depth"};
    // The gap keeps the decimal places of the depths: 101.50 - 101.00 is written 0.50, not 0.5.
    QTest::newRow("a gap") << QList<QStringList>{{"100.00", "101.00", "1", ""}, {"101.50", "102.00", "1", ""}} << c
                           << QStringList{"row 2 starts 0.50 below row 1"};
    QTest::newRow("an overlap") << QList<QStringList>{{"100.00", "101.00", "1", ""}, {"100.75", "102.00", "1", ""}} << c
                                << QStringList{"row 2 starts 0.25 above the end of row 1"};
    // The text with more places decides how the gap is written: 101 has none and 101.5 has one,
    // which gives 0.5.
    QTest::newRow("a gap between texts of different places")
        << QList<QStringList>{{"99", "101", "1", ""}, {"101.5", "102", "1", ""}} << c
        << QStringList{"row 2 starts 0.5 below row 1"};
    // The sign counts in the subtraction: 0.25 - (-0.50) = 0.75.
    QTest::newRow("a gap across zero") << QList<QStringList>{{"-1.00", "-0.50", "1", ""}, {"0.25", "1.00", "1", ""}}
                                       << c << QStringList{"row 2 starts 0.75 below row 1"};
    QTest::newRow("an overlap onto a depth of zero")
        << QList<QStringList>{{"-1.00", "0.05", "1", ""}, {"0.00", "1.00", "1", ""}} << c
        << QStringList{"row 2 starts 0.05 above the end of row 1"};
    QTest::newRow("a gap from a depth of zero") << QList<QStringList>{{"-1", "0", "1", ""}, {"0.004", "1", "1", ""}}
                                                << c << QStringList{"row 2 starts 0.004 below row 1"};
    // 1e2 reads as 100, so the gap is 100.25 - 100 = 0.25.
    QTest::newRow("a gap to an exponent") << QList<QStringList>{{"1", "1e2", "1", ""}, {"100.25", "101", "1", ""}} << c
                                          << QStringList{"row 2 starts 0.25 below row 1"};
    // A gap that takes more than 30 digits to write is stated to six significant digits, from
    // the depths' own digits: their doubles are equal or beyond the double range.
    QTest::newRow("a gap between depths of 32 digits")
        << QList<QStringList>{{"1", "1000000000000000000000000000000.4", "1", ""},
                              {"1000000000000000000000000000000.5", "1e40", "1", ""}}
        << c << QStringList{"row 2 starts 0.1 below row 1"};
    // 2e400 - 1.5e400 = 5e399. As doubles both depths would be infinite and no overlap could be
    // told.
    QTest::newRow("an overlap beyond the double range")
        << QList<QStringList>{{"1", "2e400", "1", ""}, {"1.5e400", "1e401", "1", ""}} << c
        << QStringList{"row 2 starts 5e+399 above the end of row 1"};
    QTest::newRow("a gap below the double range")
        << QList<QStringList>{{"-1", "1e-400", "1", ""}, {"3e-400", "1", "1", ""}} << c
        << QStringList{"row 2 starts 2e-400 below row 1"};
    QTest::newRow("a gap from zero below the double range")
        << QList<QStringList>{{"-1", "0", "1", ""}, {"1e-400", "1", "1", ""}} << c
        << QStringList{"row 2 starts 1e-400 below row 1"};
    // The exact gap is 1.234565 less 1e-400, a hair under the midpoint between 1.23456 and
    // 1.23457, so it rounds down. A difference that dropped the tiny depth would land on the
    // midpoint itself.
    QTest::newRow("a gap just under a half of the sixth digit")
        << QList<QStringList>{{"-1", "1e-400", "1", ""}, {"1.234565", "2", "1", ""}} << c
        << QStringList{"row 2 starts 1.23456 below row 1"};
    // The mirror of the case before: taking away -1e-400 adds a hair, which puts the gap over the
    // midpoint and rounds it up to 1.23457.
    QTest::newRow("a gap from a tiny negative end: just over a half")
        << QList<QStringList>{{"-1", "-1e-400", "1", ""}, {"1.234565", "2", "1", ""}} << c
        << QStringList{"row 2 starts 1.23457 below row 1"};
    QTest::newRow("a long gap with the locale's decimal comma")
        << QList<QStringList>{{"1", "1000000000000000000000000000000,25", "1", ""},
                              {"1000000000000000000000000000000,5", "1e40", "1", ""}}
        << "de_DE" << QStringList{"row 2 starts 0,25 below row 1"};
    QTest::newRow("the same depth written otherwise is no gap")
        << QList<QStringList>{{"100", "101.0", "1", ""}, {"101.00", "102", "1", ""}} << c << QStringList{};
    QTest::newRow("a gap with the locale's decimal comma")
        << QList<QStringList>{{"100,00", "101,00", "1", ""}, {"101,50", "102,00", "1", ""}} << "de_DE"
        << QStringList{"row 2 starts 0,50 below row 1"};
    QTest::newRow("both volumes") << QList<QStringList>{{"1", "2", "4.75", "13.86"}} << c
                                  << QStringList{"row 1 has both volumes (fill not counted)"};
    // Since the cut is the volume that counts, abc in the fill brings no warning that it is not a
    // number, only the one about both volumes.
    QTest::newRow("a fill that is not a number beside a cut is not read")
        << QList<QStringList>{{"1", "2", "4.75", "abc"}} << c
        << QStringList{"row 1 has both volumes (fill not counted)"};
    QTest::newRow("no volume") << QList<QStringList>{{"1", "2", "", ""}} << c
                               << QStringList{"row 1 has no volume: Calculate will refuse"};
    QTest::newRow("a cut volume that is not a number")
        << QList<QStringList>{{"1", "2", "abc", ""}} << c
        << QStringList{"row 1: Cut Volume is not a number: Calculate will refuse"};
    QTest::newRow("a fill volume that is not a number")
        << QList<QStringList>{{"1", "2", "", "12 m3"}} << c
        << QStringList{"row 1: Fill Volume is not a number: Calculate will refuse"};
    QTest::newRow("a volume beyond the single range")
        << QList<QStringList>{{"1", "2", "1e39", ""}} << c
        << QStringList{"row 1: Cut Volume is not a number: Calculate will refuse"};
    // This number lies exactly halfway between the largest finite single and 2 to the power 128,
    // and rounding to nearest sends it out of range. Row 2 writes the same value with an exponent,
    // so both spellings must meet the same limit.
    QTest::newRow("a volume of exactly the single overflow")
        << QList<QStringList>{{"1", "2", "340282356779733661637539395458142568448", ""},
                              {"2", "3", "", "3.40282356779733661637539395458142568448e38"}}
        << c
        << QStringList{"row 1: Cut Volume is not a number: Calculate will refuse",
                       "row 2: Fill Volume is not a number: Calculate will refuse"};
    // A hundredth below that halfway point the value rounds down to the largest finite single, so
    // it is accepted. It also has to be read to its last digits: rounded to a double first, it
    // would reach the limit.
    QTest::newRow("the largest volume below the single overflow")
        << QList<QStringList>{{"1", "2", "340282356779733661637539395458142568447.99", ""}} << c << QStringList{};
    // The decimal mark belongs to the report: a comma that settles it reads under every locale.
    QTest::newRow("a decimal comma the report settles, under English")
        << QList<QStringList>{{"1", "2", "3,5", ""}} << c << QStringList{};
    // 3,500 can be three and a half or three thousand five hundred, and nothing else in this
    // report settles it. The 3,5 of the case before cannot group thousands, because only one digit
    // follows the comma.
    QTest::newRow("a comma that may group thousands, under English")
        << QList<QStringList>{{"1", "2", "3,500", ""}} << c
        << QStringList{"row 1: Cut Volume is not a number: Calculate will refuse"};
    QTest::newRow("a decimal comma under German")
        << QList<QStringList>{{"1", "2", "3,5", ""}} << "de_DE" << QStringList{};
    // The order within a row is the depths first, then the join to the row before, then the
    // volumes. The gap is 110 - 101.50 = 8.50.
    QTest::newRow("several problems of one row in order")
        << QList<QStringList>{good1, {"110", "105", "", ""}} << c
        << QStringList{"row 2: End Depth is not greater than Initial Depth", "row 2 starts 8.50 below row 1",
                       "row 2 has no volume: Calculate will refuse"};
}

void TestIntervalChecks::problems()
{
    QFETCH(QList<QStringList>, rows);
    QFETCH(QString, locale);
    QFETCH(QStringList, warnings);

    // The leading and closing records are in this list as well, yet intervalCount() below must
    // equal the number of test rows, so neither is counted.
    const IntervalChecks checks(listOf(rows), QLocale(locale));
    QCOMPARE(checks.warnings(), warnings);
    QCOMPARE(checks.warningCount(), warnings.size());
    QCOMPARE(checks.intervalCount(), rows.size());
}

void TestIntervalChecks::depthsBeyondTheKeptDigits_data()
{
    // Depths that agree in all the digits a number keeps: what follows them decides whether row
    // 2 starts below or above the end of row 1.
    QTest::addColumn<QString>("aboveEnd");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("problem");
    // This fills the kept digits exactly, so a digit appended to it is the first one past the
    // limit.
    const QString kept(Decimal::MaxDigits, u'1');
    QTest::newRow("a digit more: a gap") << kept + "0" << kept + "5" << int(IntervalChecks::Gap);
    QTest::newRow("a digit less: an overlap") << kept + "5" << kept + "0" << int(IntervalChecks::Overlap);
    // Below zero the larger last digit is the smaller number: a start ending in 0 is greater than
    // an end ending in 5, which makes a gap where the positive pair made an overlap.
    QTest::newRow("negative, a digit less: a gap") << "-" + kept + "5"
                                                   << "-" + kept + "0" << int(IntervalChecks::Gap);
    QTest::newRow("negative, a digit more: an overlap") << "-" + kept + "0"
                                                        << "-" + kept + "5" << int(IntervalChecks::Overlap);
    QTest::newRow("after the point: a gap") << "0." + kept << "0." + kept + "3" << int(IntervalChecks::Gap);
    // Trailing zeros past the limit must not count as a difference, so 0 stands for no problem at
    // all.
    QTest::newRow("the same depth with more zeros") << kept + "0" << kept + "0.000" << 0;
}

void TestIntervalChecks::depthsBeyondTheKeptDigits()
{
    QFETCH(QString, aboveEnd);
    QFETCH(QString, initial);
    QFETCH(int, problem);
    // The outer depths of -1e999 and 1e999 make both rows run downward whatever the table holds,
    // and each row has a volume. Only the join between the two rows is left to be judged.
    const IntervalChecks checks(listOf({{"-1e999", aboveEnd, "1", ""}, {initial, "1e999", "1", ""}}), QLocale::c());
    // A join is charged to the row that starts, never to the one that ends, so row 1 stays at 0.
    // The next line compares the whole value of row 2, so any further problem there would fail it
    // too.
    QCOMPARE(checks.problems(1), 0);
    QCOMPARE(checks.problems(2), problem);
}

void TestIntervalChecks::closingRecordLeftAlone()
{
    // The closing record has no volumes and, after a bad last row, no number for a depth.
    Intervals list = listOf({{"100", "101", "1", ""}});
    // The closing record is at index 2 here. In a row of the report this text would give a warning
    // that the Initial Depth is not a number.
    list.last().InitialDepth = QStringLiteral("zzz");
    const IntervalChecks checks(list, QLocale::c());
    QCOMPARE(checks.warnings(), QStringList{});
    QCOMPARE(checks.problems(2), 0);

    // Before any Fill Grid there is nothing to check.
    QCOMPARE(IntervalChecks(Intervals{}, QLocale::c()).warnings(), QStringList{});
    // With no intervals the summary uses the plural and leaves out the range of depths.
    QCOMPARE(IntervalChecks().intervalsSummary(), QStringLiteral("0 intervals"));
}

void TestIntervalChecks::cellNotes()
{
    // Row 2 gathers three problems at once, so each column shows which of them concern it. Columns
    // 0 to 3 are Initial Depth, End Depth and the two volumes.
    const IntervalChecks checks(listOf({{"100", "101", "1", ""}, {"102", "101", "4.75", "13.86"}}), QLocale::c());
    // Row 2 starts below row 1 and ends above where it starts; it has both volumes.
    QCOMPARE(checks.cellNote(2, 0), QStringLiteral("row 2: End Depth is not greater than Initial Depth\n"
                                                   "row 2 starts 1 below row 1"));
    // The gap is noted at the start depth alone, while the wrong direction concerns both depths
    // and shows in both cells.
    QCOMPARE(checks.cellNote(2, 1), QStringLiteral("row 2: End Depth is not greater than Initial Depth"));
    QCOMPARE(checks.cellNote(2, 2), QStringLiteral("row 2 has both volumes (fill not counted)"));
    QCOMPARE(checks.cellNote(2, 3), QStringLiteral("row 2 has both volumes (fill not counted)"));
    // Row 1 is the other side of the gap, but none of its cells gets a note.
    for (int column = 0; column < 4; ++column)
        QCOMPARE(checks.cellNote(1, column), QString());
    QCOMPARE(checks.cellNote(3, 0), QString()); // the closing record
    // A column past the volumes gives an empty note.
    QCOMPARE(checks.cellNote(2, 4), QString());
}

void TestIntervalChecks::summaries()
{
    // The division comes back as a variant that need not hold a Division. The check on the next
    // line leaves the test before std::get could throw.
    const auto divided = divideReport(readReportFile(TestFiles::example("cut-fill.txt")).text, 20, 35);
    QVERIFY(std::holds_alternative<Division>(divided));
    const IntervalChecks example(std::get<Division>(divided).intervals, QLocale::c());
    // The range runs from the first Initial Depth to the last End Depth, with the decimals as the
    // report has them.
    QCOMPARE(example.intervalsSummary(), QStringLiteral("22 intervals from 100.00 to 132.00"));
    QCOMPARE(example.warningsSummary(),
             QStringLiteral("3 warnings: row 4 has both volumes (fill not counted), row 10 has both volumes (fill "
                            "not counted), row 17 has both volumes (fill not counted)"));

    // Rows 2 and 4 have one problem each, the second being 4.5 - 4 = 0.5. The summary joins them
    // by commas in row order, and a single warning or interval takes the singular in the checks
    // that follow.
    const IntervalChecks two(
        listOf({{"1", "2", "1", ""}, {"2", "3", "1", "2"}, {"3", "4", "1", ""}, {"4.5", "5", "1", ""}}), QLocale::c());
    QCOMPARE(two.warningsSummary(),
             QStringLiteral("2 warnings: row 2 has both volumes (fill not counted), row 4 starts 0.5 below row 3"));
    const IntervalChecks one(listOf({{"1", "2", "", ""}}), QLocale::c());
    QCOMPARE(one.intervalsSummary(), QStringLiteral("1 interval from 1 to 2"));
    QCOMPARE(one.warningsSummary(), QStringLiteral("1 warning: row 1 has no volume: Calculate will refuse"));
    const IntervalChecks clean(listOf({{"1", "2", "1", ""}}), QLocale::c());
    QCOMPARE(clean.warningsSummary(), QString());
    // Empty depths give no range, so the from and to part is dropped and the count remains.
    const IntervalChecks noDepths(listOf({{"", "", "1", ""}}), QLocale::c());
    QCOMPARE(noDepths.intervalsSummary(), QStringLiteral("1 interval"));
}

// The bad input of the largest report: every row flagged, twice. The summary names the first few
// and stays short, as does every cell's note.
void TestIntervalChecks::everyRowFlagged()
{
    QList<QStringList> rows;
    // Each row gives two warnings, the x as End Depth and the lack of a volume. No join is judged,
    // since the end of the row before is never a number. The 200 digits make any text that quotes
    // a depth in full too long for the limits below.
    for (int k = 0; k < MaxProcessedLines; ++k)
        rows.append({QString(200, u'7'), "x", "", ""});
    const IntervalChecks checks(listOf(rows), QLocale::c());
    QCOMPARE(checks.warningCount(), 2 * MaxProcessedLines);
    const QString summary = checks.warningsSummary();
    // The total is written out here, so this text has to change together with MaxProcessedLines:
    // 65530 is twice 32765.
    QVERIFY(summary.startsWith(QStringLiteral("65530 warnings: row 1: End Depth is not a number, ")));
    // The ellipsis follows a comma, so the list stops between two warnings and not inside one.
    QVERIFY(summary.endsWith(QStringLiteral(", …")));
    QVERIFY(summary.size() < 200);
    // The first Initial Depth alone has 200 digits, so the summary cannot quote it whole.
    QVERIFY(checks.intervalsSummary().size() < 80);
    QVERIFY(checks.cellNote(MaxProcessedLines, 0).size() < 120);
}

// The checks need no window, so this main creates a QCoreApplication and the test runs without a
// display.
QTEST_GUILESS_MAIN(TestIntervalChecks)
#include "tst_intervalchecks.moc"
