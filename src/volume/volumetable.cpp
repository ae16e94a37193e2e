/*
 * Builds a filled grid's ledger and shares it, paired with the grid's source, as a constant table;
 * a refusal passes through unchanged.
 */
#include "volume/volumetable.h"

std::variant<std::shared_ptr<const VolumeTable>, VolumeRefusal> calculateVolumes(const FilledGrid &filled)
{
    auto built = VolumeLedger::build(filled.intervals, filled.numbers);
    if (const auto *refusal = std::get_if<VolumeRefusal>(&built))
        return *refusal;
    return std::make_shared<const VolumeTable>(VolumeTable{filled.source, std::move(std::get<VolumeLedger>(built))});
}

QStringList volumeTableHeader()
{
    return {QStringLiteral("Depth"), QStringLiteral("Volume")};
}
