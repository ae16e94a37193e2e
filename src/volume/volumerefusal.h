#pragma once

#include <QString>

// Row counters are 16-bit, so the volume table holds at most this many data rows.
inline constexpr int MaxVolumeRows = 32766;

// Why the volume table, or its cut and fill totals, cannot be built, and the first row of the
// interval table that made it so (0 where no row did).
struct VolumeRefusal
{
    enum Reason {
        NoIntervals,  // no accepted Fill Grid yet
        TooManyRows,  // beyond MaxVolumeRows
        NoVolume,     // neither a cut nor a fill volume
        CutNotNumber, // the volume counted is not a number within the volume bounds
        FillNotNumber,
        TotalTooLarge, // the total after the row lies beyond the single range
    };

    Reason reason = NoIntervals;
    int row = 0;

    // "row 1: Cut Volume is not a number", in the words of the checks.
    QString text() const;
    bool operator==(const VolumeRefusal &) const = default;
};
