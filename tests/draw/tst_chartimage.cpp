// The chart as a picture: PNG and SVG files of the size asked for, laid out at that size, and the
// chart they are drawn from left as it was.
#include "draw/chartimage.h"
#include "draw/depthchart.h"

#include <QFile>
#include <QImage>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Cell = std::optional<QString>;

const QList<QList<Cell>> workedExample{{Cell{}, QString("depth")},
                                       {QString("0.0"), QString("100.0")},
                                       {QString("12.2"), QString("101.5")},
                                       {QString("16.7"), QString("103.0")},
                                       {QString("16.7"), QString("104.0")}};

// The worked example's chart at the chart window's size.
struct Chart
{
    Chart()
    {
        const ChartCellReader cell = [](int row, int column) { return workedExample.value(row - 1).value(column - 1); };
        chart.setContent({QStringLiteral("Volume"), QStringLiteral("Depth"),
                          chartSeriesOfTable(int(workedExample.size()), 2, cell, QLocale::c())},
                         QLocale::c());
        chart.resize(QSizeF(377, 313));
    }

    DepthChart chart;
    QTemporaryDir dir;
};

} // namespace

class TestChartImage : public QObject
{
    Q_OBJECT

private slots:
    void png_data();
    void png();
    void svg();
    void refusals_data();
    void refusals();
    void drawnWithoutContent();
};

void TestChartImage::png_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("larger than on screen") << QSize(1200, 800);
    QTest::newRow("smaller than on screen") << QSize(200, 150);
    QTest::newRow("tall and narrow") << QSize(300, 900);
}

void TestChartImage::png()
{
    QFETCH(QSize, size);
    Chart s;
    const QRectF plotArea = s.chart.plotArea();
    const double tickStep = s.chart.categoryTickStep();

    const QString path = s.dir.filePath("chart.png");
    QVERIFY(ChartExport::saveChartImage(&s.chart, path, size));
    const QImage image(path);
    QCOMPARE(image.size(), size);
    QCOMPARE(qAlpha(image.pixel(0, 0)), 255);
    QCOMPARE(image.pixel(0, 0), qRgb(255, 255, 255));

    // Laid out anew at the picture's size rather than stretched: the grid stands, one pixel wide,
    // where the marks of a chart of that size stand, at the top of the plot or at its bottom,
    // wherever the line leaves it free.
    DepthChart atSize = s.chart;
    atSize.resize(size);
    const QRectF plot = atSize.plotArea();
    const auto gridLineAt = [&](int x, int y) {
        return qGray(image.pixel(x, y)) < 240 && qGray(image.pixel(x - 1, y)) > 250
               && qGray(image.pixel(x + 1, y)) > 250;
    };
    int gridLines = 0;
    int marks = 0;
    for (const double value : AxisMarks::values(*atSize.volumeMarks())) {
        const int x = int(atSize.mapToPosition(QPointF(value, 0)).x());
        if (x <= plot.left() + 1 || x >= plot.right() - 1)
            continue;
        ++marks;
        gridLines += gridLineAt(x, int(plot.top() + 2)) || gridLineAt(x, int(plot.bottom() - 2));
    }
    QVERIFY(marks >= 2);
    QCOMPARE(gridLines, marks);

    QCOMPARE(s.chart.size(), QSizeF(377, 313));
    QCOMPARE(s.chart.plotArea(), plotArea);
    QCOMPARE(s.chart.categoryTickStep(), tickStep);
}

void TestChartImage::svg()
{
    Chart s;
    const QSize size(640, 480);
    // The suffix chooses the format whatever its case.
    const QString path = s.dir.filePath("chart.SVG");
    QVERIFY(ChartExport::saveChartImage(&s.chart, path, size));

    QSvgRenderer renderer(path);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.viewBox().size(), size);
    QCOMPARE(renderer.defaultSize(), size);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray svg = file.readAll();
    QVERIFY(svg.contains("<svg width=\"640\" height=\"480\""));
    // Text stays text, so the drawing can be edited and searched.
    QVERIFY(svg.contains(">Volume</text>"));

    QVERIFY(ChartExport::saveChartImage(&s.chart, s.dir.filePath("chart.bin"), size, ChartExport::ImageFormat::Svg));
    QVERIFY(QSvgRenderer(s.dir.filePath("chart.bin")).isValid());
}

void TestChartImage::refusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::newRow("too small") << "chart.png" << QSize(ChartExport::MinimumSide - 1, 100);
    QTest::newRow("too large") << "chart.png" << QSize(100, ChartExport::MaximumSide + 1);
    QTest::newRow("folder missing, PNG") << "missing/chart.png" << QSize(300, 200);
    QTest::newRow("folder missing, SVG") << "missing/chart.svg" << QSize(300, 200);
}

void TestChartImage::refusals()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    Chart s;
    const QString path = s.dir.filePath(name);
    QVERIFY(!ChartExport::saveChartImage(&s.chart, path, size));
    QVERIFY(!QFile::exists(path));
    QVERIFY(!ChartExport::chartImage(nullptr, QSize(300, 200), ChartExport::ImageFormat::Png));
}

void TestChartImage::drawnWithoutContent()
{
    // A chart that was never given a table, nor a size, draws its empty axes.
    QTemporaryDir dir;
    const DepthChart empty;
    const QString path = dir.filePath("empty.png");
    QVERIFY(ChartExport::saveChartImage(&empty, path, QSize(100, 80)));
    QCOMPARE(QImage(path).size(), QSize(100, 80));
}

QTEST_MAIN(TestChartImage)
#include "tst_chartimage.moc"
