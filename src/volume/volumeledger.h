#pragma once

#include "common/decimals.h"
#include "common/exactint.h"
#include "report/intervalnumbers.h"
#include "report/intervals.h"
#include "volume/volumefraction.h"
#include "volume/volumerefusal.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <variant>

// An answer between the depths: a depth written with the depths' places ("117.30") and the
// volume down to it, to a tenth ("133.4", "0.6").
struct DepthAnswer
{
    QString depth;
    QString volume;

    bool operator==(const DepthAnswer &) const = default;
};

// Why a ledger gives no answers between its depths: the first interval whose depths cannot be
// placed in the report's direction.
struct ProfileRefusal
{
    enum Reason {
        NoDepths,         // no interval at all
        InitialNotNumber, // the Initial Depth is not a number
        EndNotNumber,
        InitialTooLong, // a depth with more places or digits than an answer carries
        EndTooLong,
        EndBehind, // the End Depth lies behind the Initial Depth, against the report's direction
        Overlap,   // the interval starts before the one above it ends
    };

    Reason reason = NoDepths;
    int row = 0; // of the interval table, counted from 1
    bool elevations = false;

    // "row 5: Initial Depth is not a number", "row 4 starts above the end of row 3".
    QString text() const;
    bool operator==(const ProfileRefusal &) const = default;
};

// The one account of a volume table: for every row the exact running sums of the counted volume
// (cut, else fill), of the cut volumes, of the fill volumes and of cut - fill, in one volume unit;
// and each interval's own initial and end depth. Every output of the volumes is a view of it: the
// volume table's "#.0" texts, the totals, the answers between the depths, the chart's series and
// the PDF's table. Built once, in one pass over the intervals; sums are exact at any size
// (ExactInt), rounded only where they are shown.
//
// Row r (from 0) of the volume table is element r + 1 of the interval list: its InitialDepth, and
// the sum of the volumes of the intervals above it.
class VolumeLedger
{
public:
    enum Column { Counted, Cut, Fill, Net };

    // The ledger of an interval list, or why the volume table cannot be built (the refusal that
    // Calculate shows). The totals and the answers have refusals of their own, which leave the
    // volume table standing.
    static std::variant<VolumeLedger, VolumeRefusal> build(const Intervals &intervals,
                                                           std::shared_ptr<const IntervalNumbers> numbers);

    int rowCount() const { return int(m_totals[Counted].size()); }
    int intervalCount() const { return rowCount() - 1; }
    // The volume table's depth text of a row: a view into the report text, as the interval list's
    // fields are.
    QString depthText(int row) const
    {
        if (!m_depths.isEmpty())
            return m_depths[row];
        const DepthSpan span = m_depthSpans[row];
        return span.size == 0 ? QString() : QString::fromRawData(m_text.constData() + span.start, span.size);
    }
    // A running sum down to a row, in units of 10^-volumePlaces(); summed from the bottom, the sum
    // of what lies below the row's depth.
    ExactInt total(Column column, int row) const;
    int volumePlaces() const { return m_numbers->volumePlaces(); }

    // The same account summed from the last depth upward: each row holds what lies below its
    // depth, the last row "0.0". Every output of the ledger shows it so; the answers between the
    // depths too.
    VolumeLedger summedFromBottom() const;
    bool fromBottom() const { return m_fromBottom; }
    // `ledger` as it sums from the first depth down: itself, or its turn held in `turned`.
    static const VolumeLedger &summedFromTop(const VolumeLedger &ledger, std::optional<VolumeLedger> &turned)
    {
        if (!ledger.fromBottom())
            return ledger;
        turned = ledger.summedFromBottom();
        return *turned;
    }
    // The running sum from the first depth down to a row, whichever way the ledger sums.
    ExactInt downTotal(Column column, int row) const;
    // The running sums of Counted, Cut or Fill, row 0 first, as total() gives them; Cut and Fill
    // are empty where there are no totals.
    const ExactColumn &totals(Column column) const { return m_totals[column]; }

    // The volume table's text of a row: "0.0" in row 0 (the last row summed from the bottom), else the
    // "#.0" pattern of the total.
    QString volumeText(int row) const;
    // The volume text of a row (Counted) or a total's text, written at `out` (room for 64) as
    // ASCII bytes, where the locale writes it so ("." or "," and the digits 0 to 9) and it fits
    // 64 bits, without a QString: where it ends, or nullptr else.
    char *plainChars(Column column, int row, char *out) const;
    // The number the volume text of a row shows.
    double volumeNumber(int row) const;

    // The cut, fill and net totals: a refusal where a cut or fill text that Calculate does not
    // count is not a volume (the fill beside a cut); none where all are.
    const std::optional<VolumeRefusal> &totalsRefusal() const { return m_totalsRefusal; }
    // A total as a plain tenth, "0.0" for zero and a leading zero below one ("0.4", "-0.4").
    QString totalText(Column column, int row) const;
    double totalNumber(Column column, int row) const;
    // "cut 214.7, fill 127.6, net 87.1", down to the last depth; empty without totals.
    QString totalsSummary() const;

