/*
 * Checks the chart's table against volume tables built by the real calculation: interval lists
 * from the fixture go through calculateVolumes(), and the resulting ChartTable is read back cell
 * by cell and compared with literal texts. Cells are optional, so the tests tell a cell that holds
 * an empty text from one that holds nothing.
 */
#include "volume/charttable.h"

#include "support/intervalsfixture.h"
#include "volume/volumetable.h"

#include <QTest>

namespace {

using Cell = std::optional<QString>;
using Row = QList<Cell>;

using IntervalsFixture::interval;
using IntervalsFixture::intervalList;

std::shared_ptr<const VolumeTable> tableOf(const Intervals &intervals)
{
    // The numbers are read under the C locale, so the rows write a decimal point; std::get throws
    // if the calculation gives anything but a table, which fails the test.
    return std::get<std::shared_ptr<const VolumeTable>>(
        calculateVolumes(IntervalsFixture::filledOf(intervals, QLocale::c())));
}

QList<Row> cellsOf(const ChartTable &table)
{
    QList<Row> cells;
    // Rows and columns count from 1, with the headings in row 1.
    for (int r = 1; r <= table.rows(); ++r) {
        Row row;
        for (int c = 1; c <= table.columns(); ++c)
            row.append(table.cell(r, c));
        cells.append(row);
    }
    return cells;
}

} // namespace

class TestChartTable : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before ofVolumeRows() because of the _data suffix, then runs that slot
    // once per row.
    void ofVolumeRows_data();
    void ofVolumeRows();
    void outsideCells();
};

void TestChartTable::ofVolumeRows_data()
{
    QTest::addColumn<Intervals>("intervals");
    QTest::addColumn<QList<Row>>("expected");

    // With no intervals, only the closing record gives a row: total 0.0 at its empty depth.
    QTest::newRow("one data row") << intervalList({}, "")
                                  << QList<Row>{{Cell{}, QString("depth")}, {QString("0.0"), QString("")}};
    // Each total stands at the depth where its interval ends: 12.2, then 12.2 + 4.5 = 16.7. The
    // fill of 7 beside a cut is not counted, so the last total is 16.7 + 0.04 = 16.74, shown as
    // 16.7.
    QTest::newRow("worked example") << intervalList(
        {interval("100.0", "12.2", ""), interval("101.5", "", "4.5"), interval("103.0", "0.04", "7")}, "104.0")
                                    << QList<Row>{{Cell{}, QString("depth")},
                                                  {QString("0.0"), QString("100.0")},
                                                  {QString("12.2"), QString("101.5")},
                                                  {QString("16.7"), QString("103.0")},
                                                  {QString("16.7"), QString("104.0")}};
    // Texts are compared, not values: .6 has no leading zero, while the zero total is 0.0.
    QTest::newRow("volume below 1 stays text")
        << intervalList({interval("1", "0.6", "")}, "2")
        << QList<Row>{{Cell{}, QString("depth")}, {QString("0.0"), QString("1")}, {QString(".6"), QString("2")}};
}

void TestChartTable::ofVolumeRows()
{
    // The names and types fetched must match the columns added in the _data slot.
    QFETCH(Intervals, intervals);
    QFETCH(QList<Row>, expected);

    const ChartTable table(tableOf(intervals));
    QCOMPARE(table.rows(), int(expected.size()));
    QCOMPARE(table.columns(), 2);
    QCOMPARE(cellsOf(table), expected);
    // Every cell but the corner holds a text, an empty depth included.
    for (int r = 1; r <= table.rows(); ++r)
        for (int c = 1; c <= 2; ++c)
            QCOMPARE(table.cell(r, c).has_value(), r > 1 || c == 2);
}

void TestChartTable::outsideCells()
{
    // Cells outside the table read as empty.
    const ChartTable table(tableOf(intervalList({interval("5", "3", "")}, "6")));
    // The table has 3 rows and 2 columns, so 4 and 3 are each one past the end.
    for (const auto &[row, column] : {std::pair{0, 1}, {1, 0}, {4, 1}, {1, 3}, {-1, -1}})
        QVERIFY(!table.cell(row, column));
    // A default-constructed table is empty, unlike one given a null volume table, which still has
    // its heading row.
    QVERIFY(!ChartTable().cell(1, 1));
    QVERIFY(ChartTable().isEmpty());
    // Before the volume window's first build: its one empty row.
    const ChartTable unbuilt{std::shared_ptr<const VolumeTable>()};
    QCOMPARE(cellsOf(unbuilt), (QList<Row>{{Cell{}, QString("depth")}, {QString(""), QString("")}}));
}

QTEST_GUILESS_MAIN(TestChartTable)
#include "tst_charttable.moc"
