/*
 * Finds the report lines that a column end cuts or that hold tabs, reads the text of a column box,
 * and words the warnings about them. The finders collect line numbers in one walk over the divided
 * lines; the warning functions turn these into text, or into an empty string when nothing is
 * wrong. signText drops the empty ones, so a caller can pass it each warning untested.
 */
#include "columns/columnchecks.h"

#include "columns/columnlayout.h"
#include "common/dividedlines.h"
#include "common/numbers.h"

#include <QStringList>

namespace ColumnChecks {

namespace {

// A box may hold a long paste; the sign names only its start.
constexpr qsizetype ShownBoxText = 12;

} // namespace

std::array<Cuts, 2> findCuts(QStringView reportText, int colEnd1, int colEnd2)
{
    std::array<Cuts, 2> found;
    forEachDividedLine(reportText, [&](int line, const char16_t *begin, const char16_t *end) {
        if (cutsLine(begin, end - begin, colEnd1))
            found[0].note(line);
        if (cutsLine(begin, end - begin, colEnd2))
            found[1].note(line);
        return true;
    });
    return found;
}

std::optional<std::pair<qsizetype, qsizetype>> cutRun(QStringView line, int columnEnd)
{
    if (!cutsLine(line.utf16(), line.size(), columnEnd))
        return std::nullopt;
    // Both characters beside the end are known to belong to the run, so the search starts from
    // them and goes outward. In "12 345 6" an end of 4 parts the 3 from the 4 and gives {3, 6}.
    qsizetype first = columnEnd - 1;
    while (first > 0 && !isSeparator(line[first - 1].unicode()))
        --first;
    qsizetype last = columnEnd + 1;
    while (last < line.size() && !isSeparator(line[last].unicode()))
        ++last;
    return std::pair{first, last};
}

QString cutWarning(int index, int columnEnd, const Cuts &cuts)
{
    if (cuts.count == 0)
        return {};
    return QStringLiteral("End Column %1 at %2 cuts %3 %4: %5")
        .arg(index)
        .arg(columnEnd)
        .arg(cuts.count)
        .arg(cuts.count == 1 ? QStringLiteral("line") : QStringLiteral("lines"), cuts.listed());
}

LineNumbers findTabs(QStringView reportText)
{
    LineNumbers tabs;
    // Spares the walk over the lines when there is no tab. A tab outside the divided lines passes
    // this test but is not noted.
    if (!reportText.contains(u'\t'))
        return tabs;
    forEachDividedLine(reportText, [&](int line, const char16_t *begin, const char16_t *end) {
        if (QStringView(begin, end).contains(u'\t'))
            tabs.note(line);
        return true;
    });
    return tabs;
}

QString tabWarning(const LineNumbers &tabs)
{
    if (tabs.count == 0)
        return {};
    const QString lines = tabs.count == 1 ? QStringLiteral("1 line holds tabs")
                                          : QStringLiteral("%1 lines hold tabs").arg(tabs.count);
    return lines + QStringLiteral(", each counted as one character: ") + tabs.listed();
}

BoxReading readBox(QStringView text, int min, int max)
{
    const double number = leadingNumber(text);
    // The unconverted number is compared, so 80.4 is refused although it rounds to 80.
    if (number > max)
        return {BoxReading::Kind::TooBig};
    if (number < min)
        return {BoxReading::Kind::TooSmall};
    // Within the range (the reader never gives NaN), so the number rounds to a 16-bit value.
    return {BoxReading::Kind::Accepted, *roundToInt16(number)};
}

QString notAppliedWarning(int index, QStringView boxText, int colEnd)
{
    const BoxReading reading = readBox(boxText, ColumnLayout::MinEnd, ColumnLayout::MaxEnd);
    // Values are compared, not texts: a box holding 40.2 reads as 40 and gives no warning while 40
    // is in effect.
    if (reading.kind == BoxReading::Kind::Accepted && reading.end == colEnd)
        return {};
    // Twelve characters are shown whole; a longer text keeps eleven and the ellipsis, so twelve is
    // the most shown.
    const QString shown = boxText.size() > ShownBoxText ? boxText.first(ShownBoxText - 1).toString() + u'…'
                                                        : boxText.toString();
    return QStringLiteral("%1 is not applied: End Column %2 is %3").arg(shown).arg(index).arg(colEnd);
}

QString signText(const QStringList &warnings)
{
    QStringList holding = warnings;
    // A null QString equals an empty one, so both kinds go.
    holding.removeAll(QString());
    return holding.join(u'\n');
}

} // namespace ColumnChecks
