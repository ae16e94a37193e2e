/*
 * Works out the column-end warnings afresh from the stored origin, before the checks' own.
 */
#include "report/intervalsource.h"

#include "columns/endwarnings.h"

QStringList IntervalSource::warnings() const
{
    return EndWarnings({origin.colEnd1, origin.colEnd2}, origin.cuts, origin.tabs).checkLines() + checks.warnings();
}
