#include "platform/chartcontrol.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QFontMetricsF>
#include <QHash>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QToolTip>
#include <QValueAxis>
#include <QVBoxLayout>

#include <charconv>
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

// Reads cell values as numbers, with "." as the report writes depths or with the locale's
// decimal separator; thousands separators, words and units are refused (a gap in the chart).
// QLocale::toDouble costs close to a microsecond a call, too much for 32,766 cells, and the
// system locale answers every query slowly, so the separator is looked up once.
class ValueReader
{
public:
    explicit ValueReader(const QLocale &locale)
    {
        const QString decimal = locale.decimalPoint();
        if (decimal.size() == 1 && decimal != QStringLiteral("."))
            m_decimal = decimal.front();
    }

    std::optional<double> operator()(const std::optional<QString> &cell) const
    {
        if (!cell)
            return std::nullopt;
        const QStringView text = QStringView(*cell).trimmed();
        if (text.isEmpty() || text.size() > MaxLength)
            return std::nullopt;
        const bool localDecimal = !m_decimal.isNull() && !text.contains(QLatin1Char('.'));
        char digits[MaxLength];
        qsizetype size = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            QChar c = text[i];
            if (localDecimal && c == m_decimal)
                c = QLatin1Char('.');
            // Only what a plain decimal number is made of; from_chars would take "inf" and "nan".
            if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('.') && c != QLatin1Char('-')
                && c != QLatin1Char('+') && c != QLatin1Char('e') && c != QLatin1Char('E'))
                return std::nullopt;
            digits[size++] = char(c.unicode());
        }
        const char *first = digits;
        const char *last = digits + size;
        if (*first == '+' && size > 1 && first[1] != '-')
            ++first;
        double value = 0;
        const auto [end, error] = std::from_chars(first, last, value);
        if (error != std::errc() || end != last || !std::isfinite(value))
            return std::nullopt;
        return value;
    }

private:
    static constexpr qsizetype MaxLength = 400;
    QChar m_decimal; // null when the locale's separator is "."
};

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
    , m_categoryAxis(new QCategoryAxis)
    , m_valueAxis(new QValueAxis)
{
    m_chart->legend()->setVisible(true);
    m_chart->legend()->setAlignment(Qt::AlignTop);

    m_categoryAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_categoryAxis->setRange(-0.5, 0.5);
    // Depths grow downward.
    m_valueAxis->setReverse(true);
    m_valueAxis->setRange(0, 1);
    m_chart->addAxis(m_categoryAxis, Qt::AlignBottom);
    m_chart->addAxis(m_valueAxis, Qt::AlignLeft);

    m_view = new QChartView(m_chart, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    // The labels that fit depend on the width of the plot area.
    connect(m_chart, &QChart::plotAreaChanged, this, &ChartControl::updateCategoryLabels);
}

ChartControl::~ChartControl() = default;

void ChartControl::setData(int rows, int columns, const CellReader &cell)
{
    clearSeries();
    m_categories.clear();
    m_labelWidths.clear();

    const int count = qMax(rows - 1, 0);
    m_categories.reserve(count);
    for (int row = 2; row <= rows; ++row)
        m_categories.append(cell(row, 1).value_or(QString()));
    m_labelWidths.fill(-1, count);

    const ValueReader valueOf(locale());
    m_markers = count < MaxMarkedPoints;
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (int column = 2; column <= columns; ++column) {
        Series series;
        series.label = cell(1, column).value_or(QString());
        series.valueTexts.reserve(count);
        m_series.append(series);
        const int index = int(m_series.size()) - 1;

        QList<QPointF> run;
        run.reserve(count);
        for (int row = 2; row <= rows; ++row) {
            const std::optional<QString> text = cell(row, column);
            m_series[index].valueTexts.append(text.value_or(QString()));
            if (const std::optional<double> value = valueOf(text)) {
                run.append(QPointF(row - 2, *value));
                low = qMin(low, *value);
                high = qMax(high, *value);
            } else if (!run.isEmpty()) {
                addLine(index, run);
                run.clear();
            }
        }
        // A series without any value still gets its entry in the legend.
        if (!run.isEmpty() || m_series[index].lines.isEmpty())
            addLine(index, run);
    }

    m_categoryAxis->setRange(-0.5, qMax(count, 1) - 0.5);
    if (low > high) {
        low = 0;
        high = 1;
    } else if (low == high) {
        low -= 1;
        high += 1;
    }
    m_valueAxis->setRange(low, high);
    m_valueAxis->applyNiceNumbers();

    m_labelStep = 0;
    updateCategoryLabels();
}

void ChartControl::clearSeries()
{
    m_chart->removeAllSeries();
    m_series.clear();
}

void ChartControl::addLine(int series, const QList<QPointF> &points)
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
    connect(line, &QXYSeries::hovered, this,
            [this, series](const QPointF &position, bool hovered) { showPointText(series, position, hovered); });
    m_series[series].lines.append(line);
}

