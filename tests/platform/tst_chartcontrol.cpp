#include "common/decimals.h"
#include "platform/chartcontrol.h"
#include "platform/chartexport.h"

#include <QBuffer>
#include <QContextMenuEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <cmath>

namespace {

using Cell = std::optional<QString>;

// A table under the data-grid convention, rows and columns counted from 1.
struct Table
{
    QList<QList<Cell>> cells;

    int rows() const { return int(cells.size()); }
    int columns() const { return cells.isEmpty() ? 0 : int(cells.first().size()); }
    Cell cell(int row, int column) const { return cells.value(row - 1).value(column - 1); }
};

// The chart table of the volume window: the label row, then volume and depth per row.
Table volumeTable(const QList<std::pair<QString, Cell>> &rows)
{
    Table table;
    table.cells.append({Cell{}, QString("depth")});
    for (const auto &[volume, depth] : rows)
        table.cells.append({volume, depth});
    return table;
}

const Table workedExample = volumeTable({{"0.0", "100.0"}, {"12.2", "101.5"}, {"16.7", "103.0"}, {"16.7", "104.0"}});

// Shows the chart at about the chart window's size; the legend places its entries only then.
bool shown(ChartControl &chart, QSize size = QSize(377, 313))
{
    chart.resize(size);
    chart.show();
    return QTest::qWaitForWindowExposed(&chart);
}

// The entries of the legend that show, once the chart is laid out for its present table.
int visibleLegendEntries(const ChartControl &chart)
{
    QCoreApplication::processEvents();
    int visible = 0;
    for (const DepthChart::Text &text : chart.chart()->texts())
        visible += text.kind == DepthChart::Text::Kind::Legend;
    return visible;
}

// The numbers along one axis as the chart shows them, each with the place of its label's centre
// along the axis, in the control's coordinates.
struct AxisLabel
{
    QString text;
    double at;
};

struct ShownLabels
{
    QList<AxisLabel> volumes; // below the plot area
    QList<AxisLabel> depths;  // left of it
    QStringList titles;
    QStringList all;
};

ShownLabels shownLabels(const ChartControl &chart)
{
    ShownLabels shown;
    using Kind = DepthChart::Text::Kind;
    for (const DepthChart::Text &text : chart.chart()->texts()) {
        if (text.text.isEmpty())
            continue;
        shown.all.append(text.text);
        if (text.kind == Kind::Title)
            shown.titles.append(text.text);
        else if (text.kind == Kind::VolumeLabel)
            shown.volumes.append({text.text, text.box.center().x()});
        else if (text.kind == Kind::DepthLabel)
            shown.depths.append({text.text, text.box.center().y()});
    }
    return shown;
}

bool cutShort(const QString &label)
{
    return label.contains(QLatin1String("...")) || label.contains(QChar(0x2026));
}

// What is wrong with the numbers of one axis, empty where nothing is: each label must read as a
// number, stand where that number lies on the axis, and be a whole multiple of a tenth of the
// distance between marks (so that a mark at zero written as "4.2E+06" shows up).
QString wrongLabels(const ChartControl &chart, const QList<AxisLabel> &labels, Qt::Orientation orientation)
{
    const DecimalReader reader(chart.locale());
    const AxisMarks::Marks across = *chart.chart()->volumeMarks();
    const AxisMarks::Marks down = *chart.chart()->depthMarks();
    if (labels.size() < 2)
        return QStringLiteral("fewer than two labels");
    QList<double> values;
    for (const AxisLabel &label : labels) {
        const std::optional<double> value = reader.toDouble(label.text);
        if (!value)
            return label.text + QStringLiteral(" is no number");
        const QPointF place = orientation == Qt::Horizontal ? QPointF(*value, down.min) : QPointF(across.min, *value);
        const QPointF position = chart.chart()->mapToPosition(place);
        const double at = orientation == Qt::Horizontal ? position.x() : position.y();
        if (!(std::abs(at - label.at) < 3))
            return label.text + QStringLiteral(" stands at %1, its number at %2").arg(label.at).arg(at);
        // Beyond 17 significant digits a label writes the double's binary value, not a mark
        // ("49999999999999998874404911728017014784" for 5e37).
        QString digits = label.text.section(QRegularExpression(QStringLiteral("[eE]")), 0, 0);
        digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        digits.remove(QRegularExpression(QStringLiteral("^0+|0+$")));
        if (digits.size() > 17)
            return label.text + QStringLiteral(" writes more digits than a double holds");
        values.append(*value);
    }
    std::sort(values.begin(), values.end());
    double closest = std::numeric_limits<double>::infinity();
    for (qsizetype k = 1; k < values.size(); ++k)
        closest = std::min(closest, values[k] - values[k - 1]);
    if (!(closest > 0))
        return QStringLiteral("two labels alike");
    const double unit = std::pow(10.0, std::floor(std::log10(closest) + 1e-9) - 1);
    for (const double value : std::as_const(values)) {
        if (std::abs(std::round(value / unit) * unit - value) > std::abs(value) * 1e-9)
            return QString::number(value) + QStringLiteral(" is no multiple of ") + QString::number(unit);
    }
    return QString();
}

} // namespace

