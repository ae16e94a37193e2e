// The program's report on its way through Fill Grid, Calculate and Graph: what each step keeps,
// what a refusal leaves, and what the owner signals.
#include "support/intervalsfixture.h"
#include "volume/reportmodel.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using IntervalsFixture::interval;
using IntervalsFixture::intervalList;

// Column ends 20 and 35, three lines; row 1 has both volumes.
QString workedExample()
{
    // The pieces are cut at the column ends: 20 characters of depths, then 15 for the cut, then
    // the fill. Row 2 has blanks for its cut and row 3 stops before the fill. A change in any
    // width moves a number into another column.
    return QStringLiteral("  0.00 > 2.50       ") + QStringLiteral("     12.40     ") + QStringLiteral("  3.10    \r\n")
           + QStringLiteral("  2.50 > 5.00       ") + QString(15, ' ') + QStringLiteral("  6.20    \r\n")
           + QStringLiteral("  5.00 > 7.50       ") + QStringLiteral("      8.75     \r\n");
}

// The rows of a volume table, "depth volume" each.
QStringList rowsOf(const VolumeTable &table)
{
    // Depth and volume are joined as the ledger's own texts, so the tests compare what a reader
    // sees, not rounded numbers.
    QStringList rows;
    for (int r = 0; r < table.rowCount(); ++r)
        rows.append(table.ledger.depthText(r) + u' ' + table.ledger.volumeText(r));
    return rows;
}

} // namespace

// Lets the expected refusal, a reason with its row, be a column of the data table.
Q_DECLARE_METATYPE(VolumeRefusal)

class TestReportModel : public QObject
{
    Q_OBJECT

private slots:
    // Each test makes its own ReportModel, so generations start again from 0 and no test depends
    // on another.
    void fillGridKeepsItsOrigin();
    void refusalLeavesEverything_data();
    void refusalLeavesEverything();
    void volumesOfTheListAsItIsNow();
    void volumeRefusalNamesTheRow_data();
    void volumeRefusalNamesTheRow();
    void chartTableOfTheLastGraph();
};

void TestReportModel::fillGridKeepsItsOrigin()
{
    ReportModel model;
    // A spy counts only what is emitted after it was made, so it has to come before the first Fill
    // Grid.
    QSignalSpy changed(&model, &ReportModel::intervalsChanged);
    QCOMPARE(model.origin().generation, 0);
    QVERIFY(model.intervals().isEmpty());

    // fillGrid gives back a refusal or nothing, so the negation means that the list was taken.
    QVERIFY(!model.fillGrid(workedExample(), "/reports/a.txt", 20, 35));
    QCOMPARE(changed.count(), 1);
    // Three lines give five entries: the intervals stand at 1 to 3, with one entry before them and
    // the closing record after.
    QCOMPARE(model.intervals().size(), 5);
    const IntervalOrigin &origin = model.origin();
    QCOMPARE(origin.reportPath, QStringLiteral("/reports/a.txt"));
    QCOMPARE(origin.text, workedExample());
    QCOMPARE((std::pair{origin.colEnd1, origin.colEnd2}), (std::pair{20, 35}));
    // Runs parallel to the entries: 1 to 3 are the report's lines, and 0 marks the two entries
    // that come from no line.
    QCOMPARE(origin.sourceLines, (QList<int>{0, 1, 2, 3, 0}));
    QCOMPARE(origin.generation, 1);
    QCOMPARE(model.checks().intervalCount(), 3);
    QCOMPARE(model.checks().warnings(), QStringList{"row 1 has both volumes (fill not counted)"});

    // A table keeps what it was built from after the list is replaced.
    const std::shared_ptr<const FilledGrid> kept = model.filled();

    // The same list again counts as the one before, so the tables built from it stay current.
    QVERIFY(!model.fillGrid(workedExample(), "/reports/a.txt", 20, 35));
    // The generation stays at 1 for the equal list, yet the signal is sent again, as the next
    // count shows. A listener that needs to know whether the list differs has to compare
    // generations.
    QCOMPARE(model.origin().generation, 1);
    QCOMPARE(changed.count(), 2);

    // Another list is a new generation.
    QVERIFY(!model.fillGrid(workedExample() + QStringLiteral("  7.50 > 9.00").leftJustified(35) + "1\r\n", {}, 20, 35));
    QCOMPARE(model.origin().generation, 2);
    // The added line is padded to 35 characters, so its 1 falls into the fill column and it counts
    // as a fourth interval: six entries.
    QCOMPARE(model.intervals().size(), 6);
    QCOMPARE(kept->intervals.size(), 5);
    // The last Fill Grid passed an empty path, but the grid held here still has the first one: a
    // new list replaces the object and does not write into it.
    QCOMPARE(kept->source.origin.reportPath, QStringLiteral("/reports/a.txt"));
}

