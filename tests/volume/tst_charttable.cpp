/*
 * Checks how volume rows become the table behind a chart, and how that table treats cells outside
 * it. Each data row gives depth and volume texts; ofVolumeRows() builds the chart table from them
 * and compares it through cellsOf(). Rows and columns count from 1, and a cell is an optional
 * text, so no text and an empty text are different results.
 */
#include "volume/charttable.h"

#include "volume/volumetable.h"

#include <QTest>

namespace {

using Cell = std::optional<QString>;
using Row = QList<Cell>;

QList<Row> cellsOf(const ChartTable &table)
{
    QList<Row> cells;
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
    void ofVolumeRows_data();
    void ofVolumeRows();
    void outsideCells();
};

void TestChartTable::ofVolumeRows_data()
{
    QTest::addColumn<QList<QStringList>>("volumeRows"); // depth, volume
    QTest::addColumn<QList<Row>>("expected");

    // The chart puts the volume first and the depth second, the reverse of a volume row, under a
    // header whose corner has no text. The blank depth here must come out as an empty text, not as
    // a missing one.
    QTest::newRow("one data row") << QList<QStringList>{{"", "0.0"}}
                                  << QList<Row>{{Cell{}, QString("depth")}, {QString("0.0"), QString("")}};
    QTest::newRow("worked example") << QList<QStringList>{{"100.0", "0.0"},
                                                          {"101.5", "12.2"},
                                                          {"103.0", "16.7"},
                                                          {"104.0", "16.7"}}
                                    << QList<Row>{{Cell{}, QString("depth")},
                                                  {QString("0.0"), QString("100.0")},
                                                  {QString("12.2"), QString("101.5")},
                                                  {QString("16.7"), QString("103.0")},
                                                  {QString("16.7"), QString("104.0")}};
    QTest::newRow("volume below 1 stays text")
        << QList<QStringList>{{"1", "0.0"}, {"2", ".6"}}
        << QList<Row>{{Cell{}, QString("depth")}, {QString("0.0"), QString("1")}, {QString(".6"), QString("2")}};
}

void TestChartTable::ofVolumeRows()
{
    QFETCH(QList<QStringList>, volumeRows);
    QFETCH(QList<Row>, expected);

    QList<VolumeRow> rows;
    for (const QStringList &row : volumeRows)
        rows.append({row[0], row[1]});
    const ChartTable table = chartTableOf(rows);
    QCOMPARE(table.rows(), int(rows.size()) + 1);
    QCOMPARE(table.columns(), 2);
    QCOMPARE(cellsOf(table), expected);
    // Every cell but the corner holds a text, an empty depth included.
    for (int r = 1; r <= table.rows(); ++r)
        for (int c = 1; c <= 2; ++c)
            QCOMPARE(table.cell(r, c).has_value(), r > 1 || c == 2);
}

void TestChartTable::outsideCells()
{
    // Cells outside the table read as empty and writing them changes nothing.
    ChartTable table(2, 2);
    // One filled cell gives the comparison after the loop something to lose, such as a write that
    // lands inside the table.
    table.setCell(1, 1, "a");
    const ChartTable before = table;
    // Row 0 and column 0 lie outside because counting starts at 1; 3 is one past the end of a 2 by
    // 2 table.
    for (const auto &[row, column] : {std::pair{0, 1}, {1, 0}, {3, 1}, {1, 3}, {-1, -1}}) {
        QVERIFY(!table.cell(row, column));
        table.setCell(row, column, "x");
    }
    QCOMPARE(table, before);
    QVERIFY(!ChartTable().cell(1, 1));
    QVERIFY(ChartTable().isEmpty());
}

QTEST_GUILESS_MAIN(TestChartTable)
#include "tst_charttable.moc"