class TestChartControl : public QObject
{
    Q_OBJECT

private slots:
    void workedExample();
    void values_data();
    void values();
    void twoSeries();
    void degenerateTables_data();
    void degenerateTables();
    void hoverShowsPoint();
    void highlightedRow();
    void clickedPointGivesItsRow();
    void placesProportionalToVolumes();
    void longTableWithLargeTotals();
    void numbersAtTheEndsOfTheRange_data();
    void numbersAtTheEndsOfTheRange();
    void axesDoNotDependOnTheTableBefore();
    void depthAxisSpansTheDepths_data();
    void depthAxisSpansTheDepths();
    void highlightNeverInTheLegend();
    void pointerShowsCrosshairAndLabel();
    void pointerLabelInsideThePlot_data();
    void pointerLabelInsideThePlot();
};

void TestChartControl::workedExample()
{
    // One series of depths over the cumulative volumes, depths growing downward.
    ChartControl chart;
    chart.setCategoryAxisTitle("Volume");
    chart.setValueAxisTitle("Depth");
    QVERIFY(shown(chart));
    chart.setData(::workedExample);

    QCOMPARE(chart.seriesCount(), 1);
    QCOMPARE(chart.seriesLabel(0), QString("depth"));
    QCOMPARE(chart.points(0), (QList<QPointF>{{0, 100}, {12.2, 101.5}, {16.7, 103}, {16.7, 104}}));
    QCOMPARE(chart.lines(0).size(), 1);
    QCOMPARE(chart.categoryLabels(), (QStringList{"0.0", "12.2", "16.7", "16.7"}));
    QCOMPARE(chart.categoryAxisTitle(), QString("Volume"));
    QCOMPARE(chart.valueAxisTitle(), QString("Depth"));
    QVERIFY(chart.valueAxisReversed());
    QVERIFY(chart.markersVisible());
    QCOMPARE(visibleLegendEntries(chart), 1);
    // No chart title: the axes' titles are its only ones.
    QCOMPARE(shownLabels(chart).titles, (QStringList{"Volume", "Depth"}));
    QCOMPARE(chart.pointText(0, 1), QString("Volume 12.2, Depth 101.5"));
}

void TestChartControl::values_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<Cell>("depth");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("value");

    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    QTest::newRow("plain") << english << Cell("101.5") << true << 101.5;
    QTest::newRow("negative, blanks around") << english << Cell(" -3 ") << true << -3.0;
    QTest::newRow("plus sign and exponent") << english << Cell("+1.5e2") << true << 150.0;
    QTest::newRow("German comma") << german << Cell("101,5") << true << 101.5;
    QTest::newRow("German locale, report point") << german << Cell("101.5") << true << 101.5;
    QTest::newRow("German grouping, under English too") << english << Cell("1.015,5") << true << 1015.5;
    QTest::newRow("English grouping, under German too") << german << Cell("1,015.5") << true << 1015.5;
    QTest::newRow("a comma that could group refused") << english << Cell("1,015") << false << 0.0;
    QTest::newRow("empty text") << english << Cell("") << false << 0.0;
    QTest::newRow("empty cell") << english << Cell{} << false << 0.0;
    QTest::newRow("word") << english << Cell("deep") << false << 0.0;
    QTest::newRow("number and unit") << english << Cell("101 m") << false << 0.0;
    QTest::newRow("not a number") << english << Cell("nan") << false << 0.0;
    QTest::newRow("infinite") << english << Cell("inf") << false << 0.0;
    QTest::newRow("two numbers") << english << Cell("1-2") << false << 0.0;
    QTest::newRow("sign only") << english << Cell("-") << false << 0.0;
    QTest::newRow("hexadecimal") << english << Cell("0x10") << false << 0.0;
    QTest::newRow("beyond the double range") << english << Cell("1e999") << false << 0.0;
}

