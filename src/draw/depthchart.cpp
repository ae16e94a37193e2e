#include "draw/depthchart.h"

#include "draw/visiblepoints.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The light look of the chart: series colours given explicitly, so that every run of one series
// keeps its series' colour however many runs the gaps make; dark grey texts, light grey axes.
const QList<QColor> &seriesColours()
{
    static const QList<QColor> colours{QColor(0x209fdf), QColor(0x99ca53), QColor(0xf6a625), QColor(0x6d5fd5),
                                       QColor(0xbf593e)};
    return colours;
}

// Reports compared on one chart: colours that differ in lightness as well as in hue, so that
// they read apart in print and for red-green colour blindness (blue, orange, bluish green,
// vermillion, reddish purple, sky blue); each curve after the first also has a dash of its own.
const QList<QColor> &comparedColours()
{
    static const QList<QColor> colours{QColor(0x0072b2), QColor(0xe69f00), QColor(0x009e73),
                                       QColor(0xd55e00), QColor(0xcc79a7), QColor(0x56b4e9)};
    return colours;
}

QColor seriesColour(ChartContent::Palette palette, int series)
{
    const QList<QColor> &colours = palette == ChartContent::Palette::Compared ? comparedColours() : seriesColours();
    return colours[series % colours.size()];
}

Qt::PenStyle seriesLine(ChartContent::Palette palette, int series)
{
    if (palette != ChartContent::Palette::Compared)
        return Qt::SolidLine;
    static const Qt::PenStyle lines[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                         Qt::DashDotLine, Qt::DashDotDotLine, Qt::DashLine};
    return lines[series % std::size(lines)];
}

const QColor TextColour(0x40, 0x40, 0x44);
const QColor AxisColour(0xd6, 0xd6, 0xd6);
const QColor GridColour(0xe2, 0xe2, 0xe2);
const QColor HighlightColour(0xff, 0x6a, 0x00);

// The chart's frame: its background stands this far inside its edges on the screen, and its
// contents this much further in.
constexpr double Inset = 9;
constexpr double Margin = 20;
// Around each text, inside its box.
constexpr double TextMargin = 1;
// Between the parts along the axes: a title and the edge, a title and the numbers, the numbers
// and the plot.
constexpr double TitleGap = 2;
constexpr double TitleToLabels = 3;
constexpr double LabelsToPlot = 5;
constexpr double LabelsBelowPlot = 4;
constexpr double TickLength = 5;
// The legend: a square marker before each series' label, the entries in centred rows.
constexpr double LegendPadding = 12;
constexpr double LegendMarker = 7;
constexpr double LegendMarkerGap = 3.5;
constexpr double LegendEntryGap = 12;

constexpr double LineWidth = 2;
constexpr double MarkerSize = 7;
constexpr double HighlightSize = 12;
// How near the pointer must come to a line or a marker to be on it.
constexpr double HitRoom = 4;

// Half the highlighted point's marker and its border, kept free at the ends of both axes, so that
// a point at an end of the data is drawn whole.
constexpr double MarkerRoom = 8;

// Numbers longer than this many characters do not stand plainly beside the depth axis: it would
// take the plot's width.
constexpr qsizetype LongestPlainLabel = 12;

// Values this close together for their size, or for 1 where they are smaller, are drawn as one:
// apart, they would stand a fraction of a pixel from each other, and marks between them would
// need more digits than a double holds.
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

QString titled(const QString &title, const QString &text)
{
    return title.isEmpty() ? text : title + QLatin1Char(' ') + text;
}

// The application's font at the size it has on the screen, so that the chart keeps its proportions
// on any device it is drawn on.
QFont chartFont(bool bold)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(QFontInfo(font).pixelSize());
    font.setBold(bold);
    return font;
}

// The box of a text drawn with `metrics`, its top left at `at`.
QRectF textBox(const QFontMetricsF &metrics, const QString &text, QPointF at = {})
{
    return {at, QSizeF(metrics.horizontalAdvance(text) + 2 * TextMargin, std::ceil(metrics.height()) + 2 * TextMargin)};
}

// A line a pixel wide drawn sharp: through the middle of the pixel it falls in.
double sharp(double at)
{
    return std::floor(at) + 0.5;
}

