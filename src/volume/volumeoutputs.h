#pragma once

#include "common/chartseries.h"
#include "volume/volumefactors.h"
#include "volume/volumeledger.h"

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <memory>
#include <variant>

// Every output made of a volume table's ledger, for the windows and the command line alike:
// neither face writes a table, an answer or a chart of its own.

// The volume table's cells as the volume window shows them, the header row first, each owning its
// text; with
// `withTotals`, also the cut, fill and net totals beside each row ("Cut", "Fill", "Net"), where
// the ledger has them, and the factored totals after them where `factored` is given.
QList<QStringList> volumeCells(const VolumeLedger &ledger, bool withTotals = false,
                               const FactoredTotals *factored = nullptr);

// "Save as CSV..." of the volume table and --volumes: the header "Depth", "Volume", then each row.
QByteArray volumesCsv(const VolumeLedger &ledger);
// "Save cut and fill as CSV..." and --totals: the volume table with the three totals beside it,
// and the factored ones after them where `factored` is given; why there are none where the ledger
// has no totals.
std::variant<QByteArray, VolumeRefusal> totalsCsv(const VolumeLedger &ledger, const FactoredTotals *factored = nullptr);

// --at and --depth-of: a "depth,volume" line for each depth asked and then for each volume, in the
// order given; or the reason for the first that has no answer. The numbers are read by `reader`;
// a text it cannot read is named as not a depth or not a volume.
std::variant<QByteArray, QString> answersCsv(const VolumeLedger &ledger, const QStringList &atDepths,
                                             const QStringList &depthOfVolumes, const DecimalReader &reader);

// The volume window's answer to a typed depth or volume, for its status line: "at 117.30:
// 133.4", "200.0 reached at 122.03", or why there is none. Typed numbers read under `locale`
// with the decimal mark that the report's numbers were read with.
QString typedAnswer(const VolumeLedger &ledger, bool atDepth, const QString &typed, const QLocale &locale);

// The pointer's label over the chart: the depth under it and the volume down to it, "117.30:
// 133.4"; empty where there is no answer.
QString pointerAnswer(const VolumeLedger &ledger, double depth);

// The chart of the ledger, as the chart window shows it and a picture or a PDF report draws it:
// the axes "Volume" across and "Depth" down, and one series "depth" with a point per row, at the
// number the row's volume text shows and its depth; a depth that is not a number leaves a gap.
// With `cutAndFill`, the series "cut" and "fill" beside it, where the ledger has totals. A null
// ledger gives the one empty row of a volume window before its first build.
ChartContent chartContent(const VolumeLedger *ledger, bool cutAndFill = false);
// The same series of a ledger under `label`, its points' texts made only where a label shows
// them, from the ledger, which the series keeps.
ChartSeries depthSeries(const std::shared_ptr<const VolumeLedger> &ledger, const QString &label);