void TestChartControl::values()
{
    // The middle of three points: a number is drawn, anything else breaks the line in two.
    QFETCH(QLocale, locale);
    QFETCH(Cell, depth);
    QFETCH(bool, isNumber);
    QFETCH(double, value);

    ChartControl chart;
    chart.setLocale(locale);
    QVERIFY(shown(chart));
    chart.setData(volumeTable({{"0.0", "100"}, {"1.0", depth}, {"2.0", "102"}}));

    QCOMPARE(chart.seriesCount(), 1);
    if (isNumber) {
        QCOMPARE(chart.points(0), (QList<QPointF>{{0, 100}, {1, value}, {2, 102}}));
        QCOMPARE(chart.lines(0).size(), 1);
        QVERIFY(!chart.pointText(0, 1).isEmpty());
    } else {
        QCOMPARE(chart.lines(0), (QList<QList<QPointF>>{{{0, 100}}, {{2, 102}}}));
        QVERIFY(chart.pointText(0, 1).isEmpty());
    }
    // The series keeps one legend entry however many runs it has.
    QCOMPARE(visibleLegendEntries(chart), 1);
}

void TestChartControl::twoSeries()
{
    // Each label column is a series of its own, in its own colour.
    Table table;
    table.cells = {{Cell{}, QString("depth"), QString("top")},
                   {QString("0.0"), QString("100"), QString("90")},
                   {QString("1.0"), QString("101"), QString("x")},
                   {QString("2.0"), QString("102"), QString("92")}};
    ChartControl chart;
    QVERIFY(shown(chart));
    chart.setData(table);

    QCOMPARE(chart.seriesCount(), 2);
    QCOMPARE(chart.seriesLabel(0), QString("depth"));
    QCOMPARE(chart.seriesLabel(1), QString("top"));
    QCOMPARE(chart.points(0), (QList<QPointF>{{0, 100}, {1, 101}, {2, 102}}));
    QCOMPARE(chart.points(1), (QList<QPointF>{{0, 90}, {2, 92}}));
    QCOMPARE(visibleLegendEntries(chart), 2);
    QCOMPARE(chart.pointText(1, 2), QString("top: 2.0, 92"));

    // The colour of each series' marker on the screen: the most saturated pixel around it.
    const QImage picture = chart.grab().toImage();
    const auto colourAt = [&](QPointF value) {
        const QPoint at = chart.chart()->mapToPosition(value).toPoint();
        QColor found;
        for (int dy = -4; dy <= 4; ++dy) {
            for (int dx = -4; dx <= 4; ++dx) {
                const QColor c = picture.pixelColor(at + QPoint(dx, dy));
                if (c.hsvSaturation() > found.hsvSaturation())
                    found = c;
            }
        }
        return found.hsvHue();
    };
    const int top = colourAt({0, 90});
    QVERIFY(std::abs(colourAt({2, 92}) - top) < 10); // both runs of "top"
    QVERIFY(std::abs(colourAt({1, 101}) - top) > 30);
}

void TestChartControl::degenerateTables_data()
{
    QTest::addColumn<Table>("table");
    QTest::addColumn<int>("series");
    QTest::addColumn<int>("categories");

    QTest::newRow("empty table") << Table{} << 0 << 0;
    QTest::newRow("label row only") << Table{{{Cell{}, QString("depth")}}} << 1 << 0;
    QTest::newRow("label column only") << Table{{{Cell{}}, {QString("0.0")}}} << 0 << 1;
    QTest::newRow("one row with an empty depth") << volumeTable({{"0.0", ""}}) << 1 << 1;
}

void TestChartControl::degenerateTables()
{
    QFETCH(Table, table);
    QFETCH(int, series);
    QFETCH(int, categories);

    ChartControl chart;
    QVERIFY(shown(chart));
    chart.setData(::workedExample);
    chart.setData(table);
    QCoreApplication::processEvents();
    chart.grab();

    QCOMPARE(chart.seriesCount(), series);
    QCOMPARE(chart.categoryLabels().size(), categories);
    QCOMPARE(visibleLegendEntries(chart), series);
    QVERIFY(chart.pointText(0, 0).isEmpty());
}

