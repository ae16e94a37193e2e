#include "platform/depthchart.h"

#include "common/axismarks.h"
#include "platform/chartexport.h"

#include <QFontMetricsF>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The light theme's series colours, given explicitly so that every run of one series keeps its
// series' colour however many runs the gaps make.
const QList<QColor> &seriesColours()
{
    static const QList<QColor> colours{QColor(0x209fdf), QColor(0x99ca53), QColor(0xf6a625), QColor(0x6d5fd5),
                                       QColor(0xbf593e)};
    return colours;
}

// A point's marker: a ring in the series' colour around a white centre, so that the line shows
// between neighbouring markers and each point stands out where the line passes through it.
QImage ringMarker(const QColor &colour)
{
    constexpr int Size = 32; // drawn scaled down to the marker size, smooth at any scale
    QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    constexpr double Ring = Size / 4.0;
    painter.setPen(QPen(colour, Ring));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(Ring / 2, Ring / 2, Size - Ring, Size - Ring));
    return image;
}

QString titled(const QString &title, const QString &text)
{
    return title.isEmpty() ? text : title + QLatin1Char(' ') + text;
}

// Values this close together for their size, or for 1 where they are smaller, are drawn as one:
// apart, they would stand a fraction of a pixel from each other, marks between them would need
// more digits than a double holds, and the chart leaves out an axis, title and all, whose span is
// 1e-12 or less.
constexpr double CloseTogether = 1e-9;

// The range an axis shows the values from low to high in; nullopt where their span lies beyond the
// double range, so that no range can hold them. Values that are one number, or as good as one, get
// a margin either side.
std::optional<std::pair<double, double>> spanned(double low, double high)
{
    if (low > high)
        return std::pair(0.0, 1.0); // nothing to place
    const double span = high - low;
    if (!std::isfinite(span))
        return std::nullopt;
    const double largest = qMax(std::fabs(low), std::fabs(high));
    if (span <= qMax(largest, 1.0) * CloseTogether) {
        const double margin = qMax(1.0, largest / 100);
        low -= margin;
        high += margin;
    }
    if (!std::isfinite(low) || !std::isfinite(high))
        return std::nullopt;
    return std::pair(low, high);
}

// Whether values from low to high can be placed on an axis with room either side: the axis never
// takes more room than half the span at either end.
bool placeable(const std::pair<double, double> &range)
{
    const double half = (range.second - range.first) / 2;
    return std::isfinite(range.first - half) && std::isfinite(range.second + half);
}

// Half the highlighted point's marker and its border, kept free at the ends of both axes, so that
// a point at an end of the data is drawn whole.
constexpr double MarkerRoom = 8;

// The axis' own labels would show digits beyond this length cut short on a vertical axis, whose
// width stays within the chart's.
constexpr qsizetype LongestPlainLabel = 12;

// A label format without a conversion: every mark gets an empty label. Hiding the labels instead
// would cut the axis title short to "...".
constexpr QLatin1String NoNumbers(" ");

void markAxis(QValueAxis *axis, const AxisMarks::Marks &marks, bool numbered)
{
    axis->setLabelFormat(numbered ? QStringLiteral("%.%1%2").arg(marks.precision).arg(QLatin1Char(marks.format))
                                  : QString(NoNumbers));
    if (marks.endsOnly) {
        axis->setTickType(QValueAxis::TicksFixed);
        axis->setTickCount(2);
    } else {
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(0);
        axis->setTickInterval(marks.step);
    }
    axis->setRange(marks.min, marks.max);
}

} // namespace

