#pragma once

#include "report/filledgrid.h"
#include "report/intervalsource.h"
#include "volume/volumeledger.h"
#include "volume/volumerefusal.h"

#include <QStringList>

#include <memory>
#include <variant>

// What a refused Calculate shows, whatever the reason.
inline constexpr auto NoDataMessage = "No valid data in Grid !";

// A volume table as Calculate built it: its ledger, with what its interval list was built from,
// as it was then. Row k of the table (from 0) holds the ledger's depth and volume texts of row k.
struct VolumeTable
{
    IntervalSource source;
    VolumeLedger ledger;

    int rowCount() const { return ledger.rowCount(); }
    int intervalCount() const { return ledger.intervalCount(); }
};

// Calculate: the volume table of an accepted Fill Grid, from the numbers its division read, or
// why there is none: no intervals yet, a counted volume that is empty or not a number, a volume or
// a total beyond the single range, or a volume with a non-zero digit beyond the 100th decimal
// place. The window then shows NoDataMessage.
std::variant<std::shared_ptr<const VolumeTable>, VolumeRefusal> calculateVolumes(const FilledGrid &filled);

// The volume table's header row: "Depth", "Volume".
QStringList volumeTableHeader();
