#include "report/intervalsource.h"

#include "columns/columnchecks.h"

#include <array>

QStringList IntervalSource::warnings() const
{
    const std::array<int, 2> ends{origin.colEnd1, origin.colEnd2};
    const std::array<ColumnChecks::Cuts, 2> cuts = ColumnChecks::findCuts(origin.text, ends[0], ends[1]);
    QStringList texts;
    for (int i : {1, 2}) {
        const QString warning = ColumnChecks::cutWarning(i, ends[i - 1], cuts[i - 1]);
        if (!warning.isEmpty())
            texts.append(warning);
    }
    return texts + checks.warnings();
}
