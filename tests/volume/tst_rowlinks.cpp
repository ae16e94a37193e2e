// A chosen volume row stands for the interval that ends at its depth, and a chosen interval for
// the volume row at its end depth, so that each leads back to the other.
#include "volume/rowlinks.h"

#include <QTest>

class TestRowLinks : public QObject
{
    Q_OBJECT

private slots:
    void volumeRowToInterval_data();
    void volumeRowToInterval();
    void intervalToVolumeRow_data();
    void intervalToVolumeRow();
    void eachLeadsBackToTheOther();
};

void TestRowLinks::volumeRowToInterval_data()
{
    // The worked example's rows: 100.0 0.0, 101.5 12.2, 103.0 16.7, 104.0 16.7.
    QTest::addColumn<int>("volumeRow");
    QTest::addColumn<int>("intervalRow");
    QTest::newRow("no row") << 0 << 0;
    QTest::newRow("row 1, where no interval ends: the first") << 1 << 1;
    QTest::newRow("row 2, 101.5 12.2: 100.0 > 101.5") << 2 << 1;
    QTest::newRow("row 3, 103.0 16.7: 101.5 > 103.0") << 3 << 2;
    QTest::newRow("the last row, 104.0 16.7: the last interval") << 4 << 3;
}

void TestRowLinks::volumeRowToInterval()
{
    QFETCH(int, volumeRow);
    QFETCH(int, intervalRow);
    QCOMPARE(RowLinks::intervalRowOf(volumeRow), intervalRow);
}

void TestRowLinks::intervalToVolumeRow_data()
{
    QTest::addColumn<int>("intervalRow");
    QTest::addColumn<int>("volumeRows");
    QTest::addColumn<int>("volumeRow");
    QTest::newRow("no row") << 0 << 4 << 0;
    QTest::newRow("the first interval: the row at its end depth") << 1 << 4 << 2;
    QTest::newRow("the last interval: the last row") << 3 << 4 << 4;
    QTest::newRow("the closing record: the last row, at its depth") << 4 << 4 << 4;
    QTest::newRow("no intervals: the closing record and the one row") << 1 << 1 << 1;
}

void TestRowLinks::intervalToVolumeRow()
{
    QFETCH(int, intervalRow);
    QFETCH(int, volumeRows);
    QFETCH(int, volumeRow);
    QCOMPARE(RowLinks::volumeRowOf(intervalRow, volumeRows), volumeRow);
}

void TestRowLinks::eachLeadsBackToTheOther()
{
    // Every row but the first of a table of 22 intervals (23 rows) and its interval.
    const int rows = 23;
    for (int row = 2; row <= rows; ++row)
        QCOMPARE(RowLinks::volumeRowOf(RowLinks::intervalRowOf(row), rows), row);
    for (int interval = 1; interval <= rows - 1; ++interval)
        QCOMPARE(RowLinks::intervalRowOf(RowLinks::volumeRowOf(interval, rows)), interval);
}

QTEST_MAIN(TestRowLinks)
#include "tst_rowlinks.moc"
