#include "platform/chartcontrol.h"

#include "common/decimals.h"
#include "platform/chartexport.h"

#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QFontMetricsF>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QScatterSeries>
#include <QToolTip>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The light theme's series colours, given explicitly so that every run of one series keeps its
// series' colour however many runs the gaps make.
const QList<QColor> &seriesColours()
{
    static const QList<QColor> colours{QColor(0x209fdf), QColor(0x99ca53), QColor(0xf6a625),
                                       QColor(0x6d5fd5), QColor(0xbf593e)};
    return colours;
}

// Qt Charts cuts an axis label short ("...") that is wider than the plot width divided by the
// number of labels, less 4 pixels of padding either side; the label's text item is 1 pixel wider
// than its text. A few pixels more are left, so that a label measured here never comes close.
constexpr double LabelRoom = 2 * 4 + 1 + 3;

// Round steps: 1, 2 and 5 times a power of ten.
double roundStepFrom(double atLeast)
{
    const double power = std::pow(10.0, std::floor(std::log10(atLeast)));
    for (const double lead : {1.0, 2.0, 5.0}) {
        if (lead * power >= atLeast * (1 - 1e-9))
            return lead * power;
    }
    return 10 * power;
}

double nextRoundStep(double step)
{
    const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double lead = step / power;
    return (lead < 1.5 ? 2 : lead < 3.5 ? 5 : 10) * power;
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

} // namespace