DepthChart::DepthChart()
    : m_categoryAxis(new QValueAxis)
    , m_valueAxis(new QValueAxis)
{
    legend()->setVisible(true);
    legend()->setAlignment(Qt::AlignTop);
    // Axis numbers in the user's form, as the tables show theirs: the locale's decimal separator,
    // no grouping.
    setLocalizeNumbers(true);

    m_categoryAxis->setRange(0, 1);
    // Depths grow downward.
    m_valueAxis->setReverse(true);
    m_valueAxis->setRange(0, 1);
    addAxis(m_categoryAxis, Qt::AlignBottom);
    addAxis(m_valueAxis, Qt::AlignLeft);

    // The marks that fit depend on the size of the plot area.
    connect(this, &QChart::plotAreaChanged, this, &DepthChart::updateAxisMarks);
}

void DepthChart::setContent(const ChartContent &content, const QLocale &locale)
{
    setCategoryAxisTitle(content.categoryAxisTitle);
    setValueAxisTitle(content.valueAxisTitle);
    setSeries(content.series, locale);
}

void DepthChart::setSeries(const QList<ChartSeries> &series, const QLocale &locale)
{
    clearSeries();
    QLocale numbers = locale;
    numbers.setNumberOptions(numbers.numberOptions() | QLocale::OmitGroupSeparator);
    setLocale(numbers);

    // Whether any point can be placed depends on the ranges of them all, so every point is seen
    // before the first line is drawn.
    qsizetype count = 0;
    constexpr double infinity = std::numeric_limits<double>::infinity();
    double left = infinity;
    double right = -infinity;
    double low = infinity;
    double high = -infinity;
    for (const ChartSeries &s : series) {
        m_series.append(Series{s, {}, {}, {}});
        count = std::max(count, s.points.size());
        for (const ChartSeries::Point &point : s.points) {
            if (point.x && point.y) {
                left = qMin(left, *point.x);
                right = qMax(right, *point.x);
                low = qMin(low, *point.y);
                high = qMax(high, *point.y);
            }
        }
    }
    m_markers = count < MaxMarkedPoints;

    // Points whose numbers span more than a double holds, along either axis, cannot be placed
    // truthfully: the chart then shows them as it shows a table without points.
    std::optional<std::pair<double, double>> across = spanned(left, right);
    std::optional<std::pair<double, double>> down = spanned(low, high);
    const bool placed = across && down && placeable(*across) && placeable(*down);
    if (!placed) {
        across = std::pair(0.0, 1.0);
        down = std::pair(0.0, 1.0);
    }

    for (qsizetype index = 0; index < m_series.size(); ++index) {
        const QList<ChartSeries::Point> &points = m_series[index].data.points;
        QList<QPointF> run;
        QList<int> runRows;
        run.reserve(points.size());
        runRows.reserve(points.size());
        for (int row = 0; placed && row < points.size(); ++row) {
            const ChartSeries::Point &point = points[row];
            if (point.x && point.y) {
                run.append(QPointF(*point.x, *point.y));
                runRows.append(row);
            } else if (!run.isEmpty()) {
                addLine(int(index), run, runRows);
                run.clear();
                runRows.clear();
            }
        }
        // A series without any point still gets its entry in the legend.
        if (!run.isEmpty() || m_series[index].lines.isEmpty())
            addLine(int(index), run, runRows);
    }

    // The highlighted point is drawn over the lines, in a colour of its own.
    m_highlight = new QScatterSeries;
    m_highlight->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    m_highlight->setMarkerSize(12);
    m_highlight->setColor(QColor(0xff, 0x6a, 0x00));
    m_highlight->setBorderColor(Qt::black);
    m_highlight->setProperty(ChartExport::ScreenOnly, true);
    addSeries(m_highlight);
    m_highlight->attachAxis(m_categoryAxis);
    m_highlight->attachAxis(m_valueAxis);
    keepOutOfLegend(m_highlight);
    connect(m_highlight, &QXYSeries::clicked, this, [this] {
        if (m_highlighted >= 0)
            emit rowClicked(m_highlighted);
    });

    // Numbers along axes that carry no point would stand for depths and volumes that the table
    // does not hold.
    m_numbered = placed && left <= right;
    m_across = *across;
    m_down = *down;
    m_markedFor = QSizeF();
    m_settledAt = QSizeF();
    m_tickStep = 0;
    updateAxisMarks();
}

