#include "common/axismarks.h"

#include <QTest>

#include <cmath>

namespace {

// A label as wide as its characters at 7 pixels each, as the chart's small axis font nearly is.
double charactersWide(const QString &label)
{
    return 7.0 * double(label.size());
}

// A label one line high, as on a vertical axis.
double lineHigh(const QString &)
{
    return 16;
}

bool isRoundStep(double step)
{
    const double lead = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    return std::abs(lead - 1) < 1e-9 || std::abs(lead - 2) < 1e-9 || std::abs(lead - 5) < 1e-9;
}

} // namespace

class TestAxisMarks : public QObject
{
    Q_OBJECT

private slots:
    void marks_data();
    void marks();
    void unplaceable_data();
    void unplaceable();
};

void TestAxisMarks::marks_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("length");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<double>("step");       // the step chosen; 0 where any round step will do
    QTest::addColumn<QString>("firstMark"); // the label of the lowest mark; empty: not checked

    // The depth axis of the chart window (a plot about 230 pixels high) and of larger pictures.
    QTest::newRow("worked example, 100 to 104") << 100.0 << 104.0 << 230.0 << true << 1.0 << "100";
    QTest::newRow("32,765 intervals from 100 on") << 100.0 << 16482.5 << 230.0 << true << 5000.0 << "0";
    QTest::newRow("the same on a tall picture") << 100.0 << 16482.5 << 900.0 << true << 1000.0 << "0";
    QTest::newRow("depths from 1000 to 1001.1") << 1000.0 << 1001.1 << 230.0 << true << 0.2 << "1000.0";
    QTest::newRow("depths either side of zero") << -12.5 << 30.0 << 230.0 << true << 10.0 << "-10";
    QTest::newRow("depths below zero") << -250.0 << -100.0 << 230.0 << true << 20.0 << "-240";
    QTest::newRow("depths of 1e-200") << 0.0 << 1e-200 << 230.0 << true << 2e-201 << "0";
    QTest::newRow("depths of 1e24 either side of zero") << -1.5e24 << 3e24 << 230.0 << true << 0.0 << "";
    QTest::newRow("depths from 0 to 1e308") << 0.0 << 1e308 << 230.0 << true << 2e307 << "0";
    QTest::newRow("a plot 20 pixels high") << 100.0 << 104.0 << 20.0 << true << 0.0 << "";

    // The volume axis: labels wider as they grow, fewer marks on a narrow plot.
    QTest::newRow("volumes 0 to 314.7, chart window") << 0.0 << 314.7 << 300.0 << false << 50.0 << "0";
    QTest::newRow("volumes 0 to 314.7, 1200 wide") << 0.0 << 314.7 << 1100.0 << false << 10.0 << "0";
    QTest::newRow("volumes 0 to 20389659.5, chart window") << 0.0 << 20389659.5 << 300.0 << false << 0.0 << "0";
    QTest::newRow("volumes of 39 digits") << 0.0 << 3e38 << 300.0 << false << 0.0 << "";
    QTest::newRow("volumes of 39 digits either side of zero") << -2e38 << 1e38 << 3000.0 << false << 0.0 << "";
    // Plain, marks 20 apart at 1.2e15 would take 16 digits, one more than a double holds.
    QTest::newRow("volumes of 16 digits, 400 wide: in exponents")
        << 1.2e15 << 1.2e15 + 20 << 400.0 << false << 20.0 << "1.2e+15";
}

void TestAxisMarks::marks()
{
    // The range holds the values with room for a marker at both ends, and no more than a step
    // beyond; the marks are multiples of a round step whose labels fit, at least two of them.
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(double, length);
    QFETCH(bool, vertical);
    QFETCH(double, step);
    QFETCH(QString, firstMark);

    AxisMarks::Axis axis;
    axis.length = length;
    axis.margin = 8;
    axis.extent = vertical ? lineHigh : charactersWide;
    axis.longestPlain = vertical ? 12 : 0;
    const std::optional<AxisMarks::Marks> marks = AxisMarks::choose(low, high, axis);
    QVERIFY(marks);

    QVERIFY(marks->min < low && marks->max > high);
    const double pixels = length / (marks->max - marks->min);
    if (!marks->endsOnly) {
        QVERIFY2((low - marks->min) * pixels >= std::min(axis.margin, length / 4) - 1e-6,
                 qPrintable(QString::number(marks->min)));
        QVERIFY((marks->max - high) * pixels >= std::min(axis.margin, length / 4) - 1e-6);
        QVERIFY(marks->max - marks->min < (high - low) + 2 * marks->step);
    } else {
        QCOMPARE(marks->count, 2);
        QVERIFY(std::abs(std::remainder(marks->min, marks->step)) < marks->step * 1e-9);
        QVERIFY(std::abs(std::remainder(marks->max, marks->step)) < marks->step * 1e-9);
    }
    QVERIFY2(isRoundStep(marks->step), qPrintable(QString::number(marks->step)));
    if (step > 0)
        QCOMPARE(marks->step, step);
    QVERIFY(marks->count >= 2);
    if (!firstMark.isEmpty()) {
        const double first = -std::floor(-marks->min / marks->step) * marks->step;
        QCOMPARE(AxisMarks::label(*marks, first, QLocale::c()), firstMark);
    }

    // Every label fits its share of the axis, in as many digits as a double holds.
    QList<double> values;
    if (marks->endsOnly)
        values = {marks->min, marks->max};
    for (double v = -std::floor(-marks->min / marks->step) * marks->step; !marks->endsOnly && v <= marks->max;
         v += marks->step)
        values.append(v);
    for (const double v : std::as_const(values)) {
        const QString text = AxisMarks::label(*marks, v, QLocale::c());
        if (marks->count > 2 || length > 40)
            QVERIFY2(axis.extent(text) + AxisMarks::LabelRoom <= length / double(marks->count), qPrintable(text));
        QString digits = text.section(QLatin1Char('e'), 0, 0);
        digits.remove(QLatin1Char('-')).remove(QLatin1Char('.'));
        QVERIFY2(digits.size() <= 17, qPrintable(text));
    }
}

void TestAxisMarks::unplaceable_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("length");

    QTest::newRow("no length") << 0.0 << 1.0 << 0.0;
    QTest::newRow("no span") << 5.0 << 5.0 << 300.0;
    QTest::newRow("high below low") << 5.0 << 4.0 << 300.0;
    QTest::newRow("span beyond the double range") << -1e308 << 1e308 << 300.0;
    QTest::newRow("room beyond the double range") << 0.0 << 1.7976931348623157e308 << 300.0;
}

void TestAxisMarks::unplaceable()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(double, length);
    AxisMarks::Axis axis;
    axis.length = length;
    axis.margin = 8;
    axis.extent = charactersWide;
    QVERIFY(!AxisMarks::choose(low, high, axis));
}

QTEST_MAIN(TestAxisMarks)
#include "tst_axismarks.moc"
