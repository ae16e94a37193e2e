#include "app/batch.h"

#include "app/commandline.h"
#include "columns/columnchecks.h"
#include "columns/columnsettings.h"
#include "columns/columnsuggestion.h"
#include "common/outputset.h"
#include "common/savefile.h"
#include "common/tabletext.h"
#include "draw/chartimage.h"
#include "draw/depthchart.h"
#include "draw/pdfreport.h"
#include "report/filledgrid.h"
#include "report/intervals.h"
#include "report/reportreader.h"
#include "report/statustexts.h"
#include "volume/depthprofile.h"
#include "volume/volumechart.h"
#include "volume/volumetable.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>

#include <cstdio>
#include <memory>
#include <variant>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

bool standardErrorIsTerminal()
{
#ifdef Q_OS_WIN
    return _isatty(_fileno(stderr));
#else
    return isatty(fileno(stderr));
#endif
}

// The message of a file that cannot be written.
const QLatin1String SaveError(SaveFile::ErrorMessage);

// The program's own words, and after them the system's reason where it gave one.
QString withReason(const QString &message, const QString &reason)
{
    return reason.isEmpty() ? message : message + QStringLiteral(" (") + reason + QLatin1Char(')');
}

// Standard error: one line per message, after the path it concerns; and, on a terminal, a line
// that shows which report is being done, rewritten in place.
class Messages
{
public:
    explicit Messages(bool progress)
        : m_progress(progress)
    {
    }

    ~Messages() { clearProgress(); }

    void progress(qsizetype done, qsizetype count, const QString &report)
    {
        if (!m_progress)
            return;
        write(QStringLiteral("\r%1/%2 %3\x1b[K").arg(done + 1).arg(count).arg(report));
        m_shown = true;
    }

    // A message or a warning about the file at `path`.
    void say(const QString &path, const QString &message)
    {
        clearProgress();
        write(path + QStringLiteral(": ") + message + QLatin1Char('\n'));
    }

private:
    void clearProgress()
    {
        if (m_shown)
            write(QStringLiteral("\r\x1b[K"));
        m_shown = false;
    }

    static void write(const QString &text)
    {
        const QByteArray bytes = text.toLocal8Bit();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        std::fflush(stderr);
    }

    bool m_progress;
    bool m_shown = false;
};

// Why the column ends that start-up leaves from "settings.ini" cannot divide a report; empty when
// they can. A column end that the file did not set stays 0, the window's start value, which no
// one chose: 0 and 0 would refuse every report, and 0 for End Column 1 alone gives empty depths.
QString settingsRefusal(const ColumnSettings::StartUpEnds &ends)
{
    const QString hint = QStringLiteral("give --ends");
    if (!ends.set1 && !ends.set2)
        return QStringLiteral("no column ends in it; ") + hint;
    if (!ends.set1 || !ends.set2)
        return QStringLiteral("no End Column %1 in it; ").arg(ends.set1 ? 2 : 1) + hint;
    // Fill Grid would refuse them for every report alike.
    if (ends.colEnd1 >= ends.colEnd2)
        return refusalMessage(FillGridRefusal::ColumnsOutOfOrder)
               + QStringLiteral(" (it holds %1,%2; %3)").arg(ends.colEnd1).arg(ends.colEnd2).arg(hint);
    return {};
}

// The column ends that start-up would leave from "settings.ini" in the program's folder, or the
// defaults when there is none; nullopt, after the message naming the file, when the file cannot
// be loaded or leaves column ends that cannot divide a report.
std::optional<CommandLine::Ends> settingsEnds(const QString &folder, Messages &messages)
{
    if (!ColumnSettings::exists(folder))
        return CommandLine::Ends{QByteArray(ColumnSettings::Default1).toInt(),
                                 QByteArray(ColumnSettings::Default2).toInt()};
    const std::optional<ColumnSettings::Contents> contents = ColumnSettings::read(folder);
    const ColumnSettings::StartUpEnds ends = contents ? ColumnSettings::startUpEnds(*contents)
                                                      : ColumnSettings::StartUpEnds{0, 0, true};
    const QString refusal = ends.loadError ? QLatin1String(ColumnSettings::LoadErrorMessage) : settingsRefusal(ends);
    if (!refusal.isEmpty()) {
        messages.say(QDir::toNativeSeparators(ColumnSettings::path(folder)), refusal);
        return std::nullopt;
    }
    return CommandLine::Ends{ends.colEnd1, ends.colEnd2};
}

// The interval table as the main window shows it after Fill Grid: its header row, then one row
// per element from the first interval to the closing record.
QList<QStringList> intervalTable(const Intervals &intervals)
{
    QList<QStringList> rows;
    rows.reserve(intervals.size());
    rows.append(intervalTableHeader());
    for (qsizetype k = 1; k < intervals.size(); ++k)
        rows.append(intervalTableRow(intervals[k]));
    return rows;
}

