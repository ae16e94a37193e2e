/*
 * Puts the column warnings, worked out from the kept text at each call, before the interval
 * warnings that the checks give.
 */
#include "report/intervalsource.h"

#include "columns/columnchecks.h"

#include <array>

QStringList IntervalSource::warnings() const
{
    const std::array<int, 2> ends{origin.colEnd1, origin.colEnd2};
    const std::array<ColumnChecks::Cuts, 2> cuts = ColumnChecks::findCuts(origin.text, ends[0], ends[1]);
    QStringList texts;
    for (const QString &warning :
         {ColumnChecks::cutWarning(1, ends[0], cuts[0]), ColumnChecks::tabWarning(ColumnChecks::findTabs(origin.text)),
          ColumnChecks::cutWarning(2, ends[1], cuts[1])}) {
        // An empty text stands for nothing found and must not become a blank line.
        if (!warning.isEmpty())
            texts.append(warning);
    }
    return texts + checks.warnings();
}
