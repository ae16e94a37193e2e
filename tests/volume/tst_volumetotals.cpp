#include "volume/volumetotals.h"

#include "report/intervals.h"
#include "report/reportreader.h"
#include "support/intervalsfixture.h"
#include "support/testfiles.h"
#include "volume/volumetable.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QTest>

#include <cstdlib>

namespace {

using IntervalsFixture::interval;
using IntervalsFixture::intervalList;

// Intervals at the depths 1, 2, ... with these cut and fill volumes, each "cut/fill".
Intervals volumes(const QStringList &pairs)
{
    QList<IntervalRecord> intervals;
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const QStringList pair = pairs[i].split(u'/');
        intervals.append(interval(QString::number(i + 1), pair[0], pair[1]));
    }
    return intervalList(intervals, QString::number(pairs.size() + 1));
}

// The "#.0" text of a number of hundredths, half away from zero, as an independent sum shows it.
QString tenthsText(qint64 hundredths)
{
    const qint64 magnitude = std::llabs(hundredths);
    const qint64 tenths = (magnitude + 5) / 10;
    const QString text = (tenths >= 10 ? QString::number(tenths / 10) : QString()) + u'.'
                         + QString::number(tenths % 10);
    return hundredths < 0 && tenths != 0 ? u'-' + text : text;
}

// "12.34" for 1234 hundredths.
QString hundredthsText(qint64 hundredths)
{
    const qint64 magnitude = std::llabs(hundredths);
    return QStringLiteral("%1%2.%3")
        .arg(hundredths < 0 ? "-" : "")
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QChar(u'0'));
}

} // namespace

class TestVolumeTotals : public QObject
{
    Q_OBJECT

private slots:
    void totals_data();
    void totals();
    void refused();
    void largestList();
};

void TestVolumeTotals::totals_data()
{
    QTest::addColumn<Intervals>("intervals");
    QTest::addColumn<QString>("locale");
    // Row by row after the first ("0.0" in every column): "cut fill net".
    QTest::addColumn<QStringList>("expected");

    const QString english = QStringLiteral("en_US");
    QTest::newRow("cut only") << volumes({"1.25/", "2.5/"}) << english << QStringList{"1.3 .0 1.3", "3.8 .0 3.8"};
    QTest::newRow("fill only") << volumes({"/2", "/3.04"}) << english << QStringList{".0 2.0 -2.0", ".0 5.0 -5.0"};
    // The volume table counts the cut alone; the fill still counts in its own sum and the net.
    QTest::newRow("both in a row") << volumes({"5/3", "/1.5"}) << english << QStringList{"5.0 3.0 2.0", "5.0 4.5 .5"};
    QTest::newRow("negatives") << volumes({"-2.5/-1", "/0.05"}) << english
                               << QStringList{"-2.5 -1.0 -1.5", "-2.5 -1.0 -1.6"};
    // The net is the exact difference taken to a tenth, not the difference of two rounded sums.
    QTest::newRow("net of exact sums") << volumes({"0.04/0.06"}) << english << QStringList{".0 .1 .0"};
    QTest::newRow("no intervals") << intervalList({}, "7") << english << QStringList{};
    // A term far below the others takes the limb sum: exact where 1.25 - 1e-40 shows 1.2.
    QTest::newRow("limb sum") << volumes({"1.2/", "0.05/", "-1e-40/"}) << english
                              << QStringList{"1.2 .0 1.2", "1.3 .0 1.3", "1.2 .0 1.2"};
    QTest::newRow("decimal comma") << volumes({"1,25/0,5"}) << QStringLiteral("de_DE") << QStringList{"1,3 ,5 ,8"};

    // The example's three rows with both volumes: every fill is summed, 27.56 of it beside a cut.
    const auto example = divideReport(readReportFile(TestFiles::example("cut-fill.txt")).text, 20, 35);
    const Intervals exampleIntervals = std::get<Division>(example).intervals;
    QStringList exampleLast(exampleIntervals.size() - 3, QString());
    exampleLast.append("214.7 127.6 87.1");
    QTest::newRow("examples/cut-fill.txt") << exampleIntervals << english << exampleLast;
}

