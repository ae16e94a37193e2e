// The chart drawn without a window: the depth axis running the way the report runs, and a chart of
// many points drawn from the points that show, looking as it looks drawn from every one.
#include "draw/depthchart.h"
#include "draw/visiblepoints.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

#include <cmath>

namespace {

using Points = QList<QPointF>;

// A chart of one series "depth" whose rows have these volumes and depths.
ChartContent contentOf(const Points &rows)
{
    ChartSeries series;
    series.label = QStringLiteral("depth");
    for (const QPointF &row : rows)
        series.points.append({row.x(), row.y(), QString::number(row.x()), QString::number(row.y())});
    return {QStringLiteral("Volume"), QStringLiteral("Depth"), {series}};
}

// How much of a pixel the series' line covers, from its colour over white (0x209fdf).
double lineShare(QRgb pixel)
{
    return std::clamp((qBlue(pixel) - qRed(pixel)) / double(0xdf - 0x20), 0.0, 1.0);
}

// A pixel where `picture` shows the line and `other` shows none of it, in that pixel or around
// it; empty for none.
QString strayLinePixel(const QImage &picture, const QImage &other)
{
    for (int y = 1; y + 1 < picture.height(); ++y) {
        for (int x = 1; x + 1 < picture.width(); ++x) {
            if (lineShare(picture.pixel(x, y)) < 0.2)
                continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = lineShare(other.pixel(x + dx, y + dy)) >= 0.1;
            if (!near)
                return QStringLiteral("(%1, %2)").arg(x).arg(y);
        }
    }
    return {};
}

QImage pictureOf(const DepthChart &chart)
{
    QImage image(chart.size().toSize(), QImage::Format_RGB32);
    QPainter painter(&image);
    chart.paint(painter, DepthChart::Target::Picture);
    return image;
}

// The largest volume table: 32,766 rows from depth 100 down by steps of 0.1, with volumes that
// follow the given rule.
Points largestTable(const std::function<double(int row)> &volume)
{
    Points rows;
    for (int row = 0; row < 32766; ++row)
        rows.append({volume(row), 100 + row * 0.1});
    return rows;
}

} // namespace

class TestDepthChart : public QObject
{
    Q_OBJECT

private slots:
    void visiblePoints_data();
    void visiblePoints();
    void depthAxisRunsAsTheReport_data();
    void depthAxisRunsAsTheReport();
    void decimatedLooksTheSame_data();
    void decimatedLooksTheSame();
};

void TestDepthChart::visiblePoints_data()
{
    QTest::addColumn<Points>("pixels");
    QTest::addColumn<QList<qsizetype>>("kept");

    using Kept = QList<qsizetype>;
    QTest::newRow("four points, all kept") << Points{{0, 0}, {0.2, 0.1}, {0.3, 0.2}, {0.4, 0.3}} << Kept{0, 1, 2, 3};
    QTest::newRow("a point a pixel, all kept")
        << Points{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}} << Kept{0, 1, 2, 3, 4, 5};
    QTest::newRow("down one column: its ends")
        << Points{{5.1, 0}, {5.2, 3}, {5.3, 6}, {5.4, 9}, {5.5, 12}, {5.6, 15}} << Kept{0, 5};
    QTest::newRow("along one row: its ends")
        << Points{{0, 3.2}, {4, 3.3}, {8, 3.4}, {12, 3.5}, {16, 3.6}, {20, 3.7}} << Kept{0, 5};
    QTest::newRow("up and down one column: the highest and the lowest")
        << Points{{5.5, 10}, {5.5, 40}, {5.5, 12}, {5.5, 2}, {5.5, 30}, {5.5, 20}} << Kept{0, 1, 3, 5};
    QTest::newRow("two columns, each with its ends")
        << Points{{1.1, 0}, {1.2, 5}, {1.3, 10}, {2.1, 11}, {2.2, 15}, {2.3, 20}} << Kept{0, 2, 3, 5};
    QTest::newRow("left and right in one row, then down")
        << Points{{5, 7.1}, {1, 7.2}, {9, 7.3}, {3, 7.4}, {3.5, 20}, {3.6, 30}} << Kept{0, 1, 2, 3, 4, 5};
}

void TestDepthChart::visiblePoints()
{
    // Of a run of points in one pixel column or row, the first, the last and the extremes, in order.
    QFETCH(Points, pixels);
    QFETCH(QList<qsizetype>, kept);
    QCOMPARE(VisiblePoints::indexes(pixels), kept);
}

void TestDepthChart::depthAxisRunsAsTheReport_data()
{
    QTest::addColumn<Points>("rows");
    QTest::addColumn<bool>("downward"); // depths grow downward

    QTest::newRow("depths from 100 down to 132") << Points{{0, 100}, {12.2, 101.5}, {16.7, 103}, {314.7, 132}} << true;
    QTest::newRow("elevations from 120.00 down to 119.50") << Points{{0, 120}, {1.5, 119.75}, {2.5, 119.5}} << false;
    QTest::newRow("elevations below zero, falling") << Points{{0, -10}, {4, -12}, {9, -30}} << false;
    QTest::newRow("back and forth, ending deeper") << Points{{0, 50}, {3, 40}, {5, 60}} << true;
    QTest::newRow("one point") << Points{{0, 100}} << true;
    QTest::newRow("all at one depth") << Points{{0, 100}, {5, 100}} << true;
}

