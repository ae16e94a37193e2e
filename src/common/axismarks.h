#pragma once

#include <QList>
#include <QLocale>
#include <QString>

#include <functional>
#include <optional>

// The round marks of one chart axis, chosen from the values it must show and the room it has:
// both axes of the depth-volume chart are marked this way, in the window, its pictures and the
// PDF report. It takes no font: how much room a label takes along the axis is asked of the
// caller, so that the choice is a plain function of its arguments.
namespace AxisMarks {

// The room a label leaves around itself along its axis, in pixels: 4 either side, 1 for its
// antialiased edge, and a few more, so that neighbouring labels never come close.
inline constexpr double LabelRoom = 2 * 4 + 1 + 3;

struct Marks
{
    double min = 0; // the axis' range: the values with room for a point's marker either side
    double max = 1;
    double step = 1;   // between neighbouring marks: 1, 2 or 5 times a power of ten
    char format = 'f'; // the labels as printf writes them: 'f' plain, 'g' in exponents
    int precision = 0;
    bool endsOnly = false; // only min and max are marked, each a multiple of step
    int count = 0;         // the number of marks

    bool operator==(const Marks &) const = default;
};

struct Axis
{
    double length = 0; // of the plot along the axis, in pixels
    double margin = 0; // pixels kept free at both ends, so that a point there is drawn whole
    // How much room a label takes along the axis, in pixels: its width on a horizontal axis, its
    // height on a vertical one.
    std::function<double(const QString &label)> extent;
    // Labels longer than this many characters are not written plainly (0: no limit): a vertical
    // axis has no more width for them.
    qsizetype longestPlain = 0;
    QLocale locale = QLocale::c();
};

// The marks of an axis that shows values from low to high, low < high, both finite: the smallest
// round step whose labels all fit, with at least two marks, plain numbers first and exponents
// where plain ones would be too long or show digits that a double does not hold. Either side of
// zero in exponents only the two round ends are marked, since a mark reckoned up from the first
// would show the residue of that sum for zero ("4.2E+06"). nullopt where the range with its
// room lies beyond the double range, or the axis has no length.
std::optional<Marks> choose(double low, double high, const Axis &axis);

// The label of a mark as the axis writes it.
QString label(const Marks &marks, double value, const QLocale &locale);

// The values marked, from low to high: min and max where only the ends are marked, else the
// multiples of step between them.
QList<double> values(const Marks &marks);

} // namespace AxisMarks