void TestChartControl::hoverShowsPoint()
{
    // Hovering near a point names its category and value with the axis titles.
    ChartControl chart;
    chart.setCategoryAxisTitle("Volume");
    chart.setValueAxisTitle("Depth");
    QVERIFY(shown(chart));
    chart.setData(::workedExample);

    // On the line, nine tenths of the way from one point to the next.
    const auto onLine = [&](QPointF from, QPointF to) {
        const QPointF a = chart.chart()->mapToPosition(from);
        const QPointF b = chart.chart()->mapToPosition(to);
        return (a + 0.9 * (b - a)).toPoint();
    };
    QTest::mouseMove(&chart, onLine({12.2, 101.5}, {16.7, 103.0}));
    QTRY_COMPARE(QToolTip::text(), QString("Volume 16.7, Depth 103.0"));
    QTest::mouseMove(&chart, onLine({12.2, 101.5}, {16.7, 103.0}) + QPoint(0, 30)); // off the line
    QTRY_VERIFY(QToolTip::text().isEmpty());
    QTest::mouseMove(&chart, onLine({0, 100}, {12.2, 101.5}));
    QTRY_COMPARE(QToolTip::text(), QString("Volume 12.2, Depth 101.5"));
}

void TestChartControl::highlightedRow()
{
    // The row's point is drawn highlighted; a row without a point shows none; the axes stay.
    const Table table = volumeTable({{"0.0", "100.0"}, {"x", "101.5"}, {"16.7", "103.0"}});
    ChartControl chart;
    QVERIFY(shown(chart));
    chart.setData(table);
    QCoreApplication::processEvents(); // laid out for the table
    const std::optional<AxisMarks::Marks> range = chart.chart()->depthMarks();

    const std::optional<QByteArray> plain = ChartExport::chartImage(chart.chart(), QSize(377, 313),
                                                                    ChartExport::ImageFormat::Png);
    chart.setHighlightedRow(2);
    QCOMPARE(chart.highlightedRow(), 2);
    QCOMPARE(chart.highlightedPoints(), (QList<QPointF>{{16.7, 103.0}}));
    QCOMPARE(chart.chart()->depthMarks(), range);
    // A picture of the chart leaves the highlight out: it marks a choice on the screen only.
    QVERIFY(plain);
    QCOMPARE(ChartExport::chartImage(chart.chart(), QSize(377, 313), ChartExport::ImageFormat::Png), plain);
    const QImage highlighted = chart.grab().toImage(); // on the screen it shows
    chart.setHighlightedRow(-1);
    QVERIFY(chart.grab().toImage() != highlighted);
    chart.setHighlightedRow(2);
    chart.setHighlightedRow(1); // its volume is no number
    QCOMPARE(chart.highlightedPoints(), QList<QPointF>{});
    chart.setHighlightedRow(7);
    QCOMPARE(chart.highlightedRow(), -1);
    chart.setHighlightedRow(0);
    chart.setData(table);
    QCOMPARE(chart.highlightedRow(), -1);
    QCOMPARE(chart.highlightedPoints(), QList<QPointF>{});
    QCOMPARE(chart.seriesCount(), 1);
}

void TestChartControl::clickedPointGivesItsRow()
{
    ChartControl chart;
    QVERIFY(shown(chart));
    chart.setData(::workedExample);
    QSignalSpy clicked(&chart, &ChartControl::rowClicked);
    // A click on the point of row 2, (16.7, 103.0).
    const QPoint at = chart.chart()->mapToPosition(QPointF(16.7, 103.0)).toPoint();
    QTest::mouseClick(&chart, Qt::LeftButton, {}, at);
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.first().first().toInt(), 2);
    // Setting the highlight is no click.
    chart.setHighlightedRow(1);
    QCOMPARE(clicked.size(), 1);
}

void TestChartControl::placesProportionalToVolumes()
{
    // Each point stands at its volume as the volume table writes it under a comma locale, so
    // the distances on the screen are those of the volumes; a volume that is no number leaves
    // its point out.
    ChartControl chart;
    chart.setLocale(QLocale(QLocale::German, QLocale::Germany));
    QVERIFY(shown(chart));
    chart.setData(volumeTable({{"0.0", "100"},
                               {",6", "101"},
                               {"12,2", "102"},
                               {"x", "103"},
                               {"12.2", "104"},
                               {"1234,5", "105"},
                               {"-20,1", "106"}}));
    QCoreApplication::processEvents();

    const QList<QList<QPointF>> lines = chart.lines(0);
    QCOMPARE(lines,
             (QList<QList<QPointF>>{{{0, 100}, {0.6, 101}, {12.2, 102}}, {{12.2, 104}, {1234.5, 105}, {-20.1, 106}}}));
    QVERIFY(chart.pointText(0, 3).isEmpty());
    QCOMPARE(chart.pointText(0, 1), QString(",6, 101"));

    const QList<QPointF> points = chart.points(0);
    const double x0 = chart.chart()->mapToPosition(points[0]).x();
    const double pixelsPerVolume = (chart.chart()->mapToPosition(points[4]).x() - x0) / 1234.5;
    QVERIFY(pixelsPerVolume > 0);
    for (const QPointF &point : points)
        QVERIFY(std::abs(chart.chart()->mapToPosition(point).x() - x0 - point.x() * pixelsPerVolume) < 0.01);
}

