// The warnings of the checks for an interval list, as a PDF report and --checks list them: the
// cuts of the list's column ends over its text, End Column 1 first, then its intervals' problems.
#include "columns/columnchecks.h"
#include "report/intervals.h"
#include "report/intervalsource.h"

#include <QTest>

// Qt Test calls warnings() once for each row that warnings_data() adds, and QFETCH hands it that
// row's columns by name.
class TestIntervalSource : public QObject
{
    Q_OBJECT

private slots:
    void warnings_data();
    void warnings();
};

void TestIntervalSource::warnings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("colEnd1");
    QTest::addColumn<int>("colEnd2");
    QTest::addColumn<bool>("divided"); // false: the checks of a refused Fill Grid, which has no list
    QTest::addColumn<QStringList>("warnings");

    const QString good = QStringLiteral("1.00 > 2.00  5.5\r\n2.00 > 3.00  1.5\r\n");
    const QString both = QStringLiteral("1.00 > 2.00  5.5  7.5\r\n");
    // Column 12 falls in the blanks between "2.00" and "5.5", and 17 lies past the 16 characters
    // of the line, so neither end cuts a number.
    QTest::newRow("a clean list") << good << 12 << 17 << true << QStringList{};
    // Column 3 parts "1.00" into "1.0" and "0", and 15 parts "5.5" into "5." and "5". The Cut
    // field gets the text between the two ends, which is no number, and the Fill field gets "5
    // 7.5", two numbers.
    QTest::newRow("both ends cut: the cuts, then what they did to the row")
        << both << 3 << 15 << true
        << QStringList{"End Column 1 at 3 cuts 1 line: 1",
                       "End Column 2 at 15 cuts 1 line: 1",
                       "row 1: End Depth is not greater than Initial Depth",
                       "row 1 has both volumes (fill not counted)",
                       "row 1: Cut Volume is not a number: Calculate will refuse",
                       "row 1: Fill Volume holds two numbers: a third volume column falls into it"};
    QTest::newRow("no list: the cuts alone")
        << both << 15 << 3 << false
        << QStringList{"End Column 1 at 15 cuts 1 line: 1", "End Column 2 at 3 cuts 1 line: 1"};
}

void TestIntervalSource::warnings()
{
    QFETCH(QString, text);
    QFETCH(int, colEnd1);
    QFETCH(int, colEnd2);
    QFETCH(bool, divided);
    QFETCH(QStringList, warnings);

    IntervalSource source;
    source.origin.reportPath = QStringLiteral("/reports/b7.txt");
    source.origin.text = text;
    source.origin.colEnd1 = colEnd1;
    source.origin.colEnd2 = colEnd2;
    source.origin.cuts = ColumnChecks::findCuts(text, colEnd1, colEnd2);
    source.origin.tabs = ColumnChecks::findTabs(text);
    if (divided) {
        const auto division = divideReport(text, colEnd1, colEnd2);
        // A failed QVERIFY returns here, so std::get is not reached with the other alternative,
        // where it would throw.
        QVERIFY(std::holds_alternative<Division>(division));
        // The C locale fixes the point as decimal sign, whatever the machine that runs the test is
        // set to.
        source.checks = IntervalChecks(std::get<Division>(division).intervals, QLocale::c());
    }
    QCOMPARE(source.warnings(), warnings);
    QCOMPARE(source.origin.reportName(), QStringLiteral("b7.txt"));
}

QTEST_GUILESS_MAIN(TestIntervalSource)
#include "tst_intervalsource.moc"