struct Output
{
    QString path;
    QByteArray bytes;
};

// Refused: the message, and the path it is about when that is not the report's.
struct Refusal
{
    QString message;
    QString path;
};

// The report read as the open button reads it; "-" is standard input. A pipe or a FIFO is read
// to its end, as cat reads it.
ReportRead readBatchReport(const QString &report)
{
    if (report != QLatin1String(CommandLine::StandardInput))
        return readReportFile(report, ReportFiles::AnyReadable);
    QFile in;
    if (!in.open(fileno(stdin), QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    return readReport(in);
}

// The "depth,volume" lines of --at, then those of --depth-of, each in the order given; or why
// there are none: a table whose depths give no answers, or a depth or a volume without one.
std::variant<QByteArray, QString> answerLines(const CommandLine &line, const VolumeTable &table)
{
    const DepthProfile::Built built = DepthProfile::of(table, QLocale());
    if (const auto *refusal = std::get_if<ProfileRefusal>(&built))
        return refusal->text();
    const DepthProfile &profile = std::get<DepthProfile>(built);
    const DecimalReader reader(QLocale::c());
    QList<QStringList> rows;
    for (const QString &depth : line.atDepths) {
        Decimal number;
        reader.read(depth, number);
        const std::optional<DepthAnswer> answer = profile.volumeAt(number);
        if (!answer)
            return profile.noVolumeText(depth);
        rows.append({answer->depth, answer->volume});
    }
    for (const QString &volume : line.depthOfVolumes) {
        Decimal number;
        reader.read(volume, number);
        const std::optional<DepthAnswer> answer = profile.depthOf(number);
        if (!answer)
            return profile.neverReachedText(volume);
        rows.append({answer->depth, answer->volume});
    }
    return TableText::csv(rows);
}

// Everything one report gives, before anything is written; with --checks, also the warnings of
// the checks, as far as the report was read and divided.
std::variant<QList<Output>, Refusal> makeOutputs(const CommandLine &line, const QString &report,
                                                 std::optional<CommandLine::Ends> given, QStringList &warnings)
{
    ReportRead read = readBatchReport(report);
    if (!read.ok)
        return Refusal{withReason(QLatin1String(OpenErrorMessage), read.reason), {}};
    // The window shows such a report as an empty text. Here it would give files without an
    // interval and success, where the file was most likely given by mistake.
    if (read.itemsKept == 0)
        return Refusal{QStringLiteral("no line holds a \">\""), {}};
    // --ends auto: each report's own suggestion, or the reason there is none.
    ColumnSuggestion::Result suggestion;
    if (!given) {
        suggestion = ColumnSuggestion::suggest(read.text);
        if (!suggestion.found())
            return Refusal{ColumnSuggestion::statusText(suggestion), {}};
    }
    const CommandLine::Ends ends = given.value_or(CommandLine::Ends{suggestion.end1, suggestion.end2});
    // Standard input is no report file.
    const QString reportPath = report != QLatin1String(CommandLine::StandardInput) ? report : QString();
    const bool checked = line.checks || line.pdf;
    auto result = fillGrid(read.text, reportPath, ends.colEnd1, ends.colEnd2, QLocale(),
                           checked ? FillGridChecks::Run : FillGridChecks::Skip);
    if (line.checks) {
        // As far as the report was divided: the column ends' warnings stand without a division.
        IntervalSource source;
        if (const auto *filled = std::get_if<FilledGrid>(&result))
            source = filled->source;
        else
            source.origin = IntervalOrigin{reportPath, read.text, ends.colEnd1, ends.colEnd2, {}};
        warnings = source.warnings();
        // Given ends that cut lines: after the column ends' warnings, the ends that the report's
        // own lines suggest, as the sign does.
        const std::array<ColumnChecks::Cuts, 2> cuts = ColumnChecks::findCuts(read.text, ends.colEnd1, ends.colEnd2);
        if (given && (cuts[0].count > 0 || cuts[1].count > 0)) {
            suggestion = ColumnSuggestion::suggest(read.text);
            const qsizetype after = (cuts[0].count > 0) + (cuts[1].count > 0)
                                    + (ColumnChecks::findTabs(read.text).count > 0);
            if (suggestion.found() && (suggestion.end1 != ends.colEnd1 || suggestion.end2 != ends.colEnd2))
                warnings.insert(
                    after, QStringLiteral("--ends %1,%2 divides every line").arg(suggestion.end1).arg(suggestion.end2));
        }
        // What loading lost, as the window's status line says it.
        if (const QString split = StatusTexts::splitLines(read.splitLines); !split.isEmpty())
            warnings.prepend(split);
    }
    if (const auto *refusal = std::get_if<FillGridRefusal>(&result))
        return Refusal{refusalMessage(*refusal), {}};
    FilledGrid &filled = std::get<FilledGrid>(result);
    // Of what is made from here on, only the PDF report reads the text again (its warnings): for
    // the other outputs a large report's text goes now instead of being held to the end.
    read.text = QString();
    if (!line.pdf)
        filled.source.origin.text = QString();

    QList<Output> outputs;
    if (line.intervals)
        outputs.append(
            {CommandLine::outputPath(*line.intervals, report), TableText::csv(intervalTable(filled.intervals))});
    const bool answers = !line.atDepths.isEmpty() || !line.depthOfVolumes.isEmpty();
    if (!line.volumes && !line.totals && !answers && !line.chart && !line.pdf)
        return outputs;

    const bool extras = line.totals || answers || line.pdf;
    const auto volumes = calculateVolumes(filled, QLocale(), extras ? VolumeExtras::Build : VolumeExtras::Skip);
    if (!std::holds_alternative<std::shared_ptr<const VolumeTable>>(volumes))
        return Refusal{QLatin1String(NoDataMessage), {}};
    // What is made from here on needs the volume table alone, which shares the depth texts: the
    // rest of the list goes now, so that a large report does not hold it twice over.
    filled.intervals = Intervals();
    const auto table = std::get<std::shared_ptr<const VolumeTable>>(volumes);
    if (line.volumes)
        outputs.append({CommandLine::outputPath(*line.volumes, report), volumeTableCsv(table->rows)});
    if (line.totals) {
        if (const auto *refusal = std::get_if<VolumeRefusal>(&table->totals))
            return Refusal{refusal->text(), {}};
        outputs.append({CommandLine::outputPath(*line.totals, report),
                        TableText::csv(cutFillCells(table->rows, std::get<VolumeTotals>(table->totals)))});
    }
    if (answers) {
        const std::variant<QByteArray, QString> lines = answerLines(line, *table);
        if (const auto *refusal = std::get_if<QString>(&lines))
            return Refusal{*refusal, {}};
        outputs.append({QLatin1String(CommandLine::StandardOutput), std::get<QByteArray>(lines)});
    }
    if (!line.chart && !line.pdf)
        return outputs;

    // The chart as the chart window shows it, its export writes it and the PDF report draws it.
    DepthChart chart;
    chart.setContent(volumeChart(table->rows, QLocale()), QLocale());
    if (line.chart) {
        const QString path = CommandLine::outputPath(*line.chart, report);
        const std::optional<QByteArray> picture = ChartExport::chartImage(&chart, line.chartSize,
                                                                          ChartExport::formatOf(path));
        if (!picture)
            return Refusal{SaveError, path};
        outputs.append({path, *picture});
    }
    if (line.pdf) {
        const QString path = CommandLine::outputPath(*line.pdf, report);
        const std::optional<QByteArray> pdf = pdfReport(pdfReportOf(*table, QDate::currentDate()), &chart,
                                                        pageSizeFor(QLocale()));
        if (!pdf)
            return Refusal{SaveError, path};
        outputs.append({path, *pdf});
    }
    return outputs;
}

// Writes a report's files together, so that one that fails leaves the others as they were; false,
// after the message, when one cannot be written.
bool writeOutputs(const QList<Output> &outputs, Messages &messages)
{
    OutputSet set;
    for (const Output &output : outputs) {
        if (output.path == QLatin1String(CommandLine::StandardOutput))
            set.addDescriptor(fileno(stdout), output.path, output.bytes);
        else
            set.add(output.path, output.bytes);
    }
    const std::optional<OutputSet::Failure> failed = set.write();
    if (failed)
        messages.say(failed->name, withReason(SaveError, failed->reason));
    return !failed;
}

} // namespace

int runBatch(const CommandLine &line)
{
    Messages messages(line.reports.size() > 1 && standardErrorIsTerminal());
    std::optional<CommandLine::Ends> ends = line.ends;
    if (!ends && !line.autoEnds) {
        ends = settingsEnds(QCoreApplication::applicationDirPath(), messages);
        if (!ends)
            return 1;
    }

    bool refused = false;
    for (qsizetype k = 0; k < line.reports.size(); ++k) {
        const QString &report = line.reports[k];
        const QString label = CommandLine::reportLabel(report);
        messages.progress(k, line.reports.size(), label);
        QStringList warnings;
        const auto made = makeOutputs(line, report, ends, warnings);
        for (const QString &warning : std::as_const(warnings))
            messages.say(label, warning);
        if (const auto *refusal = std::get_if<Refusal>(&made)) {
            messages.say(refusal->path.isEmpty() ? label : refusal->path, refusal->message);
            refused = true;
            continue;
        }
        if (!writeOutputs(std::get<QList<Output>>(made), messages))
            refused = true;
    }
    return refused ? 1 : 0;
}