void TestReportModel::refusalLeavesEverything_data()
{
    QTest::addColumn<int>("e1");
    QTest::addColumn<int>("e2");
    QTest::addColumn<QString>("text");
    QTest::addColumn<FillGridRefusal>("refusal");
    // The line itself could be read, so the column ends alone cause the refusal. Equal ends would
    // leave no characters for the cut column.
    QTest::newRow("equal ends") << 35 << 35 << "  9 > 10   1\r\n" << FillGridRefusal::ColumnsOutOfOrder;
    QTest::newRow("column 1 beyond column 2") << 36 << 35 << "  9 > 10   1\r\n" << FillGridRefusal::ColumnsOutOfOrder;
    QString tooMany;
    // The loop includes the limit, so it writes one line more than is allowed.
    for (int k = 0; k <= MaxProcessedLines; ++k)
        tooMany += QStringLiteral("1 > 2 3\r\n");
    // The ends 5 and 7 are in order and suit "1 > 2 3", so only the number of lines can be
    // refused.
    QTest::newRow("too many lines") << 5 << 7 << tooMany << FillGridRefusal::TooManyLines;
}

void TestReportModel::refusalLeavesEverything()
{
    QFETCH(int, e1);
    QFETCH(int, e2);
    QFETCH(QString, text);
    QFETCH(FillGridRefusal, refusal);
    ReportModel model;
    // A first list is taken so that there is something the refusal could damage.
    QVERIFY(!model.fillGrid(workedExample(), {}, 20, 35));
    const std::shared_ptr<const FilledGrid> before = model.filled();
    QSignalSpy changed(&model, &ReportModel::intervalsChanged);

    QCOMPARE(model.fillGrid(text, {}, e1, e2), std::optional(refusal));
    // Compares pointers: the model has to hold the very same grid, not an equal copy.
    QCOMPARE(model.filled(), before);
    QCOMPARE(model.origin().text, workedExample());
    QCOMPARE(model.origin().generation, 1);
    QCOMPARE(changed.count(), 0);
}

void TestReportModel::volumesOfTheListAsItIsNow()
{
    ReportModel model;
    model.setFilled({intervalList({interval("100.0", "12.2", ""), interval("101.5", "", "4.5")}, "103.0"), {}});
    // volumes() gives either a table or a refusal; std::get throws if it is a refusal, which fails
    // the test here.
    const auto first = std::get<std::shared_ptr<const VolumeTable>>(model.volumes());
    // Each row shows the total down to its depth: 0.0 at the top, 12.2 after the first cut, then
    // 12.2 + 4.5 = 16.7 with the fill added.
    QCOMPARE(rowsOf(*first), (QStringList{"100.0 0.0", "101.5 12.2", "103.0 16.7"}));
    QCOMPARE(first->intervalCount(), 2);
    QCOMPARE(first->source.origin.generation, 1);
    // Each row also gives the number its text shows, for the chart.
    QCOMPARE(first->ledger.volumeNumber(2), 16.7);

    // Asked again for the same list: the same table, not a new one.
    QCOMPARE(std::get<std::shared_ptr<const VolumeTable>>(model.volumes()), first);

    // A new list: the next Calculate builds its table; the one kept stays as it was.
    model.setFilled({intervalList({interval("7", "-0.6", "")}, "8"), {}});
    const auto second = std::get<std::shared_ptr<const VolumeTable>>(model.volumes());
    // The text drops the zero before the decimal point, while the number checked next is still
    // -0.6.
    QCOMPARE(rowsOf(*second), (QStringList{"7 0.0", "8 -.6"}));
    QCOMPARE(second->ledger.volumeNumber(1), -0.6);
    QCOMPARE(second->source.origin.generation, 2);
    QCOMPARE(first->rowCount(), 3);
}

