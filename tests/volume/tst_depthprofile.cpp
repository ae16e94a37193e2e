/*
 * Checks both questions put to a depth profile, the volume down to a depth and the depth at which
 * a volume is reached, and the tables it refuses. Intervals are first totalled into a volume table
 * by calculateVolumes(), then DepthProfile::of() builds the profile or a refusal from that table.
 * Depths and volumes travel as text, so one locale has to serve the table, the profile and the
 * reading of the question.
 */
#include "volume/depthprofile.h"

#include "support/intervalsfixture.h"
#include "volume/volumetable.h"

#include <QLocale>
#include <QTest>

// QTest::addColumn() and QFETCH need these types known to Qt's metatype system.
Q_DECLARE_METATYPE(DepthAnswer)
Q_DECLARE_METATYPE(std::optional<DepthAnswer>)

namespace {

using IntervalsFixture::interval;
using IntervalsFixture::intervalList;

// std::get throws when calculateVolumes() gives no table, so even the intervals that the profile
// is to refuse must get through that step.
std::shared_ptr<const VolumeTable> tableOf(const Intervals &intervals, const QLocale &locale)
{
    FilledGrid filled;
    filled.intervals = intervals;
    return std::get<std::shared_ptr<const VolumeTable>>(calculateVolumes(filled, locale));
}

// 100.00 to 104.00, with an interval of no thickness at 103.00 that adds 16.62:
// totals 0, 14.31, 22.04, 38.66, 43.41.
Intervals steps()
{
    // The last interval raises the total by its 4.75, from 38.66 to 43.41; the "1" beside it adds
    // nothing.
    return intervalList({interval("100.00", "14.31", ""), interval("101.50", "7.73", ""),
                         interval("103.00", "", "16.62"), interval("103.00", "4.75", "1")},
                        "104.00");
}

std::optional<DepthAnswer> answer(const char *depth, const char *volume)
{
    return DepthAnswer{QString::fromUtf8(depth), QString::fromUtf8(volume)};
}

} // namespace

class TestDepthProfile : public QObject
{
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void refused_data();
    void refused();
    void pointer();
};

void TestDepthProfile::answers_data()
{
    QTest::addColumn<Intervals>("intervals");
    QTest::addColumn<bool>("atDepth"); // else: the depth of a volume
    QTest::addColumn<QString>("asked");
    QTest::addColumn<std::optional<DepthAnswer>>("expected");

    const std::optional<DepthAnswer> none;
    QTest::newRow("at a boundary") << steps() << true << "101.5" << answer("101.50", "14.3");
    // 14.31 / 2 = 7.155 exactly, half away from zero; a double holds 7.15499...
    QTest::newRow("inside an interval") << steps() << true << "100.75" << answer("100.75", "7.2");
    // Halfway from 101.50 to 103.00: 14.31 + 7.73 / 2 = 18.175, shown as 18.2.
    QTest::newRow("inside the second interval") << steps() << true << "102.25" << answer("102.25", "18.2");
    // The answer keeps the three places asked for, though the table has two: 14.31 * 0.755 / 1.5 =
    // 7.2027.
    QTest::newRow("more places than the depths") << steps() << true << "100.755" << answer("100.755", "7.2");
    QTest::newRow("at the first depth") << steps() << true << "100" << answer("100.00", "0.0");
    QTest::newRow("at the last depth") << steps() << true << "104" << answer("104.00", "43.4");
    QTest::newRow("above the first depth") << steps() << true << "99.99" << none;
    QTest::newRow("below the last depth") << steps() << true << "104.01" << none;
    // Down to a depth means all of it: the interval of no thickness there counts.
    QTest::newRow("interval of zero thickness") << steps() << true << "103" << answer("103.00", "38.7");
    // Counts on from the total after the zero thickness: 38.66 + 4.75 * 0.5 = 41.035.
    QTest::newRow("below zero thickness") << steps() << true << "103.5" << answer("103.50", "41.0");

    QTest::newRow("volume reached at a boundary") << steps() << false << "14.31" << answer("101.50", "14.3");
    QTest::newRow("volume reached inside") << steps() << false << "7.155" << answer("100.75", "7.2");
    // Texts are compared, so the form counts: zero asked as a volume comes back as ".0", while the
    // first depth answers "0.0".
    QTest::newRow("volume of the first depth") << steps() << false << "0" << answer("100.00", ".0");
    // The total jumps from 22.04 to 38.66 at 103.00, so every volume between them is reached at
    // that one depth.
    QTest::newRow("volume within zero thickness") << steps() << false << "30" << answer("103.00", "30.0");
    QTest::newRow("volume never reached") << steps() << false << "43.42" << none;
    // The total falls and rises again: the first depth that reaches it.
    const Intervals back = intervalList({interval("0.0", "-2", ""), interval("1.0", "4", "")}, "2.0");
    // The totals are 0, -2 and 2, so -1 is passed at 0.5 while falling and again at 1.25 while
    // rising.
    QTest::newRow("first of two depths") << back << false << "-1" << answer("0.5", "-1.0");
    // Rising from -2 to 2, the total is 1 after three quarters of the interval: 1.75, shown as 1.8
    // to the depths' one place.
    QTest::newRow("after falling") << back << false << "1" << answer("1.8", "1.0");
    // Volumes that 128 bits do not hold take the approximate way, to the same answer.
    const Intervals limbs = intervalList({interval("0.0", "1e-40", ""), interval("1.0", "3", "")}, "2.0");
    QTest::newRow("beyond 128 bits") << limbs << true << "1.5" << answer("1.5", "1.5");
    // (2.25 - 0) / 3 puts the depth at 1.75; both it and the volume 2.25 end in an exact half and
    // round away from zero.
    QTest::newRow("beyond 128 bits, reverse") << limbs << false << "2.25" << answer("1.8", "2.3");
}

