#pragma once

#include "common/decimals.h"
#include "common/exactint.h"
#include "volume/figuretext.h"

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <variant>

class VolumeLedger;

// A depth as typed, exactly: units of 10^-places.
struct DepthValue
{
    ExactInt units;
    int places = 0;

    bool operator==(const DepthValue &) const = default;
};

// A depth read by `reader`, with at most the places and digits an answer carries; nullopt for a
// text that is not one. With `step`, a step: a depth above zero.
std::optional<DepthValue> readDepthValue(QStringView text, const DecimalReader &reader, bool step = false);

// Tables at depths asked for hold at most this many rows, so that a tiny step over a deep report
// is refused instead of filling the memory.
inline constexpr int MaxDepthTableRows = 100000;

// How bands are asked for: between their edges, in the report's direction whichever order they
// are given in, or a step from the first depth, the last band ending at the last depth.
struct BandLayout
{
    QList<DepthValue> edges;
    std::optional<DepthValue> step;
};

// What the volume window's "Volumes by band..." takes: one number is a step, several are edges,
// separated by commas (by semicolons or blanks where the locale writes a decimal comma), read
// under `locale`. Or why not.
std::variant<BandLayout, QString> readBandLayout(const QString &typed, const QLocale &locale,
                                                 DecimalMark mark = DecimalMark::Locale);

// The cut, fill, net and counted volume of each band between two depths, each the exact
// difference of the running sums at its edges, so that the bands add up exactly: an interval
// that an edge crosses is shared in proportion to its depth, as the answers between the depths
// are. Beyond the ends nothing more is added; an interval of no thickness at an edge goes to the
// band above it, at the first depth to the first band. Only the figures shown are rounded.
class BandTable
{
public:
    // The bands of a ledger, or why there are none: depths that give no answers, no cut and fill
    // totals, or more bands than MaxDepthTableRows.
    static std::variant<BandTable, QString> build(const VolumeLedger &ledger, const BandLayout &layout);

    enum Column { From, To, Cut, Fill, Net, Volume };
    static constexpr int ColumnCount = 6;
    // "Band from", "Band to", "Cut", "Fill", "Net", "Volume".
    static QStringList header();

    int bandCount() const { return int(m_tenths[0].size()); }
    QString cell(int band, int column) const;
    // The header and then each band, as the band window and the PDF report show them.
    QList<QStringList> cells() const;
    // --bands and the band window's "Save as CSV...".
    QByteArray csv() const;

private:
    explicit BandTable(FigureText text)
        : m_text(std::move(text))
    {
    }

    FigureText m_text;
    ExactColumn m_edges;                 // in the depths' units at m_text's places, band k from k to k + 1
    std::array<ExactColumn, 4> m_tenths; // Cut, Fill, Net, Volume
};

// --stage-storage: "Depth,Storage" and then a pair for every step from the last depth up to the
// first: the depth, and the counted volume that lies below it, exact at the report's boundaries
// and linear between them; the last row at the first depth. Or why there is none.
std::variant<QByteArray, QString> stageStorageCsv(const VolumeLedger &ledger, const DepthValue &step);