// A point's marker: a ring in the series' colour around a white centre, so that the line shows
// between neighbouring markers and each point stands out where the line passes through it.
QImage ringMarker(const QColor &colour, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double ring = size / 4.0;
    painter.setPen(QPen(colour, ring));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(ring / 2, ring / 2, size - ring, size - ring));
    return image;
}

// The marker drawn `pixels` wide on the device, where it is a raster; a painter that keeps
// vectors scales one larger picture, which it holds once.
const QImage &markerImage(const QColor &colour, int pixels)
{
    static QHash<std::pair<QRgb, int>, QImage> made;
    auto found = made.find({colour.rgb(), pixels});
    if (found == made.end())
        found = made.insert({colour.rgb(), pixels}, ringMarker(colour, pixels));
    return *found;
}

double squaredDistance(QPointF a, QPointF b)
{
    const QPointF d = a - b;
    return QPointF::dotProduct(d, d);
}

// From `p` to the segment from a to b.
double squaredDistanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double length = QPointF::dotProduct(ab, ab);
    const double t = length > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length, 0.0, 1.0) : 0.0;
    return squaredDistance(p, a + t * ab);
}

} // namespace

DepthChart::DepthChart()
    : m_labelFont(chartFont(false))
    , m_titleFont(chartFont(true))
{
}

void DepthChart::setContent(const ChartContent &content, const QLocale &locale)
{
    m_acrossTitle = content.categoryAxisTitle;
    m_downTitle = content.valueAxisTitle;
    setSeries(content.series, locale, content.palette);
}

