#include "app/batch.h"

#include "app/commandline.h"
#include "columns/columnchecks.h"
#include "columns/columnsettings.h"
#include "columns/columnsuggestion.h"
#include "columns/endwarnings.h"
#include "common/outputset.h"
#include "common/savefile.h"
#include "common/tabletext.h"
#include "platform/chartexport.h"
#include "platform/depthchart.h"
#include "platform/services.h"
#include "report/filledgrid.h"
#include "report/intervals.h"
#include "report/reportreader.h"
#include "report/statustexts.h"
#include "volume/depthtables.h"
#include "volume/printedtotalchecks.h"
#include "volume/ui/pdfreport.h"
#include "volume/volumefactors.h"
#include "volume/volumeoutputs.h"
#include "volume/volumetable.h"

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
// that shows which report is being done, rewritten in place. A message that cannot be written
// (standard error full or closed) fails the run, as what was asked for did not reach anyone.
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
        if (!write(path + QStringLiteral(": ") + message + QLatin1Char('\n')))
            m_lost = true;
    }

    // Whether a message could not be written.
    bool lost() const { return m_lost; }

private:
    void clearProgress()
    {
        if (m_shown)
            write(QStringLiteral("\r\x1b[K"));
        m_shown = false;
    }

    static bool write(const QString &text)
    {
        const QByteArray bytes = text.toLocal8Bit();
        const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr) == size_t(bytes.size());
        return std::fflush(stderr) == 0 && written;
    }

    bool m_progress;
    bool m_shown = false;
    bool m_lost = false;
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
    const ColumnSettings::StartUpEnds ends = ColumnSettings::startUp(folder).ends;
    const QString refusal = ends.loadError ? QLatin1String(ColumnSettings::LoadErrorMessage) : settingsRefusal(ends);
    if (!refusal.isEmpty()) {
        messages.say(QDir::toNativeSeparators(ColumnSettings::path(folder)), refusal);
        return std::nullopt;
    }
    return CommandLine::Ends{ends.colEnd1, ends.colEnd2};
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
// to its end, as cat reads it, or until it holds more lines than Fill Grid divides.
ReportRead readBatchReport(const QString &report)
{
    if (report != QLatin1String(CommandLine::StandardInput))
        return readReportFile(report, ReportFiles::AnyReadable, MaxProcessedLines);
    QFile in;
    if (!in.open(fileno(stdin), QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    return readReport(in, MaxProcessedLines);
}

// Why a report that was not read whole is refused: past the lines that Fill Grid divides, what
// Fill Grid says of it, which tests the column ends first; else the open button's message and
// the reason.
QString readRefusal(const ReportRead &read, std::optional<CommandLine::Ends> given)
{
    if (!read.tooManyKept)
        return withReason(QLatin1String(OpenErrorMessage), read.reason);
    if (given && given->colEnd1 >= given->colEnd2)
        return refusalMessage(FillGridRefusal::ColumnsOutOfOrder);
    return refusalMessage(FillGridRefusal::TooManyLines);
}

// The outputs a command line asks for, in the order they are made.
enum class Made { Intervals, Volumes, Totals, Bands, StageStorage, Answers, Chart, Pdf };

QList<std::pair<Made, QString>> askedOutputs(const CommandLine &line)
{
    QList<std::pair<Made, QString>> asked;
    for (const auto &[made, name] :
         {std::pair{Made::Intervals, &line.intervals}, std::pair{Made::Volumes, &line.volumes},
          std::pair{Made::Totals, &line.totals}, std::pair{Made::Bands, &line.bands},
          std::pair{Made::StageStorage, &line.stageStorage}}) {
        if (*name)
            asked.append({made, **name});
    }
    if (!line.atDepths.isEmpty() || !line.depthOfVolumes.isEmpty())
        asked.append({Made::Answers, QLatin1String(CommandLine::StandardOutput)});
    for (const auto &[made, name] : {std::pair{Made::Chart, &line.chart}, std::pair{Made::Pdf, &line.pdf}}) {
        if (*name)
            asked.append({made, **name});
    }
    return asked;
}

// The warnings of the checks, in the words of --checks: what loading lost, what the column ends
// cut with the ends the report's own lines suggest, then the problems of the intervals.
QStringList checkWarnings(const ReportRead &read, const FilledGrid *filled, const IntervalOrigin &origin, bool given)
{
    QStringList warnings;
    if (const QString split = StatusTexts::splitLines(read.splitLines); !split.isEmpty())
        warnings.append(split);
    EndWarnings ends({origin.colEnd1, origin.colEnd2}, origin.cuts, origin.tabs);
    // Given ends that cut lines: the ends that the report's own lines suggest, as the sign does.
    if (given && ends.cutsLines())
        ends.offer(ColumnSuggestion::suggest(read.text));
    warnings += ends.checkLines();
    if (filled)
        warnings += filled->source.checks.warnings();
    return warnings;
}

// What --checks says of the report's own printed totals: everything; without --checks only those
// that differ, which count among the warnings.
QStringList printedTotalWarnings(const VolumeLedger &ledger, const PrintedTotalLines &lines, bool checks)
{
    QStringList said;
    for (const PrintedTotalCheck &check : checkPrintedTotals(ledger, lines)) {
        if (checks || !check.agrees)
            said.append(check.text);
    }
    return said;
}

// "3 warnings, the first: row 4 has both volumes (fill not counted); --checks lists them".
QString warningsLine(const QStringList &warnings)
{
    const QString counted = warnings.size() == 1 ? QStringLiteral("1 warning: %1").arg(warnings.constFirst())
                                                 : QStringLiteral("%1 warnings, the first: %2")
                                                       .arg(warnings.size())
                                                       .arg(warnings.constFirst());
    return counted + QStringLiteral("; --checks lists them");
}

// Everything one report gives, before anything is written, and the warnings of its checks, as far
// as the report was read and divided.
std::variant<QList<Output>, Refusal> makeOutputs(const CommandLine &line, const QString &report,
                                                 std::optional<CommandLine::Ends> given, QStringList &warnings)
{
    ReportRead read = readBatchReport(report);
    if (!read.ok)
        return Refusal{readRefusal(read, given), {}};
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
    auto result = fillGrid(read.text, reportPath, ends.colEnd1, ends.colEnd2, QLocale());
    FilledGrid *filled = std::get_if<FilledGrid>(&result);
    // As far as the report was divided: the column ends' warnings stand without a division.
    IntervalOrigin refusedOrigin;
    if (!filled) {
        refusedOrigin.colEnd1 = ends.colEnd1;
        refusedOrigin.colEnd2 = ends.colEnd2;
        refusedOrigin.cuts = ColumnChecks::findCuts(read.text, ends.colEnd1, ends.colEnd2);
        refusedOrigin.tabs = ColumnChecks::findTabs(read.text);
    }
    warnings = checkWarnings(read, filled, filled ? filled->source.origin : refusedOrigin, given.has_value());
    if (!filled)
        return Refusal{refusalMessage(std::get<FillGridRefusal>(result)), {}};
    filled->source.origin.printedTotals = read.printedTotals;
    // Nothing made from here on reads the text again: a large report's text goes now instead of
    // being held to the end.
    read.text = QString();
    filled->source.origin.text = QString();

    // Calculate, once, for the first output that needs it; summed from the bottom where asked.
    // The report's own printed totals are told once it is there.
    std::optional<std::variant<std::shared_ptr<const VolumeTable>, VolumeRefusal>> volumes;
    const auto table = [&]() -> std::variant<std::shared_ptr<const VolumeTable>, Refusal> {
        if (!volumes) {
            volumes = calculateVolumes(*filled);
            // What is made from here on needs the ledger alone, which shares the depth texts.
            filled->intervals = Intervals();
            if (const auto *built = std::get_if<std::shared_ptr<const VolumeTable>>(&*volumes)) {
                warnings += printedTotalWarnings((*built)->ledger, (*built)->source.origin.printedTotals, line.checks);
                if (line.fromBottom)
                    volumes = std::make_shared<const VolumeTable>(
                        VolumeTable{(*built)->source, (*built)->ledger.summedFromBottom()});
            }
        }
        if (const auto *refusal = std::get_if<VolumeRefusal>(&*volumes))
            return Refusal{withReason(QLatin1String(NoDataMessage), refusal->text()), {}};
        return std::get<std::shared_ptr<const VolumeTable>>(*volumes);
    };
    // The factored totals, once, for --totals and --pdf; the bands, once, for --bands and --pdf.
    std::optional<std::variant<FactoredTotals, QString>> factored;
    const auto factoredOf = [&](const VolumeLedger &ledger) -> const std::variant<FactoredTotals, QString> & {
        if (!factored)
            factored = FactoredTotals::build(ledger, line.factors);
        return *factored;
    };
    std::optional<std::variant<BandTable, QString>> bands;
    const auto bandsOf = [&](const VolumeLedger &ledger) -> const std::variant<BandTable, QString> & {
        if (!bands)
            bands = BandTable::build(ledger, *line.bandSpec);
        return *bands;
    };
    const bool factors = !line.factors.isOne();
    std::optional<DepthChart> chart;
    QList<Output> outputs;
    for (const auto &[made, name] : askedOutputs(line)) {
        const QString path = made == Made::Answers ? name : CommandLine::outputPath(name, report);
        if (made == Made::Intervals) {
            outputs.append({path, intervalsCsv(filled->intervals)});
            continue;
        }
        const auto calculated = table();
        if (const auto *refusal = std::get_if<Refusal>(&calculated))
            return *refusal;
        const VolumeTable &volumeTable = *std::get<std::shared_ptr<const VolumeTable>>(calculated);
        const VolumeLedger &ledger = volumeTable.ledger;
        switch (made) {
        case Made::Intervals:
            break;
        case Made::Volumes:
            outputs.append({path, volumesCsv(ledger)});
            break;
        case Made::Totals: {
            const FactoredTotals *factoredTotals = nullptr;
            if (factors) {
                const auto &built = factoredOf(ledger);
                if (const auto *refusal = std::get_if<QString>(&built))
                    return Refusal{*refusal, {}};
                factoredTotals = &std::get<FactoredTotals>(built);
            }
            const auto csv = totalsCsv(ledger, factoredTotals);
            if (const auto *refusal = std::get_if<VolumeRefusal>(&csv))
                return Refusal{refusal->text(), {}};
            outputs.append({path, std::get<QByteArray>(csv)});
            break;
        }
        case Made::Bands: {
            const auto &built = bandsOf(ledger);
            if (const auto *refusal = std::get_if<QString>(&built))
                return Refusal{*refusal, {}};
            outputs.append({path, std::get<BandTable>(built).csv()});
            break;
        }
        case Made::StageStorage: {
            const auto csv = stageStorageCsv(ledger, *line.stageStep);
            if (const auto *refusal = std::get_if<QString>(&csv))
                return Refusal{*refusal, {}};
            outputs.append({path, std::get<QByteArray>(csv)});
            break;
        }
        case Made::Answers: {
            const auto lines = answersCsv(ledger, line.atDepths, line.depthOfVolumes, DecimalReader(QLocale::c()));
            if (const auto *refusal = std::get_if<QString>(&lines))
                return Refusal{*refusal, {}};
            outputs.append({path, std::get<QByteArray>(lines)});
            break;
        }
        case Made::Chart:
        case Made::Pdf: {
            // The chart as the chart window shows it, its export writes it and the PDF report draws
            // it.
            if (!chart) {
                chart.emplace();
                chart->setContent(chartContent(&ledger), QLocale());
            }
            // The PDF report also states the factors and shows the bands, where they were asked for.
            PdfAnswers answers;
            if (made == Made::Pdf && factors) {
                const auto &built = factoredOf(ledger);
                if (const auto *refusal = std::get_if<QString>(&built))
                    return Refusal{*refusal, {}};
                answers.factored = &std::get<FactoredTotals>(built);
            }
            if (made == Made::Pdf && line.bandSpec) {
                const auto &built = bandsOf(ledger);
                if (const auto *refusal = std::get_if<QString>(&built))
                    return Refusal{*refusal, {}};
                answers.bands = &std::get<BandTable>(built);
            }
            const std::optional<QByteArray> bytes = made == Made::Chart
                                                        ? ChartExport::chartImage(&*chart, line.chartSize,
                                                                                  ChartExport::formatOf(path))
                                                        : pdfReport(
                                                            pdfReportOf(volumeTable, QDate::currentDate(), answers),
                                                            &*chart, pageSizeFor(QLocale()));
            if (!bytes)
                return Refusal{SaveError, path};
            outputs.append({path, *bytes});
            break;
        }
        }
    }
    // The report's own printed totals are told also where no output needed the volumes; a
    // Calculate that refuses them then leaves the report done.
    if (!volumes && !filled->source.origin.printedTotals.isEmpty())
        table();
    return outputs;
}

// Writes a report's files together, so that one that fails leaves the others as they were, and
// none over a report; false, after the message, when one cannot be written.
bool writeOutputs(const QList<Output> &outputs, const QHash<QString, QString> &reports, Messages &messages)
{
    OutputSet set;
    set.setReports(reports);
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
    DesktopServices services;
    Messages messages(line.reports.size() > 1 && standardErrorIsTerminal());
    std::optional<CommandLine::Ends> ends = line.ends;
    if (!ends && !line.autoEnds) {
        ends = settingsEnds(services.programFolder(), messages);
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
        if (line.checks) {
            for (const QString &warning : std::as_const(warnings))
                messages.say(label, warning);
        } else if (!warnings.isEmpty()) {
            // Without --checks a report's warnings are counted in a line, so that none passes
            // unseen; the exit status stays as it is.
            messages.say(label, warningsLine(warnings));
        }
        if (const auto *refusal = std::get_if<Refusal>(&made)) {
            messages.say(refusal->path.isEmpty() ? label : refusal->path, refusal->message);
            refused = true;
            continue;
        }
        if (!writeOutputs(std::get<QList<Output>>(made), line.reportFiles, messages))
            refused = true;
    }
    return refused || messages.lost() ? 1 : 0;
}