void TestChartControl::longTableWithLargeTotals()
{
    // The longest volume table, with totals of eight digits and more: every point drawn, no
    // markers, and round marks on the volume axis whose labels are never cut short, at the chart
    // window's size and at any other width.
    QList<std::pair<QString, Cell>> rows;
    for (int i = 0; i < 32766; ++i)
        rows.append({QString::number(i * 622.3, 'f', 1), QString::number(100 + i * 0.1, 'f', 1)});
    ChartControl chart;
    chart.setCategoryAxisTitle("Volume");
    chart.setValueAxisTitle("Depth");
    QVERIFY(shown(chart));
    chart.setData(volumeTable(rows));
    QCOMPARE(chart.points(0).size(), 32766);
    QCOMPARE(chart.points(0).last(), QPointF(20389659.5, 3376.5));
    QVERIFY(!chart.markersVisible());

    // No text of the chart cut short or reaching out of it, and at least two labels below the
    // plot area, on the volume axis.
    const auto labelsWhole = [&] {
        QCoreApplication::processEvents();
        chart.grab();
        const QRectF shownArea = chart.rect();
        const double plotBottom = chart.chart()->plotArea().bottom();
        int volumeLabels = 0;
        for (const DepthChart::Text &text : chart.chart()->texts()) {
            if (cutShort(text.text)) {
                qWarning() << "cut short:" << text.text;
                return false;
            }
            if (!shownArea.contains(text.box)) {
                qWarning() << "outside the chart:" << text.text;
                return false;
            }
            volumeLabels += text.box.top() >= plotBottom && text.text != QLatin1String("Volume");
        }
        return volumeLabels >= 2;
    };

    QTRY_VERIFY(chart.categoryTickStep() > 0);
    const double step = chart.categoryTickStep();
    const double lead = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    QVERIFY2(std::abs(lead - 1) < 1e-9 || std::abs(lead - 2) < 1e-9 || std::abs(lead - 5) < 1e-9,
             qPrintable(QString::number(step)));
    QVERIFY(labelsWhole());

    // A wider chart has room for more marks; a narrow one takes fewer, still whole.
    chart.resize(1200, 313);
    QTRY_VERIFY(chart.categoryTickStep() < step);
    QVERIFY(labelsWhole());
    chart.resize(220, 313);
    QTRY_VERIFY(chart.categoryTickStep() > step);
    QVERIFY(labelsWhole());
}