void TestDepthChart::depthAxisRunsAsTheReport()
{
    // The first point's depth stands at the top, as the report's first line does: growing depths
    // run downward, falling elevations upward.
    QFETCH(Points, rows);
    QFETCH(bool, downward);
    DepthChart chart;
    chart.setContent(contentOf(rows), QLocale::c());
    chart.resize(QSizeF(377, 313));
    QCOMPARE(chart.valueAxisReversed(), downward);

    const QRectF plot = chart.plotArea();
    const QPointF first = chart.mapToPosition(rows.constFirst());
    QVERIFY(plot.contains(first));
    QVERIFY2(first.y() - plot.top() <= plot.height() / 2, qPrintable(QString::number(first.y())));
    // The depth axis' numbers run the same way, and the place of a depth is read back as it.
    const QList<DepthChart::Text> &texts = chart.texts();
    QList<std::pair<double, double>> labels; // depth, height on the plot
    for (const DepthChart::Text &text : texts) {
        if (text.kind == DepthChart::Text::Kind::DepthLabel)
            labels.append({text.text.toDouble(), text.box.center().y()});
    }
    QVERIFY(labels.size() >= 2);
    std::sort(labels.begin(), labels.end());
    QCOMPARE(labels.constFirst().second < labels.constLast().second, downward);
    const QPointF back = chart.mapToValue(first);
    QVERIFY(std::abs(back.y() - rows.constFirst().y()) < 1e-9 * std::max(1.0, std::abs(rows.constFirst().y())));
}

void TestDepthChart::decimatedLooksTheSame_data()
{
    QTest::addColumn<Points>("rows");
    QTest::addColumn<QSize>("size");

    // Cut all the way, fill and cut in turns, and volumes that wander at random.
    const Points steady = largestTable([](int row) { return row * 1.7; });
    const Points turns = largestTable(
        [](int row) { return row * 0.6 + (row % 40 < 20 ? row % 20 : 20 - row % 20) * 9.0; });
    QRandomGenerator random(20240314);
    double walk = 0;
    const Points wandering = largestTable([&](int) { return walk += random.bounded(2.0) - 0.9; });
    QTest::newRow("steady cut, chart window") << steady << QSize(377, 313);
    QTest::newRow("fill and cut in turns, chart window") << turns << QSize(377, 313);
    QTest::newRow("fill and cut in turns, large picture") << turns << QSize(1600, 1200);
    QTest::newRow("wandering volumes, chart window") << wandering << QSize(377, 313);
    QTest::newRow("wandering volumes, wide picture") << wandering << QSize(2400, 500);
    // Now and then a volume far off for one row, as a mistyped volume gives: a spike that must show.
    const Points spikes = largestTable([](int row) { return row % 997 == 500 ? 40000.0 : row * 1.2; });
    QTest::newRow("spikes, chart window") << spikes << QSize(377, 313);
    QTest::newRow("spikes, tall picture") << spikes << QSize(500, 2000);
}

void TestDepthChart::decimatedLooksTheSame()
{
    // Drawn from the points that show, a chart of the largest table differs from the same chart
    // drawn from every point only in the antialiasing of single pixels, while it draws a small
    // part of the points. Every point drawn, the strokes of neighbouring segments overlap, and the
    // rasterizer adds up (or, where a line turns back, cancels) their shares of the pixels at the
    // line's edges: the pictures agree in where the line is, not in each edge pixel's shade.
    QFETCH(Points, rows);
    QFETCH(QSize, size);
    DepthChart chart;
    chart.setContent(contentOf(rows), QLocale::c());
    chart.resize(size);
    QVERIFY(chart.decimated());
    const QImage decimated = pictureOf(chart);
    const qsizetype drawn = chart.drawnPoints();
    chart.setDecimated(false);
    const QImage full = pictureOf(chart);
    QCOMPARE(chart.drawnPoints(), rows.size());
    QVERIFY2(drawn * 4 < rows.size(), qPrintable(QString::number(drawn)));

    // The line covers the same pixels in both, but for the antialiased shade of those at its
    // edges: every pixel of the line in one picture has a pixel of the line beside it in the
    // other. A point that reaches out and was left out would leave a trail of the full
    // picture's line far from the other's.
    QString wrong = strayLinePixel(full, decimated);
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("line drawn from every point only: ") + wrong));
    wrong = strayLinePixel(decimated, full);
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("line drawn from the points that show only: ") + wrong));
    int shaded = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            shaded += decimated.pixel(x, y) != full.pixel(x, y);
        }
    }
    qInfo("%lld of %lld points drawn; %d pixels shaded differently", qlonglong(drawn), qlonglong(rows.size()), shaded);
}

QTEST_MAIN(TestDepthChart)
#include "tst_depthchart.moc"
