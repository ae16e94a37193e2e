#include "app/batch.h"

#include "app/commandline.h"
#include "columns/columnchecks.h"
#include "columns/columnsettings.h"
#include "common/savefile.h"
#include "platform/chartcontrol.h"
#include "platform/chartexport.h"
#include "platform/services.h"
#include "platform/tableexport.h"
#include "report/intervalchecks.h"
#include "report/intervals.h"
#include "report/reportreader.h"
#include "report/ui/reportactions.h"
#include "volume/charttable.h"
#include "volume/ui/form_calculate.h"
#include "volume/ui/form_graph.h"
#include "volume/volumetable.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <array>
#include <cstdio>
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

// The volume table's header row, as the volume window heads its table.
const QStringList VolumeHeader{QStringLiteral("Depth"), QStringLiteral("Volume")};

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

// The column ends that start-up would leave from "settings.ini" in the program's folder, or the
// defaults when there is none; nullopt when the file cannot be loaded.
std::optional<CommandLine::Ends> settingsEnds(const QString &folder, Messages &messages)
{
    if (!ColumnSettings::exists(folder))
        return CommandLine::Ends{QByteArray(ColumnSettings::Default1).toInt(),
                                 QByteArray(ColumnSettings::Default2).toInt()};
    const std::optional<ColumnSettings::Contents> contents = ColumnSettings::read(folder);
    const ColumnSettings::StartUpEnds ends =
        contents ? ColumnSettings::startUpEnds(*contents) : ColumnSettings::StartUpEnds{0, 0, true};
    if (ends.loadError) {
        messages.say(QDir::toNativeSeparators(ColumnSettings::path(folder)),
                       QLatin1String(ColumnSettings::LoadErrorMessage));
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

QList<QStringList> volumeTable(const QList<VolumeRow> &volumes)
{
    QList<QStringList> rows;
    rows.reserve(volumes.size() + 1);
    rows.append(VolumeHeader);
    for (const VolumeRow &row : volumes)
        rows.append({row.depth, row.volume});
    return rows;
}

// The chart as the chart window shows it and its export writes it: a PNG image, or an SVG
// drawing when the output's name ends in .svg.
std::optional<QByteArray> chartPicture(const QList<VolumeRow> &volumes, const QString &output, QSize size,
                                       Services &services)
{
    const ChartTable table = chartTableFromGrid(int(volumes.size()) + 1, [&volumes](int row, int col) {
        const VolumeRow &r = volumes[row - 1];
        return col == 0 ? r.depth : r.volume;
    });
    Form_Graph graph(table, services);
    return ChartExport::chartImage(graph.chart(), size, ChartExport::formatOf(output));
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

// What the main window's signs say of a column end that cuts the report's lines.
void addCutWarnings(QStringList &warnings, const QString &text, CommandLine::Ends ends)
{
    const std::array<int, 2> at{ends.colEnd1, ends.colEnd2};
    const std::array<ColumnChecks::Cuts, 2> cuts = ColumnChecks::findCuts(text, at[0], at[1]);
    for (int i : {1, 2}) {
        const QString warning = ColumnChecks::cutWarning(i, at[i - 1], cuts[i - 1]);
        if (!warning.isEmpty())
            warnings.append(warning);
    }
}

// Everything one report gives, before anything is written; with --checks, also the warnings of
// the checks, as far as the report was read and divided.
std::variant<QList<Output>, Refusal> makeOutputs(const CommandLine &line, const QString &report,
                                                 CommandLine::Ends ends, Services &services, QStringList &warnings)
{
    const ReportRead read = readReportFile(report);
    if (!read.ok)
        return Refusal{QLatin1String(ReportActions::OpenErrorMessage), {}};
    if (line.checks)
        addCutWarnings(warnings, read.text, ends);
    auto divided = divideReport(read.text, ends.colEnd1, ends.colEnd2);
    if (const auto *refusal = std::get_if<FillGridRefusal>(&divided))
        return Refusal{refusalMessage(*refusal), {}};
    const Intervals &intervals = std::get<Division>(divided).intervals;
    if (line.checks)
        warnings.append(IntervalChecks(intervals, QLocale()).warnings());

    QList<Output> outputs;
    if (line.intervals)
        outputs.append({CommandLine::outputPath(*line.intervals, report), TableExport::csv(intervalTable(intervals))});
    if (!line.volumes && !line.chart)
        return outputs;

    const std::optional<QList<VolumeRow>> volumes = buildVolumeTable(intervals, QLocale());
    if (!volumes || volumes->isEmpty())
        return Refusal{QLatin1String(Form_Calculate::NoDataMessage), {}};
    if (line.volumes)
        outputs.append({CommandLine::outputPath(*line.volumes, report), TableExport::csv(volumeTable(*volumes))});
    if (line.chart) {
        const QString path = CommandLine::outputPath(*line.chart, report);
        const std::optional<QByteArray> picture = chartPicture(*volumes, path, line.chartSize, services);
        if (!picture)
            return Refusal{SaveError, path};
        outputs.append({path, *picture});
    }
    return outputs;
}

bool writeStandardOutput(const QByteArray &bytes)
{
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return false;
    return out.write(bytes) == bytes.size() && out.flush();
}

// Writes a report's files; false, after the message, at the first that cannot be written.
bool writeOutputs(const QList<Output> &outputs, Messages &messages)
{
    for (const Output &output : outputs) {
        const bool written = output.path == QLatin1String(CommandLine::StandardOutput)
                                 ? writeStandardOutput(output.bytes)
                                 : SaveFile::write(output.path, output.bytes);
        if (!written) {
            messages.say(output.path, SaveError);
            return false;
        }
    }
    return true;
}

} // namespace

int runBatch(const CommandLine &line)
{
    DesktopServices services;
    Messages messages(line.reports.size() > 1 && standardErrorIsTerminal());
    std::optional<CommandLine::Ends> ends = line.ends;
    if (!ends)
        ends = settingsEnds(services.programFolder(), messages);
    if (!ends)
        return 1;

    bool refused = false;
    for (qsizetype k = 0; k < line.reports.size(); ++k) {
        const QString &report = line.reports[k];
        messages.progress(k, line.reports.size(), report);
        QStringList warnings;
        const auto made = makeOutputs(line, report, *ends, services, warnings);
        for (const QString &warning : std::as_const(warnings))
            messages.say(report, warning);
        if (const auto *refusal = std::get_if<Refusal>(&made)) {
            messages.say(refusal->path.isEmpty() ? report : refusal->path, refusal->message);
            refused = true;
            continue;
        }
        if (!writeOutputs(std::get<QList<Output>>(made), messages))
            refused = true;
    }
    return refused ? 1 : 0;
}