void DepthChart::clearSeries()
{
    removeAllSeries();
    m_series.clear();
    m_highlight = nullptr;
    m_highlighted = -1;
}

void DepthChart::addLine(int series, const QList<QPointF> &points, const QList<int> &rows)
{
    auto *line = new QLineSeries;
    line->setName(m_series[series].data.label);
    const QColor colour = seriesColours()[series % seriesColours().size()];
    if (m_markers) {
        line->setLightMarker(ringMarker(colour));
        line->setMarkerSize(7);
    }
    addSeries(line);
    line->attachAxis(m_categoryAxis);
    line->attachAxis(m_valueAxis);
    line->setColor(colour);
    // One legend entry per series, not per run.
    if (!m_series[series].lines.isEmpty())
        keepOutOfLegend(line);
    const int run = int(m_series[series].lines.size());
    connect(line, &QXYSeries::hovered, this, [this, series, run](const QPointF &position, bool hovered) {
        emit lineHovered(series, run, position, hovered);
    });
    connect(line, &QXYSeries::clicked, this, [this, series, run](const QPointF &position) {
        const int row = nearestRow(series, run, position);
        if (row >= 0)
            emit rowClicked(row);
    });
    m_series[series].lines.append(line);
    m_series[series].runs.append(points);
    m_series[series].rows.append(rows);
    m_linesPending = true;
}

void DepthChart::fillLines()
{
    if (!m_linesPending)
        return;
    m_linesPending = false;
    for (const Series &s : std::as_const(m_series)) {
        for (qsizetype run = 0; run < s.lines.size(); ++run)
            s.lines[run]->replace(s.runs[run]);
    }
}

void DepthChart::keepOutOfLegend(QAbstractSeries *series)
{
    const auto hide = [this, series] {
        for (QLegendMarker *marker : legend()->markers(series))
            marker->setVisible(false);
    };
    hide();
    // The legend shows a series' entry again whenever the series is shown again, as it is after a
    // picture that left the highlight out.
    connect(series, &QAbstractSeries::visibleChanged, this, hide);
}

void DepthChart::updateAxisMarks()
{
    QSizeF room = plotArea().size();
    if (m_marking || room.width() <= 0 || room.height() <= 0 || room == m_markedFor || room == m_settledAt)
        return; // not laid out yet, marked for this size already, or laid out anew by the marks

    // New marks change the labels, and the labels the room that the layout leaves the plot: a
    // label at an end of the volume axis takes room beside it. Where the room changes with the
    // marks, they are chosen for the smaller room, in which they fit either way.
    m_marking = true;
    for (int pass = 0; pass < 3; ++pass) {
        if (!markAxes(room))
            break;
        const QSizeF now = plotArea().size();
        m_settledAt = now;
        if (now == room || now.width() <= 0 || now.height() <= 0)
            break;
        room = QSizeF(qMin(room.width(), now.width()), qMin(room.height(), now.height()));
    }
    m_marking = false;
    fillLines();
}

bool DepthChart::markAxes(QSizeF plot)
{
    const QFontMetricsF across(m_categoryAxis->labelsFont());
    const QFontMetricsF down(m_valueAxis->labelsFont());
    const QLocale numbers = locale();
    const AxisMarks::Axis volumes{plot.width(), MarkerRoom,
                                  [&across](const QString &label) { return across.horizontalAdvance(label); }, 0,
                                  numbers};
    const AxisMarks::Axis depths{plot.height(), MarkerRoom, [&down](const QString &) { return down.height(); },
                                 LongestPlainLabel, numbers};
    // setData() made sure that both ranges can be placed with their room at any length.
    const std::optional<AxisMarks::Marks> volumeMarks = AxisMarks::choose(m_across.first, m_across.second, volumes);
    const std::optional<AxisMarks::Marks> depthMarks = AxisMarks::choose(m_down.first, m_down.second, depths);
    if (!volumeMarks || !depthMarks)
        return false;
    m_markedFor = plot;
    m_tickStep = volumeMarks->step;
    markAxis(m_categoryAxis, *volumeMarks, m_numbered);
    markAxis(m_valueAxis, *depthMarks, m_numbered);
    return true;
}