void DepthChart::setSeries(const QList<ChartSeries> &series, const QLocale &locale, ChartContent::Palette palette)
{
    m_palette = palette;
    m_locale = locale;
    m_locale.setNumberOptions(m_locale.numberOptions() | QLocale::OmitGroupSeparator);
    m_series.clear();
    m_highlighted = -1;

    // Whether any point can be placed depends on the ranges of them all, so every point is seen
    // before the first run is made.
    qsizetype count = 0;
    constexpr double infinity = std::numeric_limits<double>::infinity();
    double left = infinity;
    double right = -infinity;
    double low = infinity;
    double high = -infinity;
    for (const ChartSeries &s : series) {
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

    for (const ChartSeries &s : series) {
        Series &made = m_series.emplaceBack(Series{s, {}});
        Run run;
        for (int row = 0; placed && row < s.points.size(); ++row) {
            const ChartSeries::Point &point = s.points[row];
            if (point.x && point.y) {
                run.points.append(QPointF(*point.x, *point.y));
                run.rows.append(row);
            } else if (!run.points.isEmpty()) {
                made.runs.append(std::exchange(run, Run{}));
            }
        }
        if (!run.points.isEmpty())
            made.runs.append(std::move(run));
    }

    // The first depth stands at the top: depths that grow run downward, falling ones upward.
    m_reversed = true;
    if (!m_series.isEmpty() && !m_series.constFirst().runs.isEmpty()) {
        const QList<Run> &runs = m_series.constFirst().runs;
        m_reversed = !(runs.constFirst().points.constFirst().y() > runs.constLast().points.constLast().y());
    }
    // Numbers along axes that carry no point would stand for depths and volumes that the table
    // does not hold.
    m_numbered = placed && left <= right;
    m_across = *across;
    m_down = *down;
    layOut();
}

void DepthChart::setCategoryAxisTitle(const QString &title)
{
    m_acrossTitle = title;
    layOut();
}

void DepthChart::setValueAxisTitle(const QString &title)
{
    m_downTitle = title;
    layOut();
}

void DepthChart::resize(QSizeF size)
{
    if (size == m_size)
        return;
    m_size = size;
    layOut();
}

void DepthChart::setDecimated(bool decimated)
{
    m_decimated = decimated;
    m_drawn.reset();
}

qsizetype DepthChart::drawnPoints() const
{
    qsizetype count = 0;
    for (const QList<QPolygonF> &runs : m_drawn ? m_drawn->runs : QList<QList<QPolygonF>>())
        for (const QPolygonF &run : runs)
            count += run.size();
    return count;
}

void DepthChart::layOut()
{
    m_layout = Layout();
    m_drawn.reset();
    const QRectF content = QRectF(QPointF(0, 0), m_size)
                               .adjusted(Inset + Margin, Inset + Margin, -Inset - Margin, -Inset - Margin);
    if (!content.isValid())
        return;
    // A small picture gives the legend's room to the plot, which would have too little for two
    // lines of numbers.
    const double smallest = 2 * textBox(QFontMetricsF(m_labelFont), QString()).height();
    for (const bool legend : {true, false}) {
        m_layout = Layout();
        QRectF room = content;
        if (legend)
            layOutLegend(room);
        layOutAxes(room);
        if (m_layout.plot.height() >= smallest)
            break;
    }
}

void DepthChart::layOutLegend(QRectF &content)
{
    if (m_series.isEmpty())
        return;
    const QFontMetricsF metrics(m_labelFont);
    // The entries in rows as wide as the chart, each row centred.
    struct Entry
    {
        QString label;
        double width;
    };
    QList<QList<Entry>> rows{{}};
    QList<double> widths{0};
    for (const Series &s : std::as_const(m_series)) {
        const double width = LegendMarker + LegendMarkerGap + textBox(metrics, s.data.label).width();
        const double after = widths.constLast() + (rows.constLast().isEmpty() ? 0 : LegendEntryGap) + width;
        if (!rows.constLast().isEmpty() && after > content.width()) {
            rows.append(QList<Entry>());
            widths.append(0);
        }
        widths.last() += (rows.constLast().isEmpty() ? 0 : LegendEntryGap) + width;
        rows.last().append({s.data.label, width});
    }
    const double rowHeight = textBox(metrics, QString()).height();
    double top = content.top() + LegendPadding;
    for (qsizetype r = 0; r < rows.size(); ++r, top += rowHeight) {
        double x = content.center().x() - widths[r] / 2;
        for (const Entry &entry : std::as_const(rows[r])) {
            const double middle = top + rowHeight / 2;
            m_layout.legendMarkers.append(
                QRectF(sharp(x), sharp(middle - LegendMarker / 2), LegendMarker, LegendMarker));
            const QPointF at(x + LegendMarker + LegendMarkerGap, top);
            m_layout.texts.append({entry.label, textBox(metrics, entry.label, at), Text::Kind::Legend});
            x += entry.width + LegendEntryGap;
        }
    }
    content.setTop(top + LegendPadding);
}

void DepthChart::layOutAxes(const QRectF &content)
{
    const QFontMetricsF labels(m_labelFont);
    const QFontMetricsF titles(m_titleFont);
    const double labelHeight = textBox(labels, QString()).height();
    const double titleHeight = textBox(titles, QString()).height();

    // Top to bottom: half a label for the depth at the top, the plot, the volumes, their title.
    const double top = content.top() + labelHeight / 2;
    const double bottom = content.bottom() - (m_acrossTitle.isEmpty() ? 0 : TitleGap + titleHeight + TitleToLabels)
                          - labelHeight - LabelsBelowPlot;
    const AxisMarks::Axis depths{bottom - top, MarkerRoom, [&labels](const QString &) { return labels.height(); },
                                 LongestPlainLabel, m_locale};
    m_layout.down = AxisMarks::choose(m_down.first, m_down.second, depths);
    if (!m_layout.down)
        return;
    QStringList depthLabels;
    double widest = 0;
    for (const double value : AxisMarks::values(*m_layout.down)) {
        depthLabels.append(m_numbered ? AxisMarks::label(*m_layout.down, value, m_locale) : QString());
        if (m_numbered)
            widest = std::max(widest, textBox(labels, depthLabels.constLast()).width());
    }
    // Left to right: the depths' title, their numbers, the plot, and half the widest volume's
    // number beyond it, for the number at its end.
    const double left = content.left() + (m_downTitle.isEmpty() ? 0 : TitleGap + titleHeight + TitleToLabels) + widest
                        + LabelsToPlot;
    double room = 0;
    QStringList volumeLabels;
    for (int pass = 0; pass < 3; ++pass) {
        const AxisMarks::Axis volumes{content.right() - room - left, MarkerRoom,
                                      [&labels](const QString &label) { return labels.horizontalAdvance(label); }, 0,
                                      m_locale};
        m_layout.across = AxisMarks::choose(m_across.first, m_across.second, volumes);
        if (!m_layout.across)
            return;
        volumeLabels.clear();
        double needed = 0;
        for (const double value : AxisMarks::values(*m_layout.across)) {
            volumeLabels.append(m_numbered ? AxisMarks::label(*m_layout.across, value, m_locale) : QString());
            if (m_numbered)
                needed = std::max(needed, textBox(labels, volumeLabels.constLast()).width() / 2);
        }
        if (needed <= room)
            break;
        room = needed;
    }
    m_layout.plot = QRectF(QPointF(left, top), QPointF(content.right() - room, bottom));

    for (const double value : AxisMarks::values(*m_layout.across))
        m_layout.acrossAt.append(toX(value));
    for (const double value : AxisMarks::values(*m_layout.down))
        m_layout.downAt.append(toY(value));
    const QRectF &plot = m_layout.plot;
    for (qsizetype k = 0; k < volumeLabels.size(); ++k) {
        if (volumeLabels[k].isEmpty())
            continue;
        QRectF box = textBox(labels, volumeLabels[k]);
        box.moveCenter(QPointF(m_layout.acrossAt[k], plot.bottom() + LabelsBelowPlot + box.height() / 2));
        m_layout.texts.append({volumeLabels[k], box, Text::Kind::VolumeLabel});
    }
    for (qsizetype k = 0; k < depthLabels.size(); ++k) {
        if (depthLabels[k].isEmpty())
            continue;
        QRectF box = textBox(labels, depthLabels[k]);
        box.moveCenter(QPointF(plot.left() - LabelsToPlot - box.width() / 2, m_layout.downAt[k]));
        m_layout.texts.append({depthLabels[k], box, Text::Kind::DepthLabel});
    }
    if (!m_acrossTitle.isEmpty()) {
        const QString title = titles.elidedText(m_acrossTitle, Qt::ElideRight, plot.width());
        QRectF box = textBox(titles, title);
        box.moveCenter(QPointF(plot.center().x(), content.bottom() - TitleGap - box.height() / 2));
        m_layout.texts.append({title, box, Text::Kind::Title});
    }
    if (!m_downTitle.isEmpty()) {
        // Drawn upward: its box stands on its side.
        const QString title = titles.elidedText(m_downTitle, Qt::ElideRight, plot.height());
        const QRectF flat = textBox(titles, title);
        QRectF box(0, 0, flat.height(), flat.width());
        box.moveCenter(QPointF(content.left() + TitleGap + box.width() / 2, plot.center().y()));
        m_layout.texts.append({title, box, Text::Kind::Title});
    }
}

double DepthChart::toX(double value) const
{
    const AxisMarks::Marks &marks = *m_layout.across;
    return m_layout.plot.left() + (value - marks.min) / (marks.max - marks.min) * m_layout.plot.width();
}

double DepthChart::toY(double value) const
{
    const AxisMarks::Marks &marks = *m_layout.down;
    const double share = (value - marks.min) / (marks.max - marks.min) * m_layout.plot.height();
    return m_reversed ? m_layout.plot.top() + share : m_layout.plot.bottom() - share;
}

QPointF DepthChart::mapToPosition(QPointF value) const
{
    if (!m_layout.across || !m_layout.down || m_layout.plot.isEmpty())
        return {};
    return {toX(value.x()), toY(value.y())};
}

QPointF DepthChart::mapToValue(QPointF position) const
{
    if (!m_layout.across || !m_layout.down || m_layout.plot.isEmpty())
        return {};
    const AxisMarks::Marks &across = *m_layout.across;
    const AxisMarks::Marks &down = *m_layout.down;
    const QRectF &plot = m_layout.plot;
    const double x = across.min + (position.x() - plot.left()) / plot.width() * (across.max - across.min);
    const double share = (m_reversed ? position.y() - plot.top() : plot.bottom() - position.y()) / plot.height();
    return {x, down.min + share * (down.max - down.min)};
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
    for (const Run &run : m_series[series].runs)
        result.append(run.points);
    return result;
}

QList<QPointF> DepthChart::points(int series) const
{
    QList<QPointF> result;
    for (const QList<QPointF> &line : lines(series))
        result.append(line);
    return result;
}

QString DepthChart::pointText(int series, int index) const
{
    if (series < 0 || series >= m_series.size() || !pointOfRow(series, index))
        return QString();
    const Series &s = m_series[series];
    const auto [xText, yText] = s.data.textsOf(index);
    QString text = titled(m_acrossTitle, xText) + QStringLiteral(", ") + titled(m_downTitle, yText.trimmed());
    if (m_series.size() > 1)
        text.prepend(s.data.label + QStringLiteral(": "));
    return text;
}

std::optional<QPointF> DepthChart::pointOfRow(int series, int index) const
{
    for (const Run &run : m_series[series].runs) {
        const auto found = std::lower_bound(run.rows.cbegin(), run.rows.cend(), index);
        if (found != run.rows.cend() && *found == index)
            return run.points[found - run.rows.cbegin()];
    }
    return std::nullopt;
}

void DepthChart::setHighlightedRow(int index)
{
    const qsizetype rows = m_series.isEmpty() ? 0 : m_series.constFirst().data.points.size();
    m_highlighted = index >= 0 && index < rows ? index : -1;
}

QList<QPointF> DepthChart::highlightedPoints() const
{
    QList<QPointF> points;
    for (int series = 0; m_highlighted >= 0 && series < m_series.size(); ++series) {
        if (const std::optional<QPointF> point = pointOfRow(series, m_highlighted))
            points.append(*point);
    }
    return points;
}

int DepthChart::nearestInRun(const Run &run, QPointF position) const
{
    qsizetype nearest = 0;
    double nearestDistance = std::numeric_limits<double>::infinity();
    for (qsizetype k = 0; k < run.points.size(); ++k) {
        const double distance = squaredDistance(mapToPosition(run.points[k]), position);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = k;
        }
    }
    return run.rows[nearest];
}

