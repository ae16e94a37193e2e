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

// A little room either side of the category axis, so that the first and last points stand clear
// of the frame.
std::pair<double, double> padded(double low, double high)
{
    const double span = high - low;
    return {low - span / 50, high + span / 50};
}

// The marks of the value axis: round ends and about five marks 1, 2 or 5 times a power of ten
// apart, as the axis' own nice numbers give them. They are reckoned here, so that ends beyond the
// double range are known before the axis takes them (its own give "[ nan - nan ]" and a mark count
// made from a NaN), and from the same count of marks for every table, so that a table is drawn
// alike whatever table the chart showed before.
struct NiceRange
{
    double min;
    double max;
    double step;
    int ticks;
};

constexpr int DefaultTicks = 5; // a new value axis' own

double niceNumber(double x, bool ceiling)
{
    const double power = std::pow(10.0, std::floor(std::log10(x)));
    const double lead = x / power;
    if (ceiling)
        return (lead <= 1 ? 1 : lead <= 2 ? 2 : lead <= 5 ? 5 : 10) * power;
    return (lead < 1.5 ? 1 : lead < 3 ? 2 : lead < 7 ? 5 : 10) * power;
}

// nullopt where the round ends lie beyond the double range.
std::optional<NiceRange> niceRange(double low, double high)
{
    const double range = niceNumber(high - low, true);
    const double step = niceNumber(range / (DefaultTicks - 1), false);
    if (!std::isfinite(range) || !std::isfinite(step) || step <= 0)
        return std::nullopt;
    const double first = std::floor(low / step);
    const double last = std::ceil(high / step);
    if (!(last - first < 1000))
        return std::nullopt; // never for a span the chart draws; keeps the count an int
    const NiceRange nice{first * step, last * step, step, int(last - first) + 1};
    if (!std::isfinite(nice.min) || !std::isfinite(nice.max) || !std::isfinite(nice.max - nice.min))
        return std::nullopt;
    return nice;
}

// The axis' own labels are plain numbers with one decimal more than the step needs; beyond this
// length they are cut short on the chart window, and past 15 digits they show digits that the
// double does not hold (1e308 in 309 digits).
constexpr qsizetype LongestPlainLabel = 12;

// The significant digits that tell marks `step` apart around `largest`.
int significantDigits(double largest, double step)
{
    return qMax(1, int(std::floor(std::log10(largest) + 1e-9)) - int(std::floor(std::log10(step) + 1e-9)) + 1);
}

// A label format without a conversion: every mark gets an empty label. Hiding the labels instead
// would cut the axis title short to "...".
constexpr QLatin1String NoNumbers(" ");