QString DepthChart::categoryAxisTitle() const
{
    return m_categoryAxis->titleText();
}

void DepthChart::setCategoryAxisTitle(const QString &title)
{
    m_categoryAxis->setTitleText(title);
}

QString DepthChart::valueAxisTitle() const
{
    return m_valueAxis->titleText();
}

void DepthChart::setValueAxisTitle(const QString &title)
{
    m_valueAxis->setTitleText(title);
}

QString DepthChart::seriesLabel(int series) const
{
    return series >= 0 && series < m_series.size() ? m_series[series].data.label : QString();
}

QList<QList<QPointF>> DepthChart::lines(int series) const
{
    QList<QList<QPointF>> result;
    if (series < 0 || series >= m_series.size())
        return result;
    for (const QList<QPointF> &run : m_series[series].runs) {
        if (!run.isEmpty())
            result.append(run);
    }
    return result;
}

QList<QPointF> DepthChart::points(int series) const
{
    QList<QPointF> result;
    for (const QList<QPointF> &line : lines(series))
        result.append(line);
    return result;
}

bool DepthChart::valueAxisReversed() const
{
    return m_valueAxis->isReverse();
}

QString DepthChart::pointText(int series, int index) const
{
    if (series < 0 || series >= m_series.size() || !pointOfRow(series, index))
        return QString();
    const Series &s = m_series[series];
    const ChartSeries::Point &point = s.data.points[index];
    QString text = titled(categoryAxisTitle(), point.xText) + QStringLiteral(", ")
                   + titled(valueAxisTitle(), point.yText.trimmed());
    if (m_series.size() > 1)
        text.prepend(s.data.label + QStringLiteral(": "));
    return text;
}

int DepthChart::nearestRow(int series, int run, const QPointF &position) const
{
    // The point of the run nearest to the mouse on the screen.
    const QRectF area = plotArea();
    const double xScale = area.width() / (m_categoryAxis->max() - m_categoryAxis->min());
    const double yScale = area.height() / (m_valueAxis->max() - m_valueAxis->min());
    const QList<QPointF> &points = m_series[series].runs[run];
    qsizetype nearest = -1;
    double nearestDistance = std::numeric_limits<double>::infinity();
    for (qsizetype k = 0; k < points.size(); ++k) {
        const double dx = (points[k].x() - position.x()) * xScale;
        const double dy = (points[k].y() - position.y()) * yScale;
        const double distance = dx * dx + dy * dy;
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = k;
        }
    }
    return nearest < 0 ? -1 : m_series[series].rows[run][nearest];
}

std::optional<QPointF> DepthChart::pointOfRow(int series, int index) const
{
    const Series &s = m_series[series];
    for (qsizetype run = 0; run < s.rows.size(); ++run) {
        const QList<int> &rows = s.rows[run];
        const auto found = std::lower_bound(rows.cbegin(), rows.cend(), index);
        if (found != rows.cend() && *found == index)
            return s.runs[run][found - rows.cbegin()];
    }
    return std::nullopt;
}

void DepthChart::setHighlightedRow(int index)
{
    if (!m_highlight)
        return;
    const qsizetype rows = m_series.isEmpty() ? 0 : m_series.constFirst().data.points.size();
    m_highlighted = index >= 0 && index < rows ? index : -1;
    QList<QPointF> points;
    for (int series = 0; m_highlighted >= 0 && series < m_series.size(); ++series) {
        if (const std::optional<QPointF> point = pointOfRow(series, m_highlighted))
            points.append(*point);
    }
    m_highlight->replace(points);
}

QList<QPointF> DepthChart::highlightedPoints() const
{
    return m_highlight ? m_highlight->points() : QList<QPointF>();
}
