// The report's own printed total set beside the cut, fill and net totals: the numbers a total
// line prints, and what is said of each, in the languages survey programs print.
#include "volume/printedtotalchecks.h"

#include "support/intervalsfixture.h"
#include "support/ledgerfixture.h"
#include "volume/volumeledger.h"

#include <QLocale>
#include <QTest>

namespace {

using IntervalsFixture::interval;
using IntervalsFixture::intervalList;
using LedgerFixture::builtLedger;

// Cut 298,942.10 and fill 98,075.40 in all (net 200,866.70), written with `point`.
Intervals surveyed(QChar point, const QString &fill = QStringLiteral("98075.40"))
{
    // The text is taken by value because replace() changes it in place. The volumes are written
    // without group marks, so the dot replaced is the decimal mark.
    const auto p = [&](QString text) { return text.replace(u'.', point); };
    // The first interval has a cut alone and the second has both, so the cut total is a real sum,
    // 200000.00 + 98942.10, while the fill total is just the `fill` passed in.
    return intervalList({interval("0.0", p("200000.00"), ""), interval("1.0", p("98942.10"), p(fill))}, p("2.0"));
}

} // namespace

// Lets a list of total lines, each a line number with its text, be a column of the checks table.
Q_DECLARE_METATYPE(PrintedTotalLines)

class TestPrintedTotalChecks : public QObject
{
    Q_OBJECT

private slots:
    // The numbers tests cover the reading of a single line, and the checks tests what is made of
    // those numbers beside a ledger's totals.
    void numbers_data();
    void numbers();
    void checks_data();
    void checks();
    void readWithTheVolumesMark();
    void noTotalsNothingSaid();
};

void TestPrintedTotalChecks::numbers_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("expected");

    // The numbers come back as the text printed, group marks included, not as values.
    QTest::newRow("two grouped numbers") << "TOTAL    298,942.10    98,075.40"
                                         << "C" << QStringList{"298,942.10", "98,075.40"};
    QTest::newRow("words between the keyword and the numbers") << "Total g\u00e9n\u00e9ral 298942,10 98075,40"
                                                               << "fr_FR" << QStringList{"298942,10", "98075,40"};
    // The 3 of "m3" belongs to the unit and is not taken for a number of its own.
    QTest::newRow("units and marks passed over") << "Summe: | 1.234,50 m\u00b3 | 567,80 m3 |"
                                                 << "de_DE" << QStringList{"1.234,50", "567,80"};
    // Units may follow a number, but an ordinary word after it means that the line is a sentence,
    // so the 3 is dropped.
    QTest::newRow("a word after the numbers") << "Total of 3 pages"
                                              << "C" << QStringList{};
    QTest::newRow("numbers before the keyword only") << "22.04 total"
                                                     << "C" << QStringList{};
    // Of four numbers the first is dropped: no more than three are kept, as many as there are
    // totals (cut, fill and net).
    QTest::newRow("the last three") << "Gesamt 1 2 3 4"
                                    << "C" << QStringList{"2", "3", "4"};
    // The keyword has to stand as a word of its own; inside "Subtotal" or "Zwischensumme" it does
    // not count, since such a line sums only a part.
    QTest::newRow("a subtotal") << "Subtotal                     330.4           140.9"
                                << "C" << QStringList{};
    QTest::newRow("a part's sum") << "Zwischensumme 1.234,50"
                                  << "de_DE" << QStringList{};
    // A word before the keyword can also limit the sum to a part, as "Page" does, while "Grand" in
    // a later row does not.
    QTest::newRow("a page's total") << "Page total: 12.5"
                                    << "C" << QStringList{};
    QTest::newRow("a grand total, after a mark") << "** Grand (Total): 12.5"
                                                 << "C" << QStringList{"12.5"};
    // Words between keyword and number are allowed, as in the French row, but not one that makes
    // the number a reference, such as "Blatt" or "page".
    QTest::newRow("a sheet referred to") << "Summe Abtrag / Auftrag siehe Blatt 2"
                                         << "de_DE" << QStringList{};
    QTest::newRow("a page referred to") << "Total: see page 12"
                                        << "C" << QStringList{};
    // In the C locale the comma is no decimal mark, and 567,80 is not a grouped number either, so
    // nothing is read.
    QTest::newRow("a number the locale does not read ends the run") << "Summe 567,80"
                                                                    << "C" << QStringList{};
}

void TestPrintedTotalChecks::numbers()
{
    QFETCH(QString, line);
    QFETCH(QString, locale);
    QFETCH(QStringList, expected);

    // The locale is named by the row, so the result does not depend on the machine the test runs
    // on.
    QCOMPARE(printedNumbers(line, DecimalReader(QLocale(locale))), expected);
}