    // Answers between the depths, in the report's own direction: within an interval the volume
    // grows linearly from its initial to its end depth, and within a gap between intervals it
    // stays. A refusal where the depths cannot be placed.
    const std::optional<ProfileRefusal> &answersRefusal() const { return m_answersRefusal; }
    // The volume down to `depth` (`asked` as the user wrote it); at an interval's end, all of it.
    // Or why there is none.
    std::variant<DepthAnswer, QString> volumeAt(const Decimal &depth, const QString &asked) const;
    // The same at the depth nearest to `depth` that the depths' places write, as the pointer asks.
    std::variant<DepthAnswer, QString> volumeAt(double depth) const;
    // The first depth at which the volume reaches `volume`, or why there is none.
    std::variant<DepthAnswer, QString> depthOf(const Decimal &volume, const QString &asked) const;
    // The places after the point that the depths write.
    int depthPlaces() const { return m_numbers->depthPlaces(); }

    // The volume down to a depth, exactly: numerator / denominator volume units, the denominator
    // positive.
    using ExactVolume = VolumeFraction<ExactInt>;
    // An interval's initial or end depth in units of 10^-(depthPlaces() + morePlaces), turned so
    // that it grows in the report's direction. Where the answers are not refused.
    ExactInt orientedDepth(int interval, IntervalNumbers::Field field, int morePlaces) const
    {
        const ExactInt units = oriented(m_numbers->units(interval, field));
        return morePlaces == 0 ? units : units * ExactInt::powerOfTen(morePlaces);
    }
    // The volume down to `x`, a depth as orientedDepth() gives it with the same places, where the
    // first `whole` intervals end at or above it: all of them, and of the next one the part above
    // `x` where `x` lies inside it, nothing where it lies in the gap before it.
    ExactVolume volumeWithin(int whole, const ExactInt &x, int morePlaces) const;
    // Tenths of an exact volume, half away from zero; of one in units of 10^-places.
    ExactInt tenthsOf(const ExactVolume &volume) const;
    static ExactInt tenthsOf(const ExactVolume &volume, int places);

    // A row's depth as a number, where it reads as one; for the chart.
    std::optional<double> depthNumber(int row) const;
    const IntervalNumbers &numbers() const { return *m_numbers; }

private:
    VolumeLedger() = default;

    // The running sums, in 64 bits where every volume and sum fits them; false where one does not.
    bool sumSmall();
    // The same in ExactInt, or the refusal of a total beyond the single range.
    std::optional<VolumeRefusal> sumExact();
    // Why the totals cannot count a row: a cut or a fill that is not a volume.
    std::optional<VolumeRefusal> uncountedRefusal(int row) const;
    // Whether the totals count the row; where they cannot, they are dropped, with the refusal.
    bool totalsCount(int row);
    // Whether the depths give answers, or why not.
    void findDepths();
    // The depth texts of the list's rows, element 1 on.
    void keepDepths(const Intervals &intervals);

    // The row that holds the literal "0.0": the first, or the last summed from the bottom.
    int startRow() const { return m_fromBottom ? rowCount() - 1 : 0; }
    // Tenths of a total, half away from zero.
    ExactInt tenths(const ExactInt &units) const;
    // The same for a total of the 64-bit kind, where the tenths fit them too.
    std::optional<std::int64_t> smallTenths(std::int64_t units) const;
    QString tenthsText(const ExactInt &tenths, bool plain) const;
    QString noVolumeText(const QString &asked) const;
    QString neverReachedText(const QString &asked) const;
    // A depth's units in the report's direction, so that the answers always look downward.
    ExactInt oriented(const ExactInt &units) const
    {
        return m_numbers->direction() == IntervalNumbers::Direction::Up ? -units : units;
    }

    std::shared_ptr<const IntervalNumbers> m_numbers;
    // The depth texts, as spans of the report text: 8 bytes a row where a QString takes 24, a
    // third of the memory a large table touches. A list whose depths are not all views into a
    // text of at most 2^32 characters keeps them as they are instead. Both are shared by the
    // copies of a ledger, as the one summed from the bottom.
    struct DepthSpan
    {
        quint32 start;
        quint32 size;
    };
    QString m_text; // the report text that the depths view
    QList<DepthSpan> m_depthSpans;
    QList<QString> m_depths;
    ExactColumn m_totals[3]; // Counted, Cut, Fill
    std::optional<VolumeRefusal> m_totalsRefusal;
    std::optional<ProfileRefusal> m_answersRefusal;
    bool m_fromBottom = false;
    TenthsWriter m_writer{QLocale::c()};
    char m_plainPoint =
        '.';              // the locale's decimal separator, where it is one ASCII character with ASCII digits; else 0
    ExactInt m_tenthUnit; // 10^(volumePlaces - 1), where volumePlaces > 0
};