std::optional<DepthChart::Hit> DepthChart::hitTest(QPointF position, double within) const
{
    if (m_layout.plot.isEmpty())
        return std::nullopt;
    double best = within * within;
    const Run *hit = nullptr;
    int hitSeries = -1;
    for (int series = 0; series < m_series.size(); ++series) {
        for (const Run &run : m_series[series].runs) {
            QPointF before = mapToPosition(run.points.constFirst());
            double distance = squaredDistance(position, before);
            for (qsizetype k = 1; k < run.points.size(); ++k) {
                const QPointF at = mapToPosition(run.points[k]);
                distance = std::min(distance, squaredDistanceToSegment(position, before, at));
                before = at;
            }
            if (distance <= best) {
                best = distance;
                hit = &run;
                hitSeries = series;
            }
        }
    }
    if (!hit)
        return std::nullopt;
    return Hit{hitSeries, nearestInRun(*hit, position)};
}

int DepthChart::rowClickedAt(QPointF position) const
{
    for (const QPointF &point : highlightedPoints()) {
        if (squaredDistance(mapToPosition(point), position) <= HighlightSize * HighlightSize / 4)
            return m_highlighted;
    }
    const std::optional<Hit> hit = hitTest(position, HitRoom);
    return hit ? hit->row : -1;
}

