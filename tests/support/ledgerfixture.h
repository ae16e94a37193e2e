#pragma once

#include "support/intervalsfixture.h"
#include "volume/volumeledger.h"

#include <QLocale>

#include <memory>

// Volume ledgers for tests of what is built from them.
namespace LedgerFixture {

// The ledger of an interval list whose numbers are read under `locale` with `mark`; the list must
// sum.
inline VolumeLedger builtLedger(const Intervals &intervals,
                                const QLocale &locale = QLocale(QLocale::English, QLocale::UnitedStates),
                                DecimalMark mark = DecimalMark::Locale)
{
    return std::get<VolumeLedger>(
        VolumeLedger::build(intervals, std::make_shared<const IntervalNumbers>(intervals, locale, mark)));
}

// What typed numbers are read under in a table row: "de_DE", or "C, the report's decimal comma"
// for a report whose numbers were read with a decimal comma under the C locale.
struct ReadUnder
{
    QLocale locale;
    DecimalMark mark = DecimalMark::Locale;
};
inline ReadUnder readUnder(const QString &row)
{
    const QString comma = QStringLiteral(", the report's decimal comma");
    if (row.endsWith(comma))
        return {QLocale(row.chopped(comma.size())), DecimalMark::Comma};
    return {QLocale(row)};
}

// 100.00 to 104.00: cut 14.31, cut 7.73, a fill of 16.62 of no thickness at 103.00, and cut 4.75
// beside fill 1 (counted totals 0, 14.31, 22.04, 38.66, 43.41; cut 26.79, fill 17.62 in all).
inline Intervals steps()
{
    using IntervalsFixture::interval;
    return IntervalsFixture::intervalList({interval("100.00", "14.31", ""), interval("101.50", "7.73", ""),
                                           interval("103.00", "", "16.62"), interval("103.00", "4.75", "1")},
                                          "104.00");
}

} // namespace LedgerFixture
