// The chart window's crosshair in a real X server: the pointer over the plot shows the depth
// under it, with the depths' places, and the volume down to that depth, linear within the
// interval, beside the crosshair.
#include "platform/chartcontrol.h"
#include "report/filledgrid.h"
#include "report/reportreader.h"
#include "support/controls.h"
#include "support/scriptedservices.h"
#include "support/testfiles.h"
#include "volume/ui/form_graph.h"
#include "volume/volumetable.h"

#include <QCursor>
#include <QTest>

#include <cmath>

class TestCrosshair : public QObject
{
    Q_OBJECT

private slots:
    void labelAtAKnownDepth();
};

void TestCrosshair::labelAtAKnownDepth()
{
    // examples/cut-fill.txt at the column ends 20 and 35: 119.87 down to 116.00, then 20.84 of
    // fill to 118.00, so that 117.30 holds 133.416.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QLocale::setDefault(english);
    const ReportRead read = readReportFile(TestFiles::example("cut-fill.txt"));
    auto filled = fillGrid(read.text, QString(), 20, 35, english);
    const auto table = std::get<std::shared_ptr<const VolumeTable>>(calculateVolumes(std::get<FilledGrid>(filled)));
    ScriptedServices services;
    Form_Graph graph(ChartTable(table), services);
    graph.show();
    QVERIFY(QTest::qWaitForWindowExposed(&graph));
    ChartControl *chart = ChartCalc(&graph);
    QTRY_VERIFY(chart->categoryTickStep() > 0);

    // The pixel nearest to the depth 117.30 on the line of the volumes.
    const QPointF at = chart->chart()->mapToPosition(QPointF(133.4, 117.30));
    const QPoint pixel = at.toPoint();
    QTest::mouseMove(chart, pixel + QPoint(0, 1));
    QTest::mouseMove(chart, pixel);
    QTRY_VERIFY(chart->crosshair());
    QVERIFY(std::abs(chart->crosshair()->y() - at.y()) <= 1);

    // A pixel holds about a tenth of a metre here: the label names the depth that its pixel
    // stands for, and the volume down to it as the interval's share gives it.
    const QStringList label = chart->pointerLabel().split(QStringLiteral(": "));
    QCOMPARE(label.size(), 2);
    const double depth = label[0].toDouble();
    const double metresPerPixel = (chart->chart()->mapToValue(at + QPointF(0, 1)) - chart->chart()->mapToValue(at)).y();
    QVERIFY2(std::abs(depth - 117.30) <= std::abs(metresPerPixel) + 0.005, qPrintable(chart->pointerLabel()));
    QCOMPARE(label[0].section(u'.', 1).size(), 2);
    const qint64 hundredths = std::llround(depth * 100);
    QVERIFY(hundredths > 11600 && hundredths < 11800);
    // 11987 + (d - 11600) * 2084 / 200 hundredths, to a tenth half away from zero.
    const qint64 thousandths = 119870 + (hundredths - 11600) * 2084 * 10 / 200;
    const qint64 tenths = (thousandths + 50) / 100;
    QCOMPARE(label[1], QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10));
    if (hundredths == 11730)
        QCOMPARE(chart->pointerLabel(), QStringLiteral("117.30: 133.4"));

    // Off the plot, neither.
    QTest::mouseMove(chart, QPoint(2, 2));
    QTRY_VERIFY(!chart->crosshair());
    QCOMPARE(chart->pointerLabel(), QString());
}

QTEST_MAIN(TestCrosshair)
#include "tst_crosshair_x11.moc"
