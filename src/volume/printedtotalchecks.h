#pragma once

#include "report/printedtotals.h"

#include <QList>
#include <QString>

class VolumeLedger;

// What the report's own printed total says beside the cut, fill and net totals: whether it agrees,
// and the sentence that tells it.
struct PrintedTotalCheck
{
    bool agrees = false;
    // "The report's own total 298,942.10 agrees with the cut total", "The report's total 98,075.40
    // differs from the fill total 98,075.90 by 0.50 (line 612)".
    QString text;

    bool operator==(const PrintedTotalCheck &) const = default;
};

// Each number that the report's total lines print, set beside the totals down to the last depth
// taken to its places: it agrees with the total of its place on the line (cut, fill, net) or with
// any other that it equals; else it is set beside the nearest. The totals are written as the
// number is, with its decimal mark and grouping. Numbers are read as the volumes were. It never
// changes a figure; nothing is said where there is no such line or the ledger has no totals.
QList<PrintedTotalCheck> checkPrintedTotals(const VolumeLedger &ledger, const PrintedTotalLines &lines);
