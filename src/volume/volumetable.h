#pragma once

#include "report/intervals.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

// One data row of the cumulative volume table.
struct VolumeRow
{
    QString depth;
    QString volume;

    bool operator==(const VolumeRow &) const = default;
};

// Row counters are 16-bit, so the volume table holds at most this many data rows.
inline constexpr int MaxVolumeRows = 32766;

// The cumulative volume table of the interval list: row k holds element k's InitialDepth and the
// exact sum of the volume texts of the intervals above it, taken to tenths only where it is
// shown. A volume text reads as DecimalReader reads it, "." as the decimal point under every
// locale. nullopt when the table cannot be built: no intervals yet, a volume text that is empty
// or not a number, a volume or a total beyond the single range, or a volume with a non-zero digit
// beyond the 100th decimal place. The window then shows "No valid data in Grid !".
std::optional<QList<VolumeRow>> buildVolumeTable(const Intervals &intervals, const QLocale &locale);

// The volume table's header row: "Depth", "Volume".
QStringList volumeTableHeader();

// The volume table's cells as the volume window shows them: the header row, then the depth and
// the volume of each row.
QList<QStringList> volumeTableCells(const QList<VolumeRow> &rows);
