/*
 * Puts together the status lines from counts, names and flags passed in, keeping nothing between
 * calls. Longer lines grow part by part, with Separator placed only before a part that has text.
 * The volume and chart lines share builtFrom() for the report name and the interval count, so both
 * word them alike.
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
    // The name is joined with +, not through arg(), so a "%1" in it stays as written. A successful
    // read without items ends here too, as "0 of 0 items kept".
    if (read.ok)
        return fileName + QStringLiteral(": ") + kept;
    // A failure before the first item has no counts to show, so the encoding and split parts go
    // with them.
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
    // QLatin1String takes each byte as one character, so TableOlder has to stay within Latin-1.
    const QLatin1String older(TableOlder);
    return said.isEmpty() ? QString(older) : said + Separator + older;
}

QString filled(const QString &intervals, const QString &warnings)
{
    return warnings.isEmpty() ? intervals : intervals + Separator + warnings;
}

namespace {

// "cut-fill.txt: 22 intervals", or the intervals alone for a text that came from no file.
QString builtFrom(const QString &reportName, int intervals)
{
    // Zero takes the plural too: "0 intervals".
    const QString counted = intervals == 1 ? QStringLiteral("1 interval")
                                           : QStringLiteral("%1 intervals").arg(intervals);
    return reportName.isEmpty() ? counted : reportName + QStringLiteral(": ") + counted;
}

} // namespace

QString volumeStatus(const QString &reportName, int intervals, bool olderThanIntervals)
{
    QString text = builtFrom(reportName, intervals);
    if (olderThanIntervals)
        text += Separator + QStringLiteral("older than the interval table: press Calculate");
    return text;
}

QString chartStatus(const QString &reportName, int intervals, bool olderThanVolumes)
{
    // Without a name builtFrom() gives the count alone, hence two lead-ins: "Volume table: 22
    // intervals" or "Volume table of cut-fill.txt: 22 intervals".
    const QString drawn = (reportName.isEmpty() ? QStringLiteral("Volume table: ") : QStringLiteral("Volume table of "))
                          + builtFrom(reportName, intervals);
    // The note first, where the chart window's narrow line shows it.
    return olderThanVolumes ? QLatin1String(ChartOlder) + Separator + drawn : drawn;
}

QString columnEndsSaved(int colEnd1, int colEnd2)
{
    return QStringLiteral("Column ends %1 and %2 saved").arg(colEnd1).arg(colEnd2);
}

QString textSaved(const QString &fileName)
{
    return QStringLiteral("Text saved as ") + fileName;
}

QString calculateRefused(const QString &reason)
{
    return QStringLiteral("Calculate refused: ") + reason;
}

} // namespace StatusTexts
