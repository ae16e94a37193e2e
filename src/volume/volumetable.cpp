/*
 * Builds the cumulative volume table in two passes over the intervals: the first reads and checks
 * the volumes and shows each to the scale, the second adds them up and writes each running total.
 * The sum is made from the finished scale, so the passes cannot be merged. calculateVolumes joins
 * the rows with the totals of buildVolumeTotals, and the cell and CSV functions only lay out texts
 * already made.
 */
#include "volume/volumetable.h"

#include "common/decimals.h"
#include "common/tabletext.h"
#include "volume/exactsum.h"

#include <vector>

BuiltVolumes buildVolumeTable(const Intervals &intervals, const QLocale &locale, CountedVolumes *counted)
{
    // Element 1 gives the first depth; without it there is nothing to start from.
    if (intervals.size() < 2)
        return VolumeRefusal{VolumeRefusal::NoIntervals, 0};
    // Element 0 is not read. Three elements give upper = 2: two rows and one volume.
    const qsizetype upper = intervals.size() - 1;
    if (upper > MaxVolumeRows)
        return VolumeRefusal{VolumeRefusal::TooManyRows, 0};
    // The volume between elements i - 1 and i stands in element i - 1. A cut that is not empty
    // wins even when it is no number.
    const auto volumeText = [&](qsizetype i) -> const QString & {
        const IntervalRecord &above = intervals[i - 1];
        return !above.CutVolume.isEmpty() ? above.CutVolume : above.FillVolume;
    };

    // Every volume is read first: the table's smallest decimal unit decides how it is summed.
    const DecimalReader reader(locale);
    std::vector<SumTerm> terms;
    terms.reserve(size_t(upper - 1));
    SumScale scale;
    for (qsizetype i = 2; i <= upper; ++i) {
        Decimal volume;
        if (!reader.read(volumeText(i), volume) || !isVolume(volume)) {
            const IntervalRecord &above = intervals[i - 1];
            const auto reason = !above.CutVolume.isEmpty()    ? VolumeRefusal::CutNotNumber
                                : !above.FillVolume.isEmpty() ? VolumeRefusal::FillNotNumber
                                                              : VolumeRefusal::NoVolume;
            // The row named is the one whose text was read: a bad volume in element 1 is met at i
            // = 2 and reported as row 1.
            return VolumeRefusal{reason, int(i - 1)};
        }
        terms.push_back(scale.note(volume));
    }

    const TenthsWriter writer(locale);
    QList<VolumeRow> rows;
    rows.reserve(upper);
    // Nothing lies above the first depth. Its "0.0" is written out here, as the writer gives a
    // later total of zero as ".0".
    rows.append({intervals[1].InitialDepth, QStringLiteral("0.0"), 0.0});
    ExactSum total(scale);
    // Only one of the two lists is filled; its entry k is the volume between rows k and k + 1.
    if (counted) {
        counted->scale = scale;
        if (total.isWide())
            counted->terms = terms;
        else
            counted->values.reserve(size_t(upper - 1));
    }
    for (qsizetype i = 2; i <= upper; ++i) {
        if (total.isWide()) {
            total.add(terms[size_t(i - 2)]);
        } else {
            // Every text was read above; here it is read again rather than kept, the rare table
            // it is.
            Decimal volume;
            reader.read(volumeText(i), volume);
            total.add(volume);
            if (counted)
                counted->values.push_back(nearestDouble(volume).value_or(0));
        }
        // Tested after each volume, so a running total that leaves the range refuses the table
        // even if later volumes would bring it back.
        const ShownTotal shown = total.shown();
        if (shown.beyondSingleRange)
            return VolumeRefusal{VolumeRefusal::TotalTooLarge, int(i - 1)};
        rows.append({intervals[i].InitialDepth, writer.text(shown.negative, shown.wholeText(), shown.tenth),
                     shownValue(shown)});
    }
    return rows;
}

std::variant<std::shared_ptr<const VolumeTable>, VolumeRefusal>
calculateVolumes(const FilledGrid &filled, const QLocale &locale, VolumeExtras extras)
{
    const bool built = extras == VolumeExtras::Build;
    CountedVolumes counted;
    BuiltVolumes rows = buildVolumeTable(filled.intervals, locale, built ? &counted : nullptr);
    if (!rows)
        return rows.refusal;
    // Refused totals do not refuse the table: the refusal travels inside `totals`, so a bad fill
    // beside a good cut still gives rows. When skipped, the totals have no rows.
    BuiltTotals totals = built ? buildVolumeTotals(filled.intervals, locale) : BuiltTotals{};
    return std::make_shared<const VolumeTable>(
        VolumeTable{filled.source, std::move(*rows), std::move(totals), std::move(counted)});
}

QStringList volumeTableHeader()
{
    return {QStringLiteral("Depth"), QStringLiteral("Volume")};
}

QList<QStringList> volumeTableCells(const QList<VolumeRow> &rows)
{
    QList<QStringList> cells;
    cells.reserve(rows.size() + 1);
    cells.append(volumeTableHeader());
    for (const VolumeRow &row : rows)
        cells.append({row.depth, row.volume});
    return cells;
}

QByteArray volumeTableCsv(const QList<VolumeRow> &rows)
{
    TableText::CsvWriter writer((rows.size() + 1) * 16);
    for (const QString &header : volumeTableHeader())
        writer.field(header);
    writer.endRecord();
    for (const VolumeRow &row : rows) {
        writer.field(row.depth);
        writer.field(row.volume);
        writer.endRecord();
    }
    return writer.bytes();
}
