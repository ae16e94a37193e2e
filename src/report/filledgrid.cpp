/*
 * Builds the interval list from a report's text in a fixed order: divide, read the numbers, record
 * the origin, check. A text that cannot be divided ends it at once with the refusal.
 */
#include "report/filledgrid.h"

std::variant<FilledGrid, FillGridRefusal> fillGrid(const QString &text, const QString &reportPath, int colEnd1,
                                                   int colEnd2, const QLocale &locale, FillGridChecks checks,
                                                   DecimalMark mark)
{
    auto divided = divideReport(text, colEnd1, colEnd2);
    if (const auto *refusal = std::get_if<FillGridRefusal>(&divided))
        return *refusal;
    Division &division = std::get<Division>(divided);
    FilledGrid filled;
    filled.intervals = std::move(division.intervals);
    // Read only after the list has moved out of the division, and shared with the checks below so
    // that they need not read it again.
    filled.numbers = std::make_shared<const IntervalNumbers>(filled.intervals, locale, mark);
    IntervalOrigin &origin = filled.source.origin;
    origin.reportPath = reportPath;
    origin.text = text;
    origin.colEnd1 = colEnd1;
    origin.colEnd2 = colEnd2;
    origin.sourceLines = std::move(division.sourceLines);
    origin.cuts = division.cuts;
    origin.tabs = division.tabs;
    if (checks == FillGridChecks::Run)
        filled.source.checks = IntervalChecks(filled.intervals, *filled.numbers);
    return filled;
}