void TestChartControl::numbersAtTheEndsOfTheRange_data()
{
    QTest::addColumn<Table>("table");
    QTest::addColumn<QList<QPointF>>("points"); // as drawn; none where they cannot be placed

    using Points = QList<QPointF>;
    QTest::newRow("depths of +-1e308: their span overflows")
        << volumeTable({{"0.0", "0"}, {"5.0", "1e308"}, {"10.0", "-1e308"}}) << Points{};
    QTest::newRow("depths across the whole double range")
        << volumeTable({{"0.0", "-1.7976931348623157e308"}, {"5.0", "1.7976931348623157e308"}}) << Points{};
    QTest::newRow("depths from 0 to 1e308")
        << volumeTable({{"0.0", "0"}, {"5.0", "1e308"}}) << Points{{0, 0}, {5, 1e308}};
    QTest::newRow("depths whose round ends lie beyond the double range")
        << volumeTable({{"0.0", "0"}, {"5.0", "1.7e308"}}) << Points{};
    QTest::newRow("all depths at the largest double")
        << volumeTable({{"0.0", "1.7976931348623157e308"}, {"5.0", "1.7976931348623157e308"}}) << Points{};
    QTest::newRow("all depths at one depth")
        << volumeTable({{"0.0", "100"}, {"5.0", "100"}, {"10.0", "100"}}) << Points{{0, 100}, {5, 100}, {10, 100}};
    QTest::newRow("one point") << volumeTable({{"0.0", "100.0"}}) << Points{{0, 100}};
    QTest::newRow("depth texts beyond the double range")
        << volumeTable({{"0.0", "100"}, {"5.0", "1e309"}, {"10.0", "-1e309"}, {"15.0", "103"}})
        << Points{{0, 100}, {15, 103}};
    QTest::newRow("depth texts for no number and infinity") << volumeTable(
        {{"0.0", "nan"}, {"1.0", "NaN"}, {"2.0", "inf"}, {"3.0", "-Infinity"}, {"4.0", "100"}, {"5.0", "101"}})
                                                            << Points{{4, 100}, {5, 101}};
    QTest::newRow("depths an eighth apart at 1e15") << volumeTable({{"0.0", "1e15"}, {"5.0", "1000000000000000.125"}})
                                                    << Points{{0, 1e15}, {5, 1000000000000000.125}};
    QTest::newRow("depths 1e-320 apart") << volumeTable({{"0.0", "0"}, {"5.0", "1e-320"}})
                                         << Points{{0, 0}, {5, 1e-320}};
    QTest::newRow("depths of 1e-200") << volumeTable({{"0.0", "0"}, {"5.0", "1e-200"}}) << Points{{0, 0}, {5, 1e-200}};
    QTest::newRow("depths in exponents either side of zero")
        << volumeTable({{"0.0", "-1.5e24"}, {"5.0", "1e24"}, {"12.0", "3e24"}})
        << Points{{0, -1.5e24}, {5, 1e24}, {12, 3e24}};
    QTest::newRow("volumes near the single-precision limit")
        << volumeTable({{"0.0", "100"},
                        {"300000000000000000000000000000000000000.0", "101"},
                        {"250000000000000000000000000000000000000.0", "102"}})
        << Points{{0, 100}, {3e38, 101}, {2.5e38, 102}};
    QTest::newRow("volumes of 39 digits either side of zero")
        << volumeTable({{"0.0", "100"},
                        {"-200000000000000000000000000000000000000.0", "101"},
                        {"100000000000000000000000000000000000000.0", "102"}})
        << Points{{0, 100}, {-2e38, 101}, {1e38, 102}};
    QTest::newRow("volume texts beyond the double range")
        << volumeTable({{"0.0", "100"}, {"1e309", "101"}, {"nan", "102"}, {"5.0", "103"}})
        << Points{{0, 100}, {5, 103}};
    QTest::newRow("volumes across the whole double range")
        << volumeTable({{"-1.7e308", "100"}, {"1.7e308", "101"}}) << Points{};
    QTest::newRow("all volumes at the largest double")
        << volumeTable({{"1.7976931348623157e308", "100"}, {"1.7976931348623157e308", "101"}}) << Points{};
    QTest::newRow("no volume is a number") << volumeTable({{"x", "100"}, {"y", "101"}}) << Points{};
}

void TestChartControl::numbersAtTheEndsOfTheRange()
{
    // No table may crash the chart. Points that cannot be placed truthfully are left out, and
    // every number along an axis is one that stands where it says; an axis without points has
    // none. The window draws it, and so do its pictures and the PDF report.
    QFETCH(Table, table);
    QFETCH(QList<QPointF>, points);

    ChartControl chart;
    chart.setCategoryAxisTitle("Volume");
    chart.setValueAxisTitle("Depth");
    QVERIFY(shown(chart));
    chart.setData(table);
    QCOMPARE(chart.points(0), points);

    for (const QSize size : {QSize(377, 313), QSize(1200, 500), QSize(3000, 400)}) {
        chart.resize(size);
        QTRY_VERIFY(chart.categoryTickStep() > 0);
        for (int pass = 0; pass < 3; ++pass) // the marks chosen for a width ask for one more layout
            QCoreApplication::processEvents();
        if (size.width() <= 1200)
            chart.grab(); // drawn as the window draws it
        const ShownLabels labels = shownLabels(chart);
        QCOMPARE(labels.titles.size(), 2);
        for (const QString &text : labels.all)
            QVERIFY2(!cutShort(text), qPrintable(text));
        if (points.isEmpty()) {
            QCOMPARE(labels.titles.size(), labels.all.size() - 1); // and the legend's "depth"
        } else {
            const QString volumes = wrongLabels(chart, labels.volumes, Qt::Horizontal);
            QVERIFY2(volumes.isEmpty(), qPrintable(QStringLiteral("Volume: ") + volumes));
            const QString depths = wrongLabels(chart, labels.depths, Qt::Vertical);
            QVERIFY2(depths.isEmpty(), qPrintable(QStringLiteral("Depth: ") + depths));
        }
        const QRectF plot = chart.chart()->plotArea().adjusted(-1, -1, 1, 1);
        for (const QPointF &point : std::as_const(points)) {
            const QPointF at = chart.chart()->mapToPosition(point);
            QVERIFY2(plot.contains(at), qPrintable(QStringLiteral("(%1, %2)").arg(point.x()).arg(point.y())));
        }
    }

    chart.setHighlightedRow(table.rows() - 2); // the last row, which has a point where any has
    QCOMPARE(chart.highlightedPoints().size(), points.isEmpty() ? 0 : 1);
    for (const ChartExport::ImageFormat format : {ChartExport::ImageFormat::Png, ChartExport::ImageFormat::Svg})
        QVERIFY(ChartExport::chartImage(chart.chart(), QSize(377, 313), format));
    // The PDF report draws the chart through renderChart() at the size of its page.
    QBuffer pdf;
    QVERIFY(pdf.open(QIODevice::WriteOnly));
    QPdfWriter writer(&pdf);
    QPainter painter(&writer);
    const QRectF page(0, 0, writer.width(), writer.width() * 0.6);
    ChartExport::renderChart(*chart.chart(), painter, page, QSizeF(700, 420));
    QVERIFY(painter.end());
    QVERIFY(pdf.size() > 0);
}