const DepthChart::Drawn &DepthChart::drawnFor(const QTransform &toDevice) const
{
    if (m_drawn && m_drawn->toDevice == toDevice)
        return *m_drawn;
    Drawn drawn{toDevice, {}};
    for (const Series &s : m_series) {
        QList<QPolygonF> &runs = drawn.runs.emplaceBack();
        for (const Run &run : s.runs) {
            QPolygonF placed;
            placed.reserve(run.points.size());
            for (const QPointF &point : run.points)
                placed.append(mapToPosition(point));
            if (!m_decimated) {
                runs.append(placed);
                continue;
            }
            QList<QPointF> pixels;
            pixels.reserve(placed.size());
            for (const QPointF &point : std::as_const(placed))
                pixels.append(toDevice.map(point));
            QPolygonF shown;
            for (const qsizetype k : VisiblePoints::indexes(pixels))
                shown.append(placed[k]);
            runs.append(shown);
        }
    }
    m_drawn = std::move(drawn);
    return *m_drawn;
}

void DepthChart::paint(QPainter &painter, Target target) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (target == Target::Picture)
        painter.fillRect(QRectF(QPointF(0, 0), m_size), Qt::white);
    if (!m_layout.plot.isEmpty()) {
        paintAxes(painter);
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
        paintSeries(painter, painter.combinedTransform() * QTransform::fromScale(ratio, ratio));
        if (target == Target::Screen)
            paintHighlight(painter);
    }
    paintTexts(painter);
    paintLegendMarkers(painter);
    painter.restore();
}

