// The column ends that the mouse gives: a click on the ruler takes the nearer end, two markers on
// one place part the way the pointer moves, and a dragged end stops next to the other one.
#include "columns/markermoves.h"

#include <QTest>

using MarkerMoves::Ends;

namespace {

// A click on the ruler; a drag of two markers on one place; a drag of End Column 1 or 2.
enum class Gesture { Click, DragBoth, Drag1, Drag2 };

} // namespace

namespace QTest {
template<>
char *toString(const Ends &ends)
{
    return qstrdup(QByteArray::number(ends[0]) + " and " + QByteArray::number(ends[1]));
}
} // namespace QTest

Q_DECLARE_METATYPE(Gesture)
Q_DECLARE_METATYPE(Ends)

class TestMarkerMoves : public QObject
{
    Q_OBJECT

private slots:
    void gestures_data();
    void gestures();
};

void TestMarkerMoves::gestures_data()
{
    QTest::addColumn<Ends>("ends");
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<int>("to"); // the boundary clicked, or where the drag ends
    QTest::addColumn<Ends>("expected");

    QTest::newRow("click nearer End Column 1") << Ends{20, 36} << Gesture::Click << 24 << Ends{24, 36};
    QTest::newRow("click nearer End Column 2") << Ends{20, 36} << Gesture::Click << 33 << Ends{20, 33};
    QTest::newRow("click midway between the ends") << Ends{20, 36} << Gesture::Click << 28 << Ends{28, 36};
    QTest::newRow("click right of two ends on one place") << Ends{30, 30} << Gesture::Click << 34 << Ends{30, 34};
    QTest::newRow("click left of two ends on one place") << Ends{30, 30} << Gesture::Click << 26 << Ends{26, 30};
    QTest::newRow("two on one place dragged left") << Ends{30, 30} << Gesture::DragBoth << 27 << Ends{27, 30};
    QTest::newRow("two on one place dragged right") << Ends{30, 30} << Gesture::DragBoth << 33 << Ends{30, 33};
    QTest::newRow("End Column 1 stops next to End Column 2") << Ends{20, 35} << Gesture::Drag1 << 50 << Ends{34, 35};
    QTest::newRow("End Column 2 stops next to End Column 1") << Ends{20, 35} << Gesture::Drag2 << 10 << Ends{20, 21};
    QTest::newRow("End Column 1 without room left of an end at 0") << Ends{0, 0} << Gesture::Drag1 << 5 << Ends{0, 0};
}

void TestMarkerMoves::gestures()
{
    QFETCH(Ends, ends);
    QFETCH(Gesture, gesture);
    QFETCH(int, to);
    QFETCH(Ends, expected);

    int end = gesture == Gesture::Drag1 ? 1 : 2;
    if (gesture == Gesture::Click)
        end = MarkerMoves::endForClick(to, ends);
    else if (gesture == Gesture::DragBoth)
        end = MarkerMoves::endFromOnePlace(ends[0], to);
    QCOMPARE(MarkerMoves::follow(end, to, ends), expected);
}

QTEST_GUILESS_MAIN(TestMarkerMoves)
#include "tst_markermoves.moc"
