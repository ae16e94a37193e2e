#pragma once

#include "common/exactint.h"
#include "volume/depthtables.h"
#include "volume/figuretext.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <array>
#include <optional>
#include <variant>

class VolumeLedger;

// A plain multiplier of the cut or of the fill volumes, for every depth or per depth range: the
// volume times the factor, never the factor read as a percentage. Depths outside every range
// keep their volume (a factor of 1).
struct VolumeFactor
{
    struct Range
    {
        QString text;                   // as written: "0-10", "10-"; empty for every depth
        std::optional<DepthValue> from; // none: from the first depth
        std::optional<DepthValue> to;   // none: to the last depth
        DepthValue factor;
    };
    QList<Range> ranges; // none: a factor of 1

    // Whether it leaves every volume as it is.
    bool isOne() const;
    // Whether it takes the depths: ranges, with a factor other than 1.
    bool byDepth() const;
};

struct VolumeFactors
{
    VolumeFactor cut;
    VolumeFactor fill;

    bool isOne() const { return cut.isOne() && fill.isOne(); }
};

// "1.25", or ranges with their factors "0-10:1.25,10-:1.10", the depths as the report writes
// them: "A-B" between A and B, "A-" from A on in the report's direction, "-B" down to B. Ranges
// are separated by commas (by semicolons where the locale writes a decimal comma), numbers read
// under `locale`. Or why not: a factor that is not a number, negative or zero is named, as is a
// range that is none.
std::variant<VolumeFactor, QString> readVolumeFactor(const QString &text, const QLocale &locale,
                                                     DecimalMark mark = DecimalMark::Locale);

// The cut and fill totals times their factors, row by row as the ledger sums them, each interval's
// volume times the factor of its depth; an interval that a range's end crosses shared in
// proportion to its depth, as the answers between the depths are. Exact: rounded only where shown.
class FactoredTotals
{
public:
    // Or why there are none: no cut and fill totals, ranges on depths that give no answers, or
    // ranges of one factor that overlap.
    static std::variant<FactoredTotals, QString> build(const VolumeLedger &ledger, const VolumeFactors &factors);

    enum Column { Cut, Fill, Net };
    // "Cut × factor", "Fill × factor", "Net × factors".
    static QStringList header();
    // A row's factored total, as the totals write theirs.
    QString text(Column column, int row) const { return m_text.tenths(m_tenths[column].at(row)); }
    // The same as a CSV field.
    void writeText(TableText::CsvWriter &writer, Column column, int row) const
    {
        m_text.writeTenths(writer, m_tenths[column].at(row));
    }
    int rowCount() const { return int(m_tenths[0].size()); }

    // The factors as every output states them: "cut × 1.10, fill × 1.25 from 0.00 to 10.00,
    // × 1.10 below"; a factor of 1 is left out.
    const QString &factorsText() const { return m_factorsText; }
    // The factored totals down to the last depth: "cut 236.2, fill 159.5, net 76.7".
    QString summary() const;

private:
    explicit FactoredTotals(FigureText text)
        : m_text(std::move(text))
    {
    }

    FigureText m_text;
    std::array<ExactColumn, 3> m_tenths;
    QString m_factorsText;
    int m_wholeRow = 0; // the row that holds the whole of each: the last, or the first from the bottom
};

// The factor's helper of the volume window, which turns a percentage into the multiplier it
// stands for, so that the choice is stated: shrinkage p % is 1 / (1 - p / 100), from loose to
// compacted, to four places; swell p % is 1 + p / 100, exactly.
struct PercentFactor
{
    QString multiplier; // "1.4286", "1.30": what goes into a factor field
    QString statement;  // "shrinkage 30 %: × 1.4286 (loose to compacted: 1 / (1 − 0.30))"
};
enum class PercentKind { Shrinkage, Swell };
// The percentage is read under `locale`; or why it is none: shrinkage from 0 to under 100, swell
// from 0 on.
std::variant<PercentFactor, QString> percentFactor(PercentKind kind, const QString &percent, const QLocale &locale,
                                                   DecimalMark mark = DecimalMark::Locale);
