#pragma once

#include "common/decimals.h"
#include "volume/exactsum.h"
#include "volume/volumetable.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

// One answer between the depths: a depth written with the depths' places ("117.30") and the
// volume down to it, to a tenth as the volume table shows its totals ("133.4").
struct DepthAnswer
{
    QString depth;
    QString volume;

    bool operator==(const DepthAnswer &) const = default;
};

// Why a volume table gives no answers between its depths: the first row whose depth is not a
// number, or lies above the depth of the row before it.
struct ProfileRefusal
{
    enum Reason { DepthNotNumber, DepthDecreasing };

    Reason reason = DepthNotNumber;
    int row = 0; // of the volume table, counted from 1 as the interval table counts them

    // "row 5: Depth is not a number"
    QString text() const;
    bool operator==(const ProfileRefusal &) const = default;
};

// The volume table as a line of volume against depth: within an interval the volume grows
// linearly with depth, so the volume at depth d is the total at the depth above plus
// (d - initial) / (end - initial) of the interval's counted volume. Outside the first and the last
// depth there is no answer. Prepared once per table; each answer is a binary search and a few
// exact operations on whole numbers (with long double only for the rare table whose depths or
// volumes need more than 128 bits).
class DepthProfile
{
public:
    using Built = std::variant<DepthProfile, ProfileRefusal>;
    static Built of(const VolumeTable &table, const QLocale &locale);

    // The volume down to `depth`; at a depth of the table, the total that its last row there shows.
    std::optional<DepthAnswer> volumeAt(const Decimal &depth) const;
    // The same at the depth nearest to `depth` that the depths' places write, as the pointer asks.
    std::optional<DepthAnswer> volumeAt(double depth) const;
    // The first depth at which the total reaches `volume`.
    std::optional<DepthAnswer> depthOf(const Decimal &volume) const;

    // Why there is no answer: "no volume at 99: the depths run from 100.00 to 132.00", "the volume
    // never reaches 500 between the depths 100.00 and 132.00".
    QString noVolumeText(const QString &asked) const;
    QString neverReachedText(const QString &asked) const;

    // The places after the point that the depths write.
    int places() const { return m_places; }
    double firstDepth() const;
    double lastDepth() const;

private:
    DepthProfile();
    QString firstDepthText() const;
    QString lastDepthText() const;

    QString depthText(bool negative, const char *digits, int count, int places) const;
    QString volumeText(bool negative, const char *digits, int count) const;
    std::optional<DepthAnswer> volumeAtApproximately(long double depth, int places) const;
    std::optional<DepthAnswer> depthOfApproximately(long double volume) const;

    QList<VolumeRow> m_rows;
    int m_places = 0;       // depths are counted in units of 10^-m_places
    int m_volumePlaces = 0; // totals in units of 10^-m_volumePlaces
    QString m_point;
    TenthsWriter m_writer;
    bool m_exact = false;
#if defined(__SIZEOF_INT128__)
    std::vector<qint64> m_depths;
    std::vector<WideTotal> m_totals;
#endif
    std::vector<long double> m_depthValues;
    std::vector<long double> m_totalValues;
};

// The volume window's answer to a typed depth or volume, for its status line: "at 117.30:
// 133.4", "200.0 reached at 122.03", or why there is none. Typed numbers read as the checks read
// depths.
QString typedAnswer(const DepthProfile::Built &profile, bool atDepth, const QString &typed, const QLocale &locale);
