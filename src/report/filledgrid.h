#pragma once

#include "report/intervalnumbers.h"
#include "report/intervals.h"
#include "report/intervalsource.h"

#include <QLocale>
#include <QString>

#include <memory>
#include <variant>

// What an accepted Fill Grid gives: the interval list, its numbers as read once for everything
// that computes with them, and what it was built from with what its checks found. A plain value:
// every table built from it keeps a shared copy, so that it still says where it came from after
// the program's list has been replaced.
struct FilledGrid
{
    Intervals intervals;
    IntervalSource source;
    std::shared_ptr<const IntervalNumbers> numbers = std::make_shared<const IntervalNumbers>();
};

// Whether the division's checks are run. The windows always show them; a command line that
// writes only tables skips their cost.
enum class FillGridChecks { Run, Skip };

// Fill Grid's computing: divides the report text at the column ends, reads its numbers under
// `locale` with the decimal `mark` chosen (or the report's own, for Locale), notes what the list was built from (`reportPath` is empty for a text from no file)
// and checks it. The origin's generation is left 0: the program's one owner of the list numbers
// the lists it keeps.
std::variant<FilledGrid, FillGridRefusal> fillGrid(const QString &text, const QString &reportPath, int colEnd1,
                                                   int colEnd2, const QLocale &locale,
                                                   FillGridChecks checks = FillGridChecks::Run,
                                                   DecimalMark mark = DecimalMark::Locale);