void DepthChart::paintAxes(QPainter &painter) const
{
    const QRectF &plot = m_layout.plot;
    painter.setPen(QPen(GridColour, 1));
    for (const double x : m_layout.acrossAt)
        painter.drawLine(QPointF(sharp(x), plot.top()), QPointF(sharp(x), plot.bottom()));
    for (const double y : m_layout.downAt)
        painter.drawLine(QPointF(plot.left(), sharp(y)), QPointF(plot.right(), sharp(y)));
    painter.setPen(QPen(AxisColour, 1));
    const double left = sharp(plot.left());
    const double bottom = sharp(plot.bottom());
    painter.drawLine(QPointF(left, plot.top()), QPointF(left, bottom));
    painter.drawLine(QPointF(left, bottom), QPointF(plot.right(), bottom));
    for (const double x : m_layout.acrossAt)
        painter.drawLine(QPointF(sharp(x), bottom), QPointF(sharp(x), bottom + TickLength));
    for (const double y : m_layout.downAt)
        painter.drawLine(QPointF(left - TickLength, sharp(y)), QPointF(left, sharp(y)));
}

void DepthChart::paintTexts(QPainter &painter) const
{
    painter.setPen(TextColour);
    for (const Text &text : m_layout.texts) {
        const QFont &font = text.kind == Text::Kind::Title ? m_titleFont : m_labelFont;
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        if (text.box.height() > text.box.width() && text.kind == Text::Kind::Title) {
            // The depths' title, upward.
            painter.save();
            painter.translate(text.box.center());
            painter.rotate(-90);
            painter.drawText(
                QPointF(-text.box.height() / 2 + TextMargin, -text.box.width() / 2 + TextMargin + metrics.ascent()),
                text.text);
            painter.restore();
            continue;
        }
        painter.drawText(text.box.topLeft() + QPointF(TextMargin, TextMargin + metrics.ascent()), text.text);
    }
}

void DepthChart::paintLegendMarkers(QPainter &painter) const
{
    painter.setPen(QPen(Qt::black, 1));
    for (qsizetype k = 0; k < m_layout.legendMarkers.size(); ++k) {
        painter.setBrush(seriesColour(m_palette, int(k)));
        painter.drawRect(m_layout.legendMarkers[k]);
    }
}

void DepthChart::paintSeries(QPainter &painter, const QTransform &toDevice) const
{
    const Drawn &drawn = drawnFor(toDevice);
    painter.save();
    painter.setClipRect(m_layout.plot.adjusted(-1, -1, 1, 1), Qt::IntersectClip);
    painter.setBrush(Qt::NoBrush);
    for (qsizetype series = 0; series < drawn.runs.size(); ++series) {
        QPen pen(seriesColour(m_palette, int(series)), LineWidth);
        pen.setStyle(seriesLine(m_palette, int(series)));
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        for (const QPolygonF &run : drawn.runs[series]) {
            if (run.size() > 1)
                painter.drawPolyline(run);
        }
    }
    if (m_markers) {
        // On a raster the marker is drawn at its size on the device; a painter that keeps vectors
        // takes one larger picture and scales it.
        const bool raster = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster;
        const int pixels = raster ? qMax(1, qRound(MarkerSize * toDevice.m11())) : 32;
        for (int series = 0; series < m_series.size(); ++series) {
            const QImage &marker = markerImage(seriesColour(m_palette, series), pixels);
            for (const Run &run : m_series[series].runs) {
                for (const QPointF &point : run.points) {
                    const QPointF at = mapToPosition(point);
                    painter.drawImage(QRectF(at.x() - MarkerSize / 2, at.y() - MarkerSize / 2, MarkerSize, MarkerSize),
                                      marker);
                }
            }
        }
    }
    painter.restore();
}

void DepthChart::paintHighlight(QPainter &painter) const
{
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(HighlightColour);
    for (const QPointF &point : highlightedPoints())
        painter.drawEllipse(mapToPosition(point), HighlightSize / 2, HighlightSize / 2);
}