void TestVolumeTotals::totals()
{
    QFETCH(Intervals, intervals);
    QFETCH(QString, locale);
    QFETCH(QStringList, expected);

    const BuiltTotals built = buildVolumeTotals(intervals, QLocale(locale));
    QVERIFY(std::holds_alternative<VolumeTotals>(built));
    const VolumeTotals &totals = std::get<VolumeTotals>(built);
    QCOMPARE(totals.rowCount(), int(intervals.size() - 1));
    QCOMPARE(totals.text(VolumeTotals::Net, 0), QStringLiteral("0.0"));
    for (int k = 0; k < expected.size(); ++k) {
        if (expected[k].isEmpty())
            continue;
        const QString got = totals.text(VolumeTotals::Cut, k + 1) + u' ' + totals.text(VolumeTotals::Fill, k + 1) + u' '
                            + totals.text(VolumeTotals::Net, k + 1);
        QCOMPARE(got, expected[k]);
    }
    if (!expected.isEmpty() && !expected.constLast().isEmpty()) {
        const QStringList last = expected.constLast().split(u' ');
        QCOMPARE(totals.summary(), QStringLiteral("cut %1, fill %2, net %3").arg(last[0], last[1], last[2]));
    }
}

void TestVolumeTotals::refused()
{
    // A fill beside a cut is not read by the volume table, but the totals need it.
    const Intervals intervals = volumes({"1/2", "3/m3"});
    QVERIFY(buildVolumeTable(intervals, QLocale::c()));
    const BuiltTotals built = buildVolumeTotals(intervals, QLocale::c());
    QVERIFY(std::holds_alternative<VolumeRefusal>(built));
    QCOMPARE(std::get<VolumeRefusal>(built).text(), QStringLiteral("row 2: Fill Volume is not a number"));

    // Calculate keeps its table, with the refusal in place of the totals.
    FilledGrid filled;
    filled.intervals = intervals;
    const auto table = std::get<std::shared_ptr<const VolumeTable>>(calculateVolumes(filled, QLocale::c()));
    QCOMPARE(table->rows.size(), 3);
    QCOMPARE(std::get<VolumeRefusal>(table->totals).row, 2);
}

void TestVolumeTotals::largestList()
{
    // 32,765 intervals of cut only, fill only, both and negative volumes, each row checked against
    // an independent sum in hundredths.
    QRandomGenerator random(22);
    QList<IntervalRecord> intervals;
    std::vector<qint64> cuts;
    std::vector<qint64> fills;
    for (int i = 0; i < MaxVolumeRows - 1; ++i) {
        const int kind = random.bounded(4);
        const qint64 cut = kind == 1 ? 0 : random.bounded(-5000, 100000);
        const qint64 fill = kind == 0 ? 0 : random.bounded(-5000, 100000);
        cuts.push_back(cut);
        fills.push_back(fill);
        intervals.append(interval(QString::number(i), kind == 1 ? QString() : hundredthsText(cut),
                                  kind == 0 ? QString() : hundredthsText(fill)));
    }
    const BuiltTotals built = buildVolumeTotals(intervalList(intervals, "40000"), QLocale::c());
    const VolumeTotals &totals = std::get<VolumeTotals>(built);
    QCOMPARE(totals.rowCount(), MaxVolumeRows);
    qint64 cut = 0;
    qint64 fill = 0;
    for (int k = 1; k < MaxVolumeRows; ++k) {
        cut += cuts[size_t(k - 1)];
        fill += fills[size_t(k - 1)];
        QCOMPARE(totals.text(VolumeTotals::Cut, k), tenthsText(cut));
        QCOMPARE(totals.text(VolumeTotals::Fill, k), tenthsText(fill));
        QCOMPARE(totals.text(VolumeTotals::Net, k), tenthsText(cut - fill));
    }
}

QTEST_GUILESS_MAIN(TestVolumeTotals)
#include "tst_volumetotals.moc"
