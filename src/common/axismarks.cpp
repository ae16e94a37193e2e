#include "common/axismarks.h"

#include <QStringList>

#include <cmath>

namespace AxisMarks {

namespace {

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

int decimalExponent(double value)
{
    return int(std::floor(std::log10(value) + 1e-9));
}

// The significant digits that tell marks `step` apart around `largest`.
int significantDigits(double largest, double step)
{
    return qMax(1, decimalExponent(largest) - decimalExponent(step) + 1);
}

// The first multiple of step at or above min.
double firstMultiple(double min, double step)
{
    return -std::floor(-min / step) * step;
}

struct Candidate
{
    Marks marks;
    QStringList labels;
};

} // namespace

QString label(const Marks &marks, double value, const QLocale &locale)
{
    return locale.toString(value, marks.format, marks.precision);
}

QList<double> values(const Marks &marks)
{
    if (marks.endsOnly)
        return {marks.min, marks.max};
    QList<double> marked;
    marked.reserve(marks.count);
    for (double value = firstMultiple(marks.min, marks.step); marked.size() < marks.count; value += marks.step)
        marked.append(value);
    return marked;
}

std::optional<Marks> choose(double low, double high, const Axis &axis)
{
    const double span = high - low;
    if (!(axis.length > 0) || !(span > 0) || !std::isfinite(span))
        return std::nullopt;

    // Room for a marker at both ends, in the values' units; a plot too short for it keeps a
    // little room all the same.
    const double margin = qMin(axis.margin, axis.length / 4);
    const double room = axis.length > 2 * margin ? span / (axis.length - 2 * margin) * margin : span / 50;
    const double min = low - room;
    const double max = high + room;
    if (!std::isfinite(min) || !std::isfinite(max) || !std::isfinite(max - min))
        return std::nullopt;

    const double largest = qMax(std::fabs(min), std::fabs(max));
    const auto marksOf = [&](double step, char format) {
        Candidate c{{min, max, step, format, 0, false, 0}, {}};
        const int stepDigit = decimalExponent(step);
        if (format == 'f') {
            c.marks.precision = qMax(0, -stepDigit);
            // Beyond 15 significant digits a plain number shows digits of the double's binary
            // value, not those of the mark ("49999999999999998874..." for 5e37).
            if (decimalExponent(largest) + 1 + c.marks.precision > 15)
                return c;
        } else {
            c.marks.precision = significantDigits(largest, step);
        }
        for (double value = firstMultiple(min, step); value <= max && c.labels.size() <= axis.length; value += step)
            c.labels.append(label(c.marks, value, axis.locale));
        c.marks.count = int(c.labels.size());
        return c;
    };
    const auto fits = [&](const Candidate &c) {
        for (const QString &text : c.labels) {
            if (axis.longestPlain > 0 && c.marks.format == 'f' && text.size() > axis.longestPlain)
                return false;
            if (axis.extent(text) + LabelRoom > axis.length / double(c.labels.size()))
                return false;
        }
        return true;
    };

    // The narrowest label is a single digit, which bounds the number of marks.
    const double mostMarks = qMax(1.0, std::floor(axis.length / (axis.extent(QStringLiteral("0")) + LabelRoom)));
    const double firstStep = roundStepFrom(span / mostMarks);
    std::optional<Candidate> chosen;
    std::optional<Candidate> last;
    for (const char format : {'f', 'g'}) {
        for (double step = firstStep; std::isfinite(step) && !chosen; step = nextRoundStep(step)) {
            Candidate c = marksOf(step, format);
            if (c.labels.size() < 2)
                break; // also where plain numbers would not be exact
            if (fits(c))
                chosen = c;
            last = std::move(c);
        }
    }
    // Too short for any two labels that fit: the largest step tried, or the range's two ends.
    Marks marks = chosen ? chosen->marks : last ? last->marks : Marks{min, max, span, 'g', 3, true, 2};

    if (marks.format == 'g' && firstMultiple(min, marks.step) < 0 && max >= 0) {
        const double lowEnd = std::floor(min / marks.step) * marks.step;
        const double highEnd = std::ceil(max / marks.step) * marks.step;
        if (std::isfinite(lowEnd) && std::isfinite(highEnd) && std::isfinite(highEnd - lowEnd)) {
            marks.min = lowEnd;
            marks.max = highEnd;
        }
        marks.endsOnly = true;
        marks.count = 2;
    }
    return marks;
}

} // namespace AxisMarks