void TestReportModel::volumeRefusalNamesTheRow_data()
{
    QTest::addColumn<Intervals>("intervals");
    QTest::addColumn<VolumeRefusal>("refusal");
    QTest::addColumn<QString>("text");
    // Row 0 stands for no row, as the others count from 1, and the text then names none.
    QTest::newRow("no Fill Grid yet") << Intervals{} << VolumeRefusal{VolumeRefusal::NoIntervals, 0}
                                      << "no interval list: press Fill Grid";
    QTest::newRow("cut not a number") << intervalList({interval("1", "x", "2")}, "2")
                                      << VolumeRefusal{VolumeRefusal::CutNotNumber, 1}
                                      << "row 1: Cut Volume is not a number";
    QTest::newRow("fill not a number, row 2")
        << intervalList({interval("1", "1", ""), interval("2", "", "5 m3")}, "3")
        << VolumeRefusal{VolumeRefusal::FillNotNumber, 2} << "row 2: Fill Volume is not a number";
    // One empty volume is accepted, as rows 1 and 2 show; the refusal comes when both are empty.
    QTest::newRow("no volume") << intervalList({interval("1", "1", ""), interval("2", "1", ""), interval("3", "", "")},
                                               "4")
                               << VolumeRefusal{VolumeRefusal::NoVolume, 3} << "row 3 has no volume";
    // A single float ends near 3.4e38. Each 3e38 fits, but their sum of 6e38 does not, and the row
    // named is the one where the running total passes the limit.
    QTest::newRow("total beyond the single range")
        << intervalList({interval("1", "3e38", ""), interval("2", "3e38", "")}, "3")
        << VolumeRefusal{VolumeRefusal::TotalTooLarge, 2} << "row 2: the total lies beyond the single range";
}

void TestReportModel::volumeRefusalNamesTheRow()
{
    QFETCH(Intervals, intervals);
    QFETCH(VolumeRefusal, refusal);
    QFETCH(QString, text);
    ReportModel model;
    // An empty list is not handed over, so that row tests a model that has never been filled.
    if (!intervals.isEmpty())
        model.setFilled({intervals, {}});
    const ReportModel::Volumes volumes = model.volumes();
    // Checked first, since std::get below would throw if the model had built a table instead.
    QVERIFY(std::holds_alternative<VolumeRefusal>(volumes));
    QCOMPARE(std::get<VolumeRefusal>(volumes), refusal);
    QCOMPARE(std::get<VolumeRefusal>(volumes).text(), text);
}

void TestReportModel::chartTableOfTheLastGraph()
{
    ReportModel model;
    QSignalSpy changed(&model, &ReportModel::chartTableChanged);
    QVERIFY(model.chartTable().isEmpty());
    model.setFilled({intervalList({interval("5", "3", "")}, "6"), {}});
    model.setChartTable(ChartTable(std::get<std::shared_ptr<const VolumeTable>>(model.volumes())));
    // The count covers setFilled as well: a new list does not send this signal, only setting the
    // chart table does.
    QCOMPARE(changed.count(), 1);
    // One interval gives two volume rows, yet the chart table has three, and the first index of
    // cell() may be as high as rows().
    QCOMPARE(model.chartTable().rows(), 3);
    QCOMPARE(model.chartTable().cell(3, 1), std::optional<QString>("3.0"));
}

QTEST_MAIN(TestReportModel)
#include "tst_reportmodel.moc"