ChartControl::ChartControl(QWidget *parent)
    : QWidget(parent)
    , m_chart(new QChart)
    , m_categoryAxis(new QValueAxis)
    , m_valueAxis(new QValueAxis)
{
    m_chart->legend()->setVisible(true);
    m_chart->legend()->setAlignment(Qt::AlignTop);
    // Axis numbers in the user's form, as the tables show theirs: the locale's decimal separator,
    // no grouping.
    m_chart->setLocalizeNumbers(true);

    m_categoryAxis->setRange(0, 1);
    // Depths grow downward.
    m_valueAxis->setReverse(true);
    m_valueAxis->setRange(0, 1);
    m_chart->addAxis(m_categoryAxis, Qt::AlignBottom);
    m_chart->addAxis(m_valueAxis, Qt::AlignLeft);

    m_view = new QChartView(m_chart, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    // The marks that fit depend on the width of the plot area.
    connect(m_chart, &QChart::plotAreaChanged, this, &ChartControl::updateCategoryTicks);
}

ChartControl::~ChartControl() = default;

void ChartControl::setData(int rows, int columns, const CellReader &cell)
{
    clearSeries();
    QLocale numbers = locale();
    numbers.setNumberOptions(numbers.numberOptions() | QLocale::OmitGroupSeparator);
    m_chart->setLocale(numbers);
    const DecimalReader reader(numbers);

    const int count = qMax(rows - 1, 0);
    m_categories.clear();
    m_categories.reserve(count);
    QList<std::optional<double>> places;
    places.reserve(count);
    for (int row = 2; row <= rows; ++row) {
        const std::optional<QString> label = cell(row, 1);
        m_categories.append(label.value_or(QString()));
        places.append(label ? reader.toDouble(*label) : std::nullopt);
    }
    m_placed.clear();
    for (const std::optional<double> &place : std::as_const(places))
        m_placed.append(place.has_value());

    m_markers = count < MaxMarkedPoints;
    constexpr double infinity = std::numeric_limits<double>::infinity();
    double left = infinity;
    double right = -infinity;
    double low = infinity;
    double high = -infinity;
    for (int column = 2; column <= columns; ++column) {
        Series series;
        series.label = cell(1, column).value_or(QString());
        series.valueTexts.reserve(count);
        m_series.append(series);
        const int index = int(m_series.size()) - 1;

        QList<QPointF> run;
        QList<int> runRows;
        run.reserve(count);
        runRows.reserve(count);
        for (int row = 2; row <= rows; ++row) {
            const std::optional<QString> text = cell(row, column);
            m_series[index].valueTexts.append(text.value_or(QString()));
            const std::optional<double> &x = places[row - 2];
            const std::optional<double> y = text ? reader.toDouble(*text) : std::nullopt;
            if (x && y) {
                run.append(QPointF(*x, *y));
                runRows.append(row - 2);
                left = qMin(left, *x);
                right = qMax(right, *x);
                low = qMin(low, *y);
                high = qMax(high, *y);
            } else if (!run.isEmpty()) {
                addLine(index, run, runRows);
                run.clear();
                runRows.clear();
            }
        }
        // A series without any point still gets its entry in the legend.
        if (!run.isEmpty() || m_series[index].lines.isEmpty())
            addLine(index, run, runRows);
    }

    // The highlighted point is drawn over the lines, in a colour of its own.
    m_highlight = new QScatterSeries;
    m_highlight->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    m_highlight->setMarkerSize(12);
    m_highlight->setColor(QColor(0xff, 0x6a, 0x00));
    m_highlight->setBorderColor(Qt::black);
    m_highlight->setProperty(ChartExport::ScreenOnly, true);
    m_chart->addSeries(m_highlight);
    m_highlight->attachAxis(m_categoryAxis);
    m_highlight->attachAxis(m_valueAxis);
    for (QLegendMarker *marker : m_chart->legend()->markers(m_highlight))
        marker->setVisible(false);
    connect(m_highlight, &QXYSeries::clicked, this, [this] {
        if (m_highlighted >= 0)
            emit rowClicked(m_highlighted);
    });

    const auto widened = [](double &from, double &to) {
        if (from > to) {
            from = 0;
            to = 1;
        } else if (from == to) {
            const double margin = qMax(1.0, std::fabs(from) / 100);
            from -= margin;
            to += margin;
        }
    };
    widened(left, right);
    widened(low, high);
    m_low = left;
    m_high = right;
    m_valueAxis->setRange(low, high);
    m_valueAxis->applyNiceNumbers();

    m_tickStep = 0;
    updateCategoryTicks();
}

void ChartControl::clearSeries()
{
    m_chart->removeAllSeries();
    m_series.clear();
    m_highlight = nullptr;
    m_highlighted = -1;
}

void ChartControl::addLine(int series, const QList<QPointF> &points, const QList<int> &rows)
{
    auto *line = new QLineSeries;
    line->setName(m_series[series].label);
    line->replace(points);
    const QColor colour = seriesColours()[series % seriesColours().size()];
    if (m_markers) {
        line->setLightMarker(ringMarker(colour));
        line->setMarkerSize(7);
    }
    m_chart->addSeries(line);
    line->attachAxis(m_categoryAxis);
    line->attachAxis(m_valueAxis);
    line->setColor(colour);
    // One legend entry per series, not per run.
    if (!m_series[series].lines.isEmpty()) {
        for (QLegendMarker *marker : m_chart->legend()->markers(line))
            marker->setVisible(false);
    }
    const int run = int(m_series[series].lines.size());
    connect(line, &QXYSeries::hovered, this, [this, series, run](const QPointF &position, bool hovered) {
        showPointText(series, run, position, hovered);
    });
    connect(line, &QXYSeries::clicked, this, [this, series, run](const QPointF &position) {
        const int row = nearestRow(series, run, position);
        if (row >= 0)
            emit rowClicked(row);
    });
    m_series[series].lines.append(line);
    m_series[series].rows.append(rows);
}

void ChartControl::updateCategoryTicks()
{
    const double width = m_chart->plotArea().width();
    if (width <= 0 || (m_tickStep > 0 && width == m_tickWidth))
        return; // not laid out yet, or marked for this width already

    // A little room either side, so that the first and last points stand clear of the frame.
    const double span = m_high - m_low;
    if (!std::isfinite(span)) {
        // Numbers at both ends of the double range: only the ends are marked.
        m_tickStep = span;
        m_tickWidth = width;
        m_categoryAxis->setTickType(QValueAxis::TicksFixed);
        m_categoryAxis->setTickCount(2);
        m_categoryAxis->setLabelFormat(QStringLiteral("%.3g"));
        m_categoryAxis->setRange(m_low, m_high);
        return;
    }
    const double min = m_low - span / 50;
    const double max = m_high + span / 50;

    // The marks at the multiples of a step within the range, and their labels, as the axis makes
    // them: in the chart's locale, with the format given.
    const QFontMetricsF metrics(m_categoryAxis->labelsFont());
    const QLocale numbers = m_chart->locale();
    struct Marks
    {
        double step;
        char format;
        int precision;
        QStringList labels;
    };
    const auto marksOf = [&](double step, char format) {
        Marks m{step, format, 0, {}};
        const double first = -std::floor(-min / step) * step;
        const int stepDigit = int(std::floor(std::log10(step) + 1e-9));
        if (format == 'f') {
            m.precision = qMax(0, -stepDigit);
        } else {
            // Enough significant digits to tell neighbouring marks apart.
            const double largest = qMax(std::fabs(min), std::fabs(max));
            m.precision = qMax(1, int(std::floor(std::log10(largest) + 1e-9)) - stepDigit + 1);
        }
        for (double value = first; value <= max && m.labels.size() <= width; value += step)
            m.labels.append(numbers.toString(value, format, m.precision));
        return m;
    };
    const auto fits = [&](const Marks &m) {
        for (const QString &label : m.labels) {
            if (metrics.horizontalAdvance(label) + LabelRoom > width / m.labels.size())
                return false;
        }
        return true;
    };

    // The smallest round step whose labels all fit, with at least two marks; the narrowest label
    // is a single digit. Plain numbers first, exponents where plain ones are too long.
    const double mostMarks = qMax(1.0, std::floor(width / (metrics.horizontalAdvance(QLatin1Char('0')) + LabelRoom)));
    const double firstStep = roundStepFrom(span / mostMarks);
    std::optional<Marks> chosen;
    std::optional<Marks> last;
    for (const char format : {'f', 'g'}) {
        for (double step = firstStep; std::isfinite(step) && !chosen; step = nextRoundStep(step)) {
            Marks m = marksOf(step, format);
            if (m.labels.size() < 2)
                break;
            if (fits(m))
                chosen = m;
            last = std::move(m);
        }
    }
    if (!chosen)
        chosen = last ? last : Marks{span, 'g', 3, {}}; // too narrow for any two labels

    m_tickStep = chosen->step;
    m_tickWidth = width;
    m_categoryAxis->setTickType(QValueAxis::TicksDynamic);
    m_categoryAxis->setTickAnchor(0);
    m_categoryAxis->setTickInterval(chosen->step);
    m_categoryAxis->setLabelFormat(QStringLiteral("%.%1%2").arg(chosen->precision).arg(QLatin1Char(chosen->format)));
    m_categoryAxis->setRange(min, max);
}

QString ChartControl::categoryAxisTitle() const
{
    return m_categoryAxis->titleText();
}

void ChartControl::setCategoryAxisTitle(const QString &title)
{
    m_categoryAxis->setTitleText(title);
}

QString ChartControl::valueAxisTitle() const
{
    return m_valueAxis->titleText();
}

void ChartControl::setValueAxisTitle(const QString &title)
{
    m_valueAxis->setTitleText(title);
}

QString ChartControl::seriesLabel(int series) const
{
    return series >= 0 && series < m_series.size() ? m_series[series].label : QString();
}

QList<QList<QPointF>> ChartControl::lines(int series) const
{
    QList<QList<QPointF>> result;
    if (series < 0 || series >= m_series.size())
        return result;
    for (const QLineSeries *line : m_series[series].lines) {
        if (line->count() > 0)
            result.append(line->points());
    }
    return result;
}

QList<QPointF> ChartControl::points(int series) const
{
    QList<QPointF> result;
    for (const QList<QPointF> &line : lines(series))
        result.append(line);
    return result;
}

bool ChartControl::valueAxisReversed() const
{
    return m_valueAxis->isReverse();
}

QString ChartControl::pointText(int series, int index) const
{
    if (series < 0 || series >= m_series.size() || index < 0 || index >= m_categories.size())
        return QString();
    const Series &s = m_series[series];
    if (!m_placed[index] || !DecimalReader(m_chart->locale()).toDouble(s.valueTexts[index]))
        return QString();
    QString text = titled(categoryAxisTitle(), m_categories[index]) + QStringLiteral(", ")
        + titled(valueAxisTitle(), s.valueTexts[index].trimmed());
    if (m_series.size() > 1)
        text.prepend(s.label + QStringLiteral(": "));
    return text;
}

int ChartControl::nearestRow(int series, int run, const QPointF &position) const
{
    // The point of the run nearest to the mouse on the screen.
    const QLineSeries *line = m_series[series].lines[run];
    const QRectF area = m_chart->plotArea();
    const double xScale = area.width() / (m_categoryAxis->max() - m_categoryAxis->min());
    const double yScale = area.height() / (m_valueAxis->max() - m_valueAxis->min());
    const QList<QPointF> points = line->points();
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

void ChartControl::showPointText(int series, int run, const QPointF &position, bool hovered)
{
    if (!hovered) {
        QToolTip::hideText();
        return;
    }
    const int row = nearestRow(series, run, position);
    const QString text = row < 0 ? QString() : pointText(series, row);
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(QCursor::pos(), text, m_view);
}

std::optional<QPointF> ChartControl::pointOfRow(int series, int index) const
{
    const Series &s = m_series[series];
    for (qsizetype run = 0; run < s.rows.size(); ++run) {
        const QList<int> &rows = s.rows[run];
        const auto found = std::lower_bound(rows.cbegin(), rows.cend(), index);
        if (found != rows.cend() && *found == index)
            return s.lines[run]->at(int(found - rows.cbegin()));
    }
    return std::nullopt;
}

void ChartControl::setHighlightedRow(int index)
{
    if (!m_highlight)
        return;
    m_highlighted = index >= 0 && index < m_categories.size() ? index : -1;
    QList<QPointF> points;
    for (int series = 0; m_highlighted >= 0 && series < m_series.size(); ++series) {
        if (const std::optional<QPointF> point = pointOfRow(series, m_highlighted))
            points.append(*point);
    }
    m_highlight->replace(points);
}

QList<QPointF> ChartControl::highlightedPoints() const
{
    return m_highlight ? m_highlight->points() : QList<QPointF>();
}
