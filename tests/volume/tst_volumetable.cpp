#include "volume/volumetable.h"

#include "support/intervalsfixture.h"

#include <QLocale>
#include <QTest>

Q_DECLARE_METATYPE(VolumeRow)

namespace {

using IntervalsFixture::interval;
using IntervalsFixture::intervalList;

// Intervals with the given volumes as cut volumes, at the depths 1, 2, ...
Intervals cutVolumes(const QStringList &volumes)
{
    QList<IntervalRecord> intervals;
    for (qsizetype i = 0; i < volumes.size(); ++i)
        intervals.append(interval(QString::number(i + 1), volumes[i], QString()));
    return intervalList(intervals, QString::number(volumes.size() + 1));
}

// The rows expected for cutVolumes(): depths 1, 2, ... with these volume texts.
QList<VolumeRow> volumeColumn(const QStringList &volumes)
{
    QList<VolumeRow> rows;
    for (qsizetype i = 0; i < volumes.size(); ++i)
        rows.append({QString::number(i + 1), volumes[i]});
    return rows;
}

} // namespace

class TestVolumeTable : public QObject
{
    Q_OBJECT

private slots:
    void build_data();
    void build();
    void largestList();
};

void TestVolumeTable::build_data()
{
    QTest::addColumn<Intervals>("intervals");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QList<VolumeRow>>("expected");

    const QString english = QStringLiteral("en_US");
    const QString german = QStringLiteral("de_DE");

    QTest::newRow("worked example")
        << intervalList({interval("100.0", "12.2", ""), interval("101.5", "", "4.5"),
                         interval("103.0", "0.04", "7")},
                        "104.0")
        << english << true
        << QList<VolumeRow>{{"100.0", "0.0"}, {"101.5", "12.2"}, {"103.0", "16.7"}, {"104.0", "16.7"}};
    QTest::newRow("no Fill Grid yet") << Intervals{} << english << false << QList<VolumeRow>{};
    QTest::newRow("no element 1") << Intervals{IntervalRecord{}} << english << false << QList<VolumeRow>{};
    QTest::newRow("empty report gives one row")
        << intervalList({}, "") << english << true << QList<VolumeRow>{{"", "0.0"}};
    QTest::newRow("cut volume wins over fill volume")
        << intervalList({interval("5", "3", "5")}, "6") << english << true
        << QList<VolumeRow>{{"5", "0.0"}, {"6", "3.0"}};
    QTest::newRow("empty cut volume takes fill volume")
        << intervalList({interval("5", "", "2.5")}, "6") << english << true
        << QList<VolumeRow>{{"5", "0.0"}, {"6", "2.5"}};
    QTest::newRow("neither volume refused")
        << intervalList({interval("5", "1", ""), interval("6", "", "")}, "7") << english << false
        << QList<VolumeRow>{};
    QTest::newRow("totals below 1 and a later zero")
        << cutVolumes({"0.6", "-0.6"}) << english << true << volumeColumn({"0.0", ".6", ".0"});
    QTest::newRow("negative total")
        << cutVolumes({"-0.5"}) << english << true << volumeColumn({"0.0", "-.5"});
    QTest::newRow("small volumes never accumulate")
        << cutVolumes({"0.04", "0.04"}) << english << true << volumeColumn({"0.0", ".0", ".0"});
    QTest::newRow("displayed tenth carries into the next row")
        << cutVolumes({"0.06", "0.06"}) << english << true << volumeColumn({"0.0", ".1", ".2"});
    QTest::newRow("no grouping of thousands")
        << cutVolumes({"1234.56", "1000"}) << english << true << volumeColumn({"0.0", "1234.6", "2234.6"});
    QTest::newRow("German decimal comma, row 1 literal reads as zero")
        << cutVolumes({"12,2", "4,5"}) << german << true << volumeColumn({"0.0", "12,2", "16,7"});

    const QStringList badTexts{"12 m3", "1e39", "NaN", "inf", "--5", QString(10000, '7')};
    for (const QString &bad : badTexts) {
        QTest::addRow("volume \"%s\" refused", qPrintable(bad.left(12)))
            << cutVolumes({"1", bad}) << english << false << QList<VolumeRow>{};
    }
    const QString big = QStringLiteral("300000000000000000000000000000000000000"); // 3e38
    QTest::newRow("total beyond the single range")
        << cutVolumes({big, big}) << english << false << QList<VolumeRow>{};
}

void TestVolumeTable::build()
{
    QFETCH(Intervals, intervals);
    QFETCH(QString, locale);
    QFETCH(bool, valid);
    QFETCH(QList<VolumeRow>, expected);

    const std::optional<QList<VolumeRow>> table = buildVolumeTable(intervals, QLocale(locale));
    QCOMPARE(table.has_value(), valid);
    if (!valid)
        return;
    QCOMPARE(table->size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QCOMPARE(table->at(i).depth, expected[i].depth);
        QCOMPARE(table->at(i).volume, expected[i].volume);
    }
}

void TestVolumeTable::largestList()
{
    // The 16-bit row counter holds 32,766 data rows and not one more.
    QList<IntervalRecord> intervals(MaxVolumeRows - 1, interval("1.0", "0.5", ""));
    const Intervals largest = intervalList(intervals, "2.0");
    const auto table = buildVolumeTable(largest, QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(table);
    QCOMPARE(table->size(), MaxVolumeRows);
    QCOMPARE(table->constLast().volume, QStringLiteral("16382.5"));

    Intervals tooLong = largest;
    tooLong.insert(1, interval("0.5", "0.5", ""));
    QVERIFY(!buildVolumeTable(tooLong, QLocale(QLocale::English, QLocale::UnitedStates)));
}

QTEST_GUILESS_MAIN(TestVolumeTable)
#include "tst_volumetable.moc"