double ChartControl::labelWidth(int category)
{
    double &width = m_labelWidths[category];
    if (width < 0)
        width = QFontMetricsF(m_categoryAxis->labelsFont()).horizontalAdvance(m_categories[category]);
    return width;
}

void ChartControl::updateCategoryLabels()
{
    const int count = int(m_categories.size());
    const double areaWidth = m_chart->plotArea().width();
    if (count > 1 && areaWidth <= 0) {
        // Not laid out yet: wait for the plot area rather than label every category.
        m_labelStep = 0;
        return;
    }

    // The smallest step of 1, 2, 5, 10, 20, 50, ... categories at which no two neighbouring
    // labels touch. Widths are measured only for the labels tried, so a long table costs little.
    const double spacing = areaWidth / qMax(count, 1);
    const double gap = QFontMetricsF(m_categoryAxis->labelsFont()).horizontalAdvance(QLatin1Char(' ')) * 2;
    const auto fits = [&](int step) {
        for (int i = 0; i + step < count; i += step) {
            if ((labelWidth(i) + labelWidth(i + step)) / 2 + gap > step * spacing)
                return false;
        }
        return true;
    };
    const auto nextStep = [](int step) {
        int base = 1;
        while (base * 10 <= step)
            base *= 10;
        const int lead = step / base;
        return (lead == 1 ? 2 : lead == 2 ? 5 : 10) * base;
    };
    int step = 1;
    while (step < count && !fits(step))
        step = nextStep(step);
    if (step == m_labelStep)
        return;
    m_labelStep = step;

    m_shownLabels.clear();
    for (const QString &label : m_categoryAxis->categoriesLabels())
        m_categoryAxis->remove(label);
    m_categoryAxis->setStartValue(-0.5);
    // The axis wants unique labels, and volumes repeat: zero-width spaces tell them apart.
    QHash<QString, int> seen;
    for (int i = 0; i < count; i += step) {
        const QString &label = m_categories[i];
        const int repeats = seen[label]++;
        m_categoryAxis->append(label + QString(repeats, QChar(0x200B)), i);
        m_shownLabels.append(i);
    }
    m_categoryAxis->setRange(-0.5, qMax(count, 1) - 0.5);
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
    if (!ValueReader(locale())(s.valueTexts[index]))
        return QString();
    QString text = titled(categoryAxisTitle(), m_categories[index]) + QStringLiteral(", ")
        + titled(valueAxisTitle(), s.valueTexts[index].trimmed());
    if (m_series.size() > 1)
        text.prepend(s.label + QStringLiteral(": "));
    return text;
}

void ChartControl::showPointText(int series, const QPointF &position, bool hovered)
{
    if (!hovered) {
        QToolTip::hideText();
        return;
    }
    const QString text = pointText(series, qRound(position.x()));
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(QCursor::pos(), text, m_view);
}
