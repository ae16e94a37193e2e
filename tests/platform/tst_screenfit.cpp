// Where a window stands once it is kept within the screen's available area: it moves only as far
// as it must, and a window larger than the area keeps its title bar within reach.
#include "platform/screenfit.h"

#include <QTest>

class TestScreenFit : public QObject
{
    Q_OBJECT

private slots:
    void fitted_data();
    void fitted();
};

void TestScreenFit::fitted_data()
{
    // A 1280 x 900 screen whose task bar takes the bottom 40 pixels.
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QPoint>("topLeft");
    QTest::newRow("within: stays") << QRect(100, 100, 325, 574) << QPoint(100, 100);
    QTest::newRow("touching the edges: stays") << QRect(955, 286, 325, 574) << QPoint(955, 286);
    QTest::newRow("the volume window at y = 366: moved up") << QRect(0, 341, 325, 574) << QPoint(0, 286);
    QTest::newRow("off the right: moved left") << QRect(1100, 10, 426, 405) << QPoint(854, 10);
    QTest::newRow("off the top and the left: moved in") << QRect(-50, -20, 426, 405) << QPoint(0, 0);
    QTest::newRow("taller than the area: its top at the top") << QRect(30, 200, 325, 1000) << QPoint(30, 0);
    QTest::newRow("wider than the area: its left at the left") << QRect(100, 100, 1400, 400) << QPoint(0, 100);
}

void TestScreenFit::fitted()
{
    QFETCH(QRect, frame);
    QFETCH(QPoint, topLeft);
    const QRect result = ScreenFit::fitted(frame, QRect(0, 0, 1280, 860));
    QCOMPARE(result.topLeft(), topLeft);
    QCOMPARE(result.size(), frame.size());
}

QTEST_MAIN(TestScreenFit)
#include "tst_screenfit.moc"