void TestChartControl::axesDoNotDependOnTheTableBefore()
{
    // A table is drawn alike whatever table the chart window showed before it, as the pictures
    // and the PDF report of a chart drawn unseen draw it.
    const auto marks = [](const ChartControl &chart) {
        return std::pair(chart.chart()->volumeMarks(), chart.chart()->depthMarks());
    };
    ChartControl fresh;
    QVERIFY(::shown(fresh));
    fresh.setData(::workedExample);
    ChartControl shown;
    QVERIFY(::shown(shown));
    shown.setData(volumeTable({{"0.0", "100"}, {"5.0", "101.1"}}));
    QCoreApplication::processEvents();
    shown.setData(::workedExample);
    QCoreApplication::processEvents();
    QCOMPARE(marks(shown), marks(fresh));
}

void TestChartControl::depthAxisSpansTheDepths_data()
{
    QTest::addColumn<Table>("table");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("last");

    QList<std::pair<QString, Cell>> longest;
    for (int i = 0; i < 32766; ++i)
        longest.append({QString::number(i * 0.1, 'f', 1), QString::number(100 + i * 0.5, 'f', 2)});
    QTest::newRow("worked example") << ::workedExample << 100.0 << 104.0;
    QTest::newRow("32,765 intervals from depth 100 on") << volumeTable(longest) << 100.0 << 16482.5;
    QTest::newRow("from 1000 to 1001.1") << volumeTable({{"0.0", "1000"}, {"5.0", "1001.1"}}) << 1000.0 << 1001.1;
    QTest::newRow("below zero") << volumeTable({{"0.0", "-250"}, {"5.0", "-100"}}) << -250.0 << -100.0;
    QTest::newRow("either side of zero") << volumeTable({{"0.0", "-12.5"}, {"5.0", "30"}}) << -12.5 << 30.0;
}

void TestChartControl::depthAxisSpansTheDepths()
{
    // The depth axis spans the depths, with room for the first and the last point to be drawn
    // whole, in the window and at the sizes the pictures and the PDF report lay the chart out
    // at; the volume axis does the same with the volumes.
    QFETCH(Table, table);
    QFETCH(double, first);
    QFETCH(double, last);

    ChartControl chart;
    QVERIFY(shown(chart));
    chart.setData(table);
    const QList<QPointF> points = chart.points(0);
    for (const QSize size : {QSize(377, 313), QSize(700, 420), QSize(1200, 900)}) {
        chart.resize(size);
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
        const AxisMarks::Marks down = *chart.chart()->depthMarks();
        QVERIFY(down.min < first && down.max > last);
        const double pixels = chart.chart()->plotArea().height() / (down.max - down.min);
        QVERIFY2(std::abs((first - down.min) * pixels - 8) < 1, qPrintable(QString::number(down.min)));
        QVERIFY2(std::abs((down.max - last) * pixels - 8) < 1, qPrintable(QString::number(down.max)));
        QVERIFY(!down.endsOnly);

        const QRectF inside = chart.chart()->plotArea().adjusted(7, 7, -7, -7);
        for (const QPointF &point : {points.first(), points.last()}) {
            const QPointF at = chart.chart()->mapToPosition(point);
            QVERIFY2(inside.contains(at), qPrintable(QStringLiteral("(%1, %2)").arg(point.x()).arg(point.y())));
        }
    }
}

void TestChartControl::highlightNeverInTheLegend()
{
    // A picture leaves the highlight out and shows it again afterwards; the legend never gets an
    // entry for it, nor for the further runs of a series broken by a gap.
    ChartControl chart;
    QVERIFY(shown(chart));
    chart.setData(volumeTable({{"0.0", "100"}, {"1.0", "x"}, {"2.0", "102"}}));
    chart.setHighlightedRow(2);
    QCOMPARE(visibleLegendEntries(chart), 1);
    QVERIFY(ChartExport::chartImage(chart.chart(), QSize(377, 313), ChartExport::ImageFormat::Png));
    QCOMPARE(visibleLegendEntries(chart), 1);
    QCOMPARE(chart.highlightedPoints(), (QList<QPointF>{{2, 102}}));
}