void TestDepthProfile::answers()
{
    QFETCH(Intervals, intervals);
    QFETCH(bool, atDepth);
    QFETCH(QString, asked);
    QFETCH(std::optional<DepthAnswer>, expected);

    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const auto built = DepthProfile::of(*tableOf(intervals, english), english);
    QVERIFY(std::holds_alternative<DepthProfile>(built));
    const DepthProfile &profile = std::get<DepthProfile>(built);
    Decimal number;
    QVERIFY(DecimalReader(english).read(asked, number));
    const std::optional<DepthAnswer> got = atDepth ? profile.volumeAt(number) : profile.depthOf(number);
    // Stops the test when only one side has an answer, so that both can be read below.
    QCOMPARE(got.has_value(), expected.has_value());
    if (got) {
        QCOMPARE(got->depth, expected->depth);
        QCOMPARE(got->volume, expected->volume);
    }
}

void TestDepthProfile::refused_data()
{
    QTest::addColumn<Intervals>("intervals");
    QTest::addColumn<QString>("expected");

    QTest::newRow("depth not a number") << intervalList({interval("1", "2", ""), interval("2 m", "2", "")}, "3")
                                        << "row 2: Depth is not a number";
    // The end depth counts as a row of its own: 2.5 is row 3, held against the 3 of row 2.
    QTest::newRow("depths run backwards") << intervalList({interval("1", "2", ""), interval("3", "2", "")}, "2.5")
                                          << "row 3: Depth is less than the depth of row 2";
    // With no intervals the blank end depth is the only row.
    QTest::newRow("no intervals") << intervalList({}, "") << "row 1: Depth is not a number";
}

void TestDepthProfile::refused()
{
    QFETCH(Intervals, intervals);
    QFETCH(QString, expected);

    const auto built = DepthProfile::of(*tableOf(intervals, QLocale::c()), QLocale::c());
    QVERIFY(std::holds_alternative<ProfileRefusal>(built));
    QCOMPARE(std::get<ProfileRefusal>(built).text(), expected);
}

void TestDepthProfile::pointer()
{
    // The pointer's depth is taken to the depths' places, then answered as a typed depth; a
    // decimal comma locale writes both with its own separator where the depths use it.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const DepthProfile profile = std::get<DepthProfile>(DepthProfile::of(*tableOf(steps(), english), english));
    QCOMPARE(profile.places(), 2);
    // 100.7499 becomes 100.75 before the volume is worked out, which then gives 7.155 and so 7.2.
    QCOMPARE(profile.volumeAt(100.7499), answer("100.75", "7.2"));
    QVERIFY(!profile.volumeAt(99.0));

    const QLocale german(QLocale::German, QLocale::Germany);
    const Intervals comma = intervalList({interval("1,0", "2,5", "")}, "2,0");
    const DepthProfile commaProfile = std::get<DepthProfile>(DepthProfile::of(*tableOf(comma, german), german));
    // Half of 2,5 is 1,25, rounded away from zero to 1,3.
    QCOMPARE(commaProfile.volumeAt(1.5), answer("1,5", "1,3"));
}

QTEST_GUILESS_MAIN(TestDepthProfile)
#include "tst_depthprofile.moc"
