/*
 * Words a refusal for the user; the reasons found at one row also put its number into the text.
 */
#include "volume/volumerefusal.h"

QString VolumeRefusal::text() const
{
    switch (reason) {
    case NoIntervals:
        return QStringLiteral("no interval list: press Fill Grid");
    case TooManyRows:
        return QStringLiteral("more than %1 rows").arg(MaxVolumeRows);
    case NoVolume:
        return QStringLiteral("row %1 has no volume").arg(row);
    case CutNotNumber:
        return QStringLiteral("row %1: Cut Volume is not a number").arg(row);
    case FillNotNumber:
        return QStringLiteral("row %1: Fill Volume is not a number").arg(row);
    case TotalTooLarge:
        return QStringLiteral("row %1: the total lies beyond the single range").arg(row);
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn of a reason without a text.
    return {};
}