void TestChartControl::pointerShowsCrosshairAndLabel()
{
    // Over the plot the pointer shows a crosshair and the label for the numbers under it; off
    // the plot, and without a label function, neither.
    ChartControl chart;
    QVERIFY(shown(chart));
    chart.setData(::workedExample);
    QWidget *viewport = &chart;
    const QPointF at = chart.chart()->mapToPosition(QPointF(8, 102));
    const QPoint pixel = at.toPoint();
    QTest::mouseMove(viewport, pixel);
    QVERIFY(!chart.crosshair());

    chart.setPointerText([](double volume, double depth) {
        return depth > 101 ? QStringLiteral("%1 at %2").arg(qRound(volume)).arg(qRound(depth)) : QString();
    });
    QTest::mouseMove(viewport, pixel + QPoint(1, 0));
    QTest::mouseMove(viewport, pixel);
    QVERIFY(chart.crosshair());
    QVERIFY(std::abs(chart.crosshair()->x() - at.x()) <= 1 && std::abs(chart.crosshair()->y() - at.y()) <= 1);
    QCOMPARE(chart.pointerLabel(), QStringLiteral("8 at 102"));

    // Where the function has nothing to say, the crosshair stands alone.
    const QPointF high = chart.chart()->mapToPosition(QPointF(8, 100.2));
    QTest::mouseMove(viewport, high.toPoint());
    QVERIFY(chart.crosshair());
    QCOMPARE(chart.pointerLabel(), QString());

    QTest::mouseMove(viewport, QPoint(1, 1)); // above the plot, in the legend's room
    QVERIFY(!chart.crosshair());
    QCOMPARE(chart.pointerLabel(), QString());

    // The context menu takes the crosshair away: the menu takes the mouse, and the crosshair would
    // stand still beside it and after it.
    QTest::mouseMove(viewport, pixel + QPoint(1, 0));
    QTest::mouseMove(viewport, pixel);
    QVERIFY(chart.crosshair());
    chart.setContextMenuPolicy(Qt::ActionsContextMenu);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, pixel, chart.mapToGlobal(pixel));
    QCoreApplication::sendEvent(&chart, &menu);
    QVERIFY(!chart.crosshair());
    QCOMPARE(chart.pointerLabel(), QString());
}

void TestChartControl::pointerLabelInsideThePlot_data()
{
    QTest::addColumn<double>("across"); // the pointer's place in the plot, as a part of its width
    QTest::addColumn<double>("down");   // and of its height

    QTest::newRow("middle") << 0.5 << 0.5;
    QTest::newRow("near the left edge") << 0.02 << 0.5;
    QTest::newRow("98 % across") << 0.98 << 0.5;
    QTest::newRow("near the top") << 0.5 << 0.02;
    QTest::newRow("near the top right corner") << 0.98 << 0.02;
    QTest::newRow("near the bottom right corner") << 0.98 << 0.98;
}

void TestChartControl::pointerLabelInsideThePlot()
{
    // The label beside the crosshair stands inside the plot wherever the pointer is over it.
    QFETCH(double, across);
    QFETCH(double, down);
    ChartControl chart;
    QVERIFY(shown(chart));
    chart.setData(::workedExample);
    chart.setPointerText([](double, double) { return QStringLiteral("117.30: 133.4"); });
    const QRectF plot = chart.chart()->plotArea();
    const QPoint pixel(int(plot.left() + across * plot.width()), int(plot.top() + down * plot.height()));
    QTest::mouseMove(&chart, pixel + QPoint(0, 1));
    QTest::mouseMove(&chart, pixel);
    QCOMPARE(chart.pointerLabel(), QStringLiteral("117.30: 133.4"));
    const QRectF box = chart.pointerLabelBox();
    QVERIFY2(plot.contains(box), qPrintable(QStringLiteral("%1,%2 %3x%4 outside %5,%6 %7x%8")
                                                .arg(box.x())
                                                .arg(box.y())
                                                .arg(box.width())
                                                .arg(box.height())
                                                .arg(plot.x())
                                                .arg(plot.y())
                                                .arg(plot.width())
                                                .arg(plot.height())));
    QVERIFY(!box.contains(QPointF(pixel))); // beside the pointer, not under it
}

QTEST_MAIN(TestChartControl)
#include "tst_chartcontrol.moc"