void markValueAxis(QValueAxis *axis, const NiceRange &nice, const QLocale &numbers, bool numbered)
{
    axis->setRange(nice.min, nice.max);
    const int decimals = qMax(int(-std::floor(std::log10((nice.max - nice.min) / (nice.ticks - 1)))), 0) + 1;
    const qsizetype plain = qMax(numbers.toString(nice.min, 'f', decimals).size(),
                                 numbers.toString(nice.max, 'f', decimals).size());
    int ticks = nice.ticks;
    if (!numbered) {
        axis->setLabelFormat(QString(NoNumbers));
    } else if (plain <= LongestPlainLabel) {
        axis->setLabelFormat(QString());
    } else {
        const double largest = qMax(std::fabs(nice.min), std::fabs(nice.max));
        axis->setLabelFormat(QStringLiteral("%.%1g").arg(significantDigits(largest, nice.step)));
        // The axis reckons the marks between the ends from them, and a mark at zero may come out
        // as the residue of that sum, which an exponent shows as a number of its own ("4.2E+06"
        // for 0); the ends are exact.
        if (nice.min < 0 && nice.max > 0)
            ticks = 2;
    }
    // The axis puts mark i at min + i * (max - min) / (ticks - 1), whose product overflows for a
    // span near the end of the double range; the two ends alone never do.
    if (!std::isfinite((nice.max - nice.min) * (ticks - 1)))
        ticks = 2;
    axis->setTickCount(ticks);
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

    // Whether any point can be placed depends on the ranges of them all, so every value is read
    // before the first line is drawn.
    m_markers = count < MaxMarkedPoints;
    constexpr double infinity = std::numeric_limits<double>::infinity();
    double left = infinity;
    double right = -infinity;
    double low = infinity;
    double high = -infinity;
    QList<QList<std::optional<double>>> values;
    for (int column = 2; column <= columns; ++column) {
        Series series;
        series.label = cell(1, column).value_or(QString());
        series.valueTexts.reserve(count);
        QList<std::optional<double>> &depths = values.emplace_back();
        depths.reserve(count);
        for (int row = 2; row <= rows; ++row) {
            const std::optional<QString> text = cell(row, column);
            series.valueTexts.append(text.value_or(QString()));
            const std::optional<double> &x = places[row - 2];
            const std::optional<double> y = text ? reader.toDouble(*text) : std::nullopt;
            depths.append(x ? y : std::nullopt);
            if (x && y) {
                left = qMin(left, *x);
                right = qMax(right, *x);
                low = qMin(low, *y);
                high = qMax(high, *y);
            }
        }
        m_series.append(series);
    }

    // Points whose numbers span more than a double holds, along either axis, cannot be placed
    // truthfully: the chart then shows them as it shows a table without points.
    std::optional<std::pair<double, double>> across = spanned(left, right);
    if (across) {
        const auto [min, max] = padded(across->first, across->second);
        if (!std::isfinite(min) || !std::isfinite(max) || !std::isfinite(max - min))
            across.reset();
    }
    const std::optional<std::pair<double, double>> down = spanned(low, high);
    std::optional<NiceRange> nice = down ? niceRange(down->first, down->second) : std::nullopt;
    const bool placed = across && nice;
    if (!placed) {
        across = std::pair(0.0, 1.0);
        nice = niceRange(0, 1);
    }

    for (qsizetype index = 0; index < m_series.size(); ++index) {
        QList<QPointF> run;
        QList<int> runRows;
        run.reserve(count);
        runRows.reserve(count);
        for (int row = 0; placed && row < count; ++row) {
            const std::optional<double> &y = values[index][row];
            if (y) {
                run.append(QPointF(*places[row], *y));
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
    m_chart->addSeries(m_highlight);
    m_highlight->attachAxis(m_categoryAxis);
    m_highlight->attachAxis(m_valueAxis);
    for (QLegendMarker *marker : m_chart->legend()->markers(m_highlight))
        marker->setVisible(false);
    connect(m_highlight, &QXYSeries::clicked, this, [this] {
        if (m_highlighted >= 0)
            emit rowClicked(m_highlighted);
    });

    // Numbers along axes that carry no point would stand for depths and volumes that the table
    // does not hold.
    m_numbered = placed && left <= right;
    m_low = across->first;
    m_high = across->second;
    markValueAxis(m_valueAxis, *nice, numbers, m_numbered);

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

    // setData() made sure that the span and the padded range are finite.
    const double span = m_high - m_low;
    const auto [min, max] = padded(m_low, m_high);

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
        const double largest = qMax(std::fabs(min), std::fabs(max));
        if (format == 'f') {
            m.precision = qMax(0, -stepDigit);
            // Beyond 15 significant digits a plain number shows digits of the double's binary
            // value, not those of the mark ("49999999999999998874..." for 5e37).
            if (int(std::floor(std::log10(largest) + 1e-9)) + 1 + m.precision > 15)
                return m;
        } else {
            // Enough significant digits to tell neighbouring marks apart.
            m.precision = significantDigits(largest, step);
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
                break; // also where plain numbers would not be exact
            if (fits(m))
                chosen = m;
            last = std::move(m);
        }
    }
    if (!chosen)
        chosen = last ? last : Marks{span, 'g', 3, {}}; // too narrow for any two labels

    m_tickStep = chosen->step;
    m_tickWidth = width;
    const QString format = QStringLiteral("%.%1%2").arg(chosen->precision).arg(QLatin1Char(chosen->format));
    m_categoryAxis->setLabelFormat(m_numbered ? format : QString(NoNumbers));
    const double firstMark = -std::floor(-min / chosen->step) * chosen->step;
    if (chosen->format == 'g' && firstMark < 0 && max >= 0) {
        // The axis adds the step up from the first mark, and the mark at zero may come out as the
        // residue of that sum, which an exponent shows as a number of its own ("4.2E+22" for 0):
        // only the ends are marked then, at round numbers.
        const double lowEnd = std::floor(min / chosen->step) * chosen->step;
        const double highEnd = std::ceil(max / chosen->step) * chosen->step;
        const bool round = std::isfinite(lowEnd) && std::isfinite(highEnd) && std::isfinite(highEnd - lowEnd);
        m_categoryAxis->setTickType(QValueAxis::TicksFixed);
        m_categoryAxis->setTickCount(2);
        m_categoryAxis->setRange(round ? lowEnd : min, round ? highEnd : max);
        return;
    }
    m_categoryAxis->setTickType(QValueAxis::TicksDynamic);
    m_categoryAxis->setTickAnchor(0);
    m_categoryAxis->setTickInterval(chosen->step);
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
    if (!pointOfRow(series, index))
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