void TestPrintedTotalChecks::checks_data()
{
    QTest::addColumn<Intervals>("intervals");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<PrintedTotalLines>("lines");
    QTest::addColumn<QStringList>("expected"); // "agrees: ..." or "differs: ..."

    QTest::newRow("English, both agree") << surveyed(u'.') << "en_US"
                                         << PrintedTotalLines{{612, "TOTAL    298,942.10    98,075.40"}}
                                         << QStringList{
                                                "agrees: The report's own total 298,942.10 agrees with the cut total",
                                                "agrees: The report's own total 98,075.40 agrees with the fill total"};
    // The ledger's fill is 98,075.90, so the printed number is 0.50 off. Only a difference names
    // the line, here 612, so that the reader can find it.
    QTest::newRow("English, the fill differs")
        << surveyed(u'.', "98075.90") << "en_US" << PrintedTotalLines{{612, "TOTAL    298,942.10    98,075.40"}}
        << QStringList{"agrees: The report's own total 298,942.10 agrees with the cut total",
                       "differs: The report's total 98,075.40 differs from the fill total 98,075.90 by 0.50 "
                       "(line 612)"};
    // The totals taken to the places printed: 298,942.14 prints as 298,942.1.
    QTest::newRow("printed to fewer places")
        << intervalList({interval("0", "298942.14", "")}, "1") << "en_US" << PrintedTotalLines{{9, "Total 298942.1"}}
        << QStringList{"agrees: The report's own total 298942.1 agrees with the cut total"};
    // The checks follow the order of the lines and of the numbers in them. The net is printed to
    // one place, so 200.866,70 is compared as 200.866,7.
    QTest::newRow("German, the net in its own words")
        << surveyed(u',') << "de_DE" << PrintedTotalLines{{40, "Summe: 298.942,10 98.075,40"}, {41, "Gesamt 200.866,7"}}
        << QStringList{"agrees: The report's own total 298.942,10 agrees with the cut total",
                       "agrees: The report's own total 98.075,40 agrees with the fill total",
                       "agrees: The report's own total 200.866,7 agrees with the net total"};
    // 200000.00 lies 98942.10 from the cut, 101924.60 from the fill and 866.70 from the net, so it
    // is set beside the net.
    QTest::newRow("German, a total that differs from every one, beside the nearest")
        << surveyed(u',') << "de_DE" << PrintedTotalLines{{40, "Gesamtsumme 200.000,00"}}
        << QStringList{"differs: The report's total 200.000,00 differs from the net total 200.866,70 by 866,70 "
                       "(line 40)"};
    // The report prints no group marks, and the fill total beside its number has none either:
    // 98075,90, where the German row above has 200.866,70.
    QTest::newRow("French")
        << surveyed(u',', "98075,90") << "fr_FR" << PrintedTotalLines{{7, "Total g\u00e9n\u00e9ral 298942,10 98075,40"}}
        << QStringList{"agrees: The report's own total 298942,10 agrees with the cut total",
                       "differs: The report's total 98075,40 differs from the fill total 98075,90 by 0,50 (line 7)"};
    // The only number on the line is still set beside the fill, so its place in the line does not
    // tie it to the cut.
    QTest::newRow("Dutch, the fill printed alone")
        << surveyed(u',') << "nl_NL" << PrintedTotalLines{{3, "Totaal ophoging 98.075,40"}}
        << QStringList{"agrees: The report's own total 98.075,40 agrees with the fill total"};
    QTest::newRow("absent") << surveyed(u'.') << "en_US" << PrintedTotalLines{} << QStringList{};
    // Under en_US the comma cannot be a decimal mark, so the line gives no number, and it is
    // passed over rather than reported as a difference.
    QTest::newRow("a total line whose numbers cannot be read")
        << surveyed(u'.') << "en_US" << PrintedTotalLines{{5, "Summe 298942,10"}} << QStringList{};
}

void TestPrintedTotalChecks::checks()
{
    QFETCH(Intervals, intervals);
    QFETCH(QString, locale);
    QFETCH(PrintedTotalLines, lines);
    QFETCH(QStringList, expected);

    const VolumeLedger ledger = builtLedger(intervals, QLocale(locale));
    QStringList said;
    // Verdict and text are joined into one string, so a single comparison covers the number of
    // checks, their order, their verdicts and their wording.
    for (const PrintedTotalCheck &check : checkPrintedTotals(ledger, lines))
        said.append((check.agrees ? QStringLiteral("agrees: ") : QStringLiteral("differs: ")) + check.text);
    QCOMPARE(said, expected);
    // Summed from the bottom, the totals are the same.
    QCOMPARE(checkPrintedTotals(ledger.summedFromBottom(), lines), checkPrintedTotals(ledger, lines));
}

void TestPrintedTotalChecks::readWithTheVolumesMark()
{
    // A German report under an English locale: the decimal comma its volumes were read with reads
    // its total too.
    const VolumeLedger ledger = builtLedger(surveyed(u','), QLocale::c(), DecimalMark::Comma);
    const QList<PrintedTotalCheck> checks = checkPrintedTotals(ledger, {{40, "Summe: 298942,10 98075,40"}});
    // QCOMPARE returns from the test when it fails, so the two lines below never index a list that
    // is too short.
    QCOMPARE(checks.size(), 2);
    // The outer parentheses keep the commas inside the braces from being read as further macro
    // arguments.
    QCOMPARE(checks[0], (PrintedTotalCheck{true, "The report's own total 298942,10 agrees with the cut total"}));
    QCOMPARE(checks[1], (PrintedTotalCheck{true, "The report's own total 98075,40 agrees with the fill total"}));
}

void TestPrintedTotalChecks::noTotalsNothingSaid()
{
    // "m3" is not a number, so the ledger refuses its totals although the cut of 1 can be read.
    const VolumeLedger ledger = builtLedger(intervalList({interval("0", "1", "m3")}, "1"), QLocale::c());
    // Makes sure that the refusal is there; otherwise the empty list below could have another
    // cause. With totals, the printed 1 would have matched the cut.
    QVERIFY(ledger.totalsRefusal());
    QVERIFY(checkPrintedTotals(ledger, {{4, "TOTAL 1"}}).isEmpty());
}

QTEST_GUILESS_MAIN(TestPrintedTotalChecks)
#include "tst_printedtotalchecks.moc"
