/*
 * Builds the status texts from counts, names and flags and keeps no state between calls. Optional
 * parts bring their own separator, so a status without them has no dash left at its end. loaded
 * takes its last part from splitLines, whose empty answer means there is nothing to add.
 */
#include "report/statustexts.h"

namespace StatusTexts {

QString loaded(const QString &fileName, const ReportRead &read)
{
    QString kept = QStringLiteral("%1 of %2 items kept").arg(read.itemsKept).arg(read.itemsRead);
    if (read.encoding != TextEncoding::Utf8)
        kept += QStringLiteral(", read as ") + encodingName(read.encoding);
    if (const QString split = splitLines(read.splitLines); !split.isEmpty())
        kept += Separator + split;
    if (read.ok)
        return fileName + QStringLiteral(": ") + kept;
    // With no item read, "0 of 0 items kept" would say nothing, so the failure stands alone. After
    // at least one item the counts show how far the read got, even when none was kept.
    if (read.itemsRead == 0)
        return fileName + QStringLiteral(" could not be read");
    return fileName + QStringLiteral(" could not be read whole: ") + kept;
}

QString splitLines(const LineNumbers &lines)
{
    if (lines.count == 0)
        return {};
    return (lines.count == 1 ? QStringLiteral("1 line was split at a comma and lost its rest: ")
                             : QStringLiteral("%1 lines were split at a comma and lost their rest: ").arg(lines.count))
           + lines.listed();
}

QString mainStatus(const QString &said, bool tableOlder)
{
    if (!tableOlder)
        return said;
    const QLatin1String older(TableOlder);
    // With nothing said yet the note stands alone, without a leading dash.
    return said.isEmpty() ? QString(older) : said + Separator + older;
}

QString filled(const QString &intervals, const QString &warnings)
{
    return warnings.isEmpty() ? intervals : intervals + Separator + warnings;
}

QString volumeStatus(const QString &reportName, int intervals, bool olderThanIntervals)
{
    QString text = intervals == 1 ? QStringLiteral("1 interval") : QStringLiteral("%1 intervals").arg(intervals);
    if (!reportName.isEmpty())
        text = reportName + QStringLiteral(": ") + text;
    if (olderThanIntervals)
        text += Separator + QStringLiteral("older than the interval table: press Calculate");
    return text;
}

QString calculateRefused(const QString &reason)
{
    return QStringLiteral("Calculate refused: ") + reason;
}

} // namespace StatusTexts
