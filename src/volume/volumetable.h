#pragma once

#include "report/filledgrid.h"
#include "report/intervals.h"
#include "report/intervalsource.h"
#include "volume/exactsum.h"
#include "volume/volumerefusal.h"
#include "volume/volumetotals.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

// One data row of the cumulative volume table.
struct VolumeRow
{
    QString depth;
    QString volume;
    // The number that the volume text shows, for those who place it (the chart).
    double total = 0;

    // Rows are equal by their texts: the number follows from the volume text.
    bool operator==(const VolumeRow &other) const { return depth == other.depth && volume == other.volume; }
};

// What a refused Calculate shows, whatever the reason.
inline constexpr auto NoDataMessage = "No valid data in Grid !";

// The volume rows, or none and the refusal.
struct BuiltVolumes : std::optional<QList<VolumeRow>>
{
    BuiltVolumes(QList<VolumeRow> rows)
        : std::optional<QList<VolumeRow>>(std::move(rows))
    {
    }
    BuiltVolumes(VolumeRefusal why)
        : refusal(why)
    {
    }

    VolumeRefusal refusal; // while there are no rows
};

// The volume the table counted for each interval, exactly, for the volume between its depths:
// while the scale fits 128 bits each in its compact form, else the nearest double of each.
struct CountedVolumes
{
    SumScale scale;
    std::vector<SumTerm> terms;
    std::vector<double> values;
};

// The cumulative volume table of the interval list: row k holds element k's InitialDepth and the
// exact sum of the volume texts of the intervals above it, taken to tenths only where it is
// shown. A volume text reads as DecimalReader reads it, "." as the decimal point under every
// locale. No rows when the table cannot be built: no intervals yet, a volume text that is empty
// or not a number, a volume or a total beyond the single range, or a volume with a non-zero digit
// beyond the 100th decimal place. The window then shows NoDataMessage.
// With `counted`, also the volume it counted for each interval.
BuiltVolumes buildVolumeTable(const Intervals &intervals, const QLocale &locale, CountedVolumes *counted = nullptr);

// A volume table as Calculate built it, with what its interval list was built from, as it was
// then.
struct VolumeTable
{
    IntervalSource source;
    QList<VolumeRow> rows;
    // The cut, fill and net totals down to each row, or why there are none.
    BuiltTotals totals;
    CountedVolumes counted;

    int intervalCount() const { return int(rows.size()) - 1; }
};

// What Calculate builds beside the rows: the totals and the counted volumes are for the windows,
// the PDF report, the cut and fill table and the answers between depths; a command line that
// writes only the volume table or the chart skips their cost.
enum class VolumeExtras { Build, Skip };

// Calculate: the volume table of an accepted Fill Grid with its totals, or why there is none.
std::variant<std::shared_ptr<const VolumeTable>, VolumeRefusal>
calculateVolumes(const FilledGrid &filled, const QLocale &locale, VolumeExtras extras = VolumeExtras::Build);

// The volume table's header row: "Depth", "Volume".
QStringList volumeTableHeader();

// The volume table's cells as the volume window shows them: the header row, then the depth and
// the volume of each row.
QList<QStringList> volumeTableCells(const QList<VolumeRow> &rows);
// Those cells as CSV, as the volume window's "Save as CSV..." writes them.
QByteArray volumeTableCsv(const QList<VolumeRow> &rows);
