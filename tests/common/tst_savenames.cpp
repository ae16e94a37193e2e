// The names proposed for what the windows save from a report: after the report, in its folder.
#include "common/savenames.h"

#include <QDir>
#include <QTest>

// Checks that the name proposed is the report's path with its last suffix replaced, or a fixed
// fallback when there is no report. Qt Test runs the check once for each row of the data function.
class TestSaveNames : public QObject
{
    Q_OBJECT

private slots:
    void besideReport_data();
    void besideReport();
};

void TestSaveNames::besideReport_data()
{
    // Names and types here must match the QFETCH calls in the test.
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("proposed");
    QTest::newRow("volumes") << "/data/r01.txt"
                             << "-volumes.csv"
                             << "/data/r01-volumes.csv";
    // Only ".txt" is cut; cutting at the first dot would give "/data/r01-intervals.csv".
    QTest::newRow("only the last suffix goes") << "/data/r01.v2.txt"
                                               << "-intervals.csv"
                                               << "/data/r01.v2-intervals.csv";
    QTest::newRow("a report without a suffix") << "/data/r01"
                                               << ".pdf"
                                               << "/data/r01.pdf";
    // A relative report must come back as an absolute path.
    QTest::newRow("a name given on the command line, in the current folder")
        << "r01.txt"
        << ".pdf" << QDir::currentPath() + "/r01.pdf";
    QTest::newRow("no report file") << ""
                                    << "-volumes.csv"
                                    << "volumes.csv";
}

void TestSaveNames::besideReport()
{
    QFETCH(QString, report);
    QFETCH(QString, suffix);
    QFETCH(QString, proposed);
    // The fallback is passed for every row, but only the empty report expects it.
    QCOMPARE(SaveNames::besideReport(report, suffix, QStringLiteral("volumes.csv")), proposed);
}

QTEST_MAIN(TestSaveNames)
#include "tst_savenames.moc"
