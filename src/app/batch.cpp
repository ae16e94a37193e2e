#include "app/batch.h"

#include "app/commandline.h"
#include "columns/columnchecks.h"
#include "columns/columnsettings.h"
#include "columns/columnsuggestion.h"
#include "columns/endwarnings.h"
#include "common/outputset.h"
#include "common/savefile.h"
#include "common/tabletext.h"
#include "report/filledgrid.h"
#include "report/intervals.h"
#include "report/reportreader.h"
#include "report/statustexts.h"
#include "volume/comparison.h"
#include "volume/depthtables.h"
#include "volume/printedtotalchecks.h"
#include "volume/volumefactors.h"
#include "volume/volumeoutputs.h"
#include "volume/volumetable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <variant>
#include <vector>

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
    void say(const QString &path, const QString &message) { say(path + QStringLiteral(": ") + message); }

    // A message that names what it concerns itself.
    void say(const QString &message)
    {
        clearProgress();
        if (!write(message + QLatin1Char('\n')))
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
// cut with the ends the report's own lines suggest, then the problems of the intervals. All of
// them with --checks; else their count and the first, which is all that is said of them.
struct Warnings
{
    QStringList listed;
    qsizetype count = 0;
};

Warnings checkWarnings(const ReportRead &read, const FilledGrid *filled, const IntervalOrigin &origin, bool given,
                       const ColumnSuggestion::Result &suggestion, bool all)
{
    QStringList warnings;
    if (const QString split = StatusTexts::splitLines(read.splitLines); !split.isEmpty())
        warnings.append(split);
    if (filled) {
        if (const QString mark = filled->numbers->markNote(); !mark.isEmpty())
            warnings.append(mark);
    }
    // The ends this report's own lines suggested, and which volume columns they count how.
    if (!given) {
        if (const QString columns = ColumnSuggestion::volumeColumnsText(suggestion); !columns.isEmpty())
            warnings.append(columns);
    }
    EndWarnings ends({origin.colEnd1, origin.colEnd2}, origin.cuts, origin.tabs);
    // Given ends that cut lines: the ends that the report's own lines suggest, as the sign does.
    if (given && ends.cutsLines())
        ends.offer(ColumnSuggestion::suggest(read.text));
    warnings += ends.checkLines();
    const qsizetype shown = warnings.size();
    if (filled)
        warnings += filled->source.checks.warnings(all ? -1 : std::max<qsizetype>(1 - shown, 0));
    return {warnings, shown + (filled ? filled->source.checks.warningCount() : 0)};
}

// What --checks says of the report's own printed totals: everything; without --checks only those
// that differ, which count among the warnings.
void addPrintedTotalWarnings(Warnings &warnings, const VolumeLedger &ledger, const PrintedTotalLines &lines,
                             bool checks)
{
    for (const PrintedTotalCheck &check : checkPrintedTotals(ledger, lines)) {
        if (checks || !check.agrees) {
            ++warnings.count;
            if (checks || warnings.listed.isEmpty())
                warnings.listed.append(check.text);
        }
    }
}

// "3 warnings, the first: row 4 has both volumes (fill not counted); --checks lists them".
QString warningsLine(const Warnings &warnings)
{
    const QString counted = warnings.count == 1 ? QStringLiteral("1 warning: %1").arg(warnings.listed.constFirst())
                                                : QStringLiteral("%1 warnings, the first: %2")
                                                      .arg(warnings.count)
                                                      .arg(warnings.listed.constFirst());
    return counted + QStringLiteral("; --checks lists them");
}

// The report read and divided as Fill Grid divides it, at the `given` column ends or else at its
// own suggestion, and the warnings of its checks, as far as it was read and divided.
std::variant<FilledGrid, Refusal> divideReport(const CommandLine &line, const QString &report,
                                               std::optional<CommandLine::Ends> given, Warnings &warnings)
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
    auto result = fillGrid(read.text, reportPath, ends.colEnd1, ends.colEnd2, QLocale(), FillGridChecks::Run,
                           line.decimal.value_or(DecimalMark::Locale));
    FilledGrid *filled = std::get_if<FilledGrid>(&result);
    // As far as the report was divided: the column ends' warnings stand without a division.
    IntervalOrigin refusedOrigin;
    if (!filled) {
        refusedOrigin.colEnd1 = ends.colEnd1;
        refusedOrigin.colEnd2 = ends.colEnd2;
        refusedOrigin.cuts = ColumnChecks::findCuts(read.text, ends.colEnd1, ends.colEnd2);
        refusedOrigin.tabs = ColumnChecks::findTabs(read.text);
    }
    warnings = checkWarnings(read, filled, filled ? filled->source.origin : refusedOrigin, given.has_value(),
                             suggestion, line.checks);
    if (!filled)
        return Refusal{refusalMessage(std::get<FillGridRefusal>(result)), {}};
    filled->source.origin.printedTotals = read.printedTotals;
    // Nothing made from here on reads the text again: a large report's text goes now instead of
    // being held to the end.
    read.text = QString();
    filled->source.origin.text = QString();
    return std::move(*filled);
}

// Calculate of a divided report, and the report's own printed totals told once it is there.
std::variant<std::shared_ptr<const VolumeTable>, VolumeRefusal>
calculateTold(FilledGrid &filled, const CommandLine &line, Warnings &warnings)
{
    auto volumes = calculateVolumes(filled);
    // What is made from here on needs the ledger alone, which shares the depth texts.
    filled.intervals = Intervals();
    if (const auto *built = std::get_if<std::shared_ptr<const VolumeTable>>(&volumes))
        addPrintedTotalWarnings(warnings, (*built)->ledger, (*built)->source.origin.printedTotals, line.checks);
    return volumes;
}

Refusal calculateRefusal(const VolumeRefusal &refusal)
{
    return Refusal{withReason(QLatin1String(NoDataMessage), refusal.text()), {}};
}

// Everything one report gives, before anything is written, and the warnings of its checks, as far
// as the report was read and divided.
std::variant<QList<Output>, Refusal> makeOutputs(const CommandLine &line, const QString &report,
                                                 std::optional<CommandLine::Ends> given, const PictureMaker &pictures,
                                                 Warnings &warnings)
{
    auto divided = divideReport(line, report, given, warnings);
    if (auto *refusal = std::get_if<Refusal>(&divided))
        return std::move(*refusal);
    FilledGrid *filled = &std::get<FilledGrid>(divided);

    // Calculate, once, for the first output that needs it; summed from the bottom where asked.
    std::optional<std::variant<std::shared_ptr<const VolumeTable>, VolumeRefusal>> volumes;
    const auto table = [&]() -> std::variant<std::shared_ptr<const VolumeTable>, Refusal> {
        if (!volumes) {
            volumes = calculateTold(*filled, line, warnings);
            if (const auto *built = std::get_if<std::shared_ptr<const VolumeTable>>(&*volumes);
                built && line.fromBottom)
                volumes = std::make_shared<const VolumeTable>(
                    VolumeTable{(*built)->source, (*built)->ledger.summedFromBottom()});
        }
        if (const auto *refusal = std::get_if<VolumeRefusal>(&*volumes))
            return calculateRefusal(*refusal);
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
            bands = BandTable::build(ledger, *line.bandLayout);
        return *bands;
    };
    const bool factors = !line.factors.isOne();
    std::unique_ptr<ReportPictures> drawn;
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
            // The numbers asked read with the report's decimal mark, or the one --decimal gives.
            const DecimalMark mark = ledger.numbers().mark();
            QStringList asked[2];
            for (const AskedFor what : {AskedFor::Depths, AskedFor::Volumes}) {
                const auto numbers = askedNumbers(what, what == AskedFor::Depths ? line.atDepths : line.depthOfVolumes,
                                                  mark, QLocale());
                if (const QString *refusal = std::get_if<QString>(&numbers))
                    return Refusal{*refusal, {}};
                for (const AskedNumber &number : std::get<QList<AskedNumber>>(numbers))
                    asked[what == AskedFor::Volumes].append(number.text);
            }
            const auto lines = answersCsv(ledger, asked[0], asked[1], DecimalReader(QLocale(), mark));
            if (const auto *refusal = std::get_if<QString>(&lines))
                return Refusal{*refusal, {}};
            outputs.append({path, std::get<QByteArray>(lines)});
            break;
        }
        case Made::Chart:
        case Made::Pdf: {
            // The chart as the chart window shows it, its export writes it and the PDF report draws
            // it.
            // The PDF report also states the factors and shows the bands, where they were asked for.
            PdfAnswers answers;
            if (made == Made::Pdf && factors) {
                const auto &built = factoredOf(ledger);
                if (const auto *refusal = std::get_if<QString>(&built))
                    return Refusal{*refusal, {}};
                answers.factored = &std::get<FactoredTotals>(built);
            }
            if (made == Made::Pdf && line.bandLayout) {
                const auto &built = bandsOf(ledger);
                if (const auto *refusal = std::get_if<QString>(&built))
                    return Refusal{*refusal, {}};
                answers.bands = &std::get<BandTable>(built);
            }
            if (!drawn && pictures)
                drawn = pictures(volumeTable);
            std::optional<QByteArray> bytes;
            if (drawn)
                bytes = made == Made::Chart ? drawn->chart(line.chartSize, ChartExport::formatOf(path))
                                            : drawn->pdf(answers);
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

// Whether every output's folder is there already, as the system finds it.
bool foldersThere(const QList<Output> &outputs)
{
    for (const Output &output : outputs) {
        if (output.path == QLatin1String(CommandLine::StandardOutput))
            continue;
        const QFileInfo folder(QFileInfo(output.path).path());
        if (!folder.isDir())
            return false;
    }
    return true;
}

// Writes a report's files together, so that one that fails leaves the others as they were, and
// none over a report; the failure when one cannot be written. A report whose files fail removes
// the folders it created, which another report worked on at the same time may be about to write
// into: a report that creates folders writes alone. The others, whose folders are all there when
// no report that creates folders is writing, cannot lose them, since a report removes only the
// folders it created: they write at the same time.
std::optional<OutputSet::Failure> writeOutputs(const QList<Output> &outputs, const QHash<QString, QString> &reports)
{
    static std::mutex creating;
    std::unique_lock<std::mutex> alone(creating);
    if (foldersThere(outputs))
        alone.unlock();
    OutputSet set;
    set.setReports(reports);
    for (const Output &output : outputs) {
        if (output.path == QLatin1String(CommandLine::StandardOutput))
            set.addDescriptor(fileno(stdout), output.path, output.bytes);
        else
            set.add(output.path, output.bytes);
    }
    return set.write();
}

// What one report gave: the warnings of its checks, and why it was refused or its files could not
// be written, if either.
struct Done
{
    Warnings warnings;
    std::optional<Refusal> refusal;
};

Done doReport(const CommandLine &line, const QString &report, std::optional<CommandLine::Ends> ends,
              const PictureMaker &pictures)
{
    Done done;
    auto made = makeOutputs(line, report, ends, pictures, done.warnings);
    if (auto *refusal = std::get_if<Refusal>(&made)) {
        done.refusal = std::move(*refusal);
        return done;
    }
    if (const std::optional<OutputSet::Failure> failed = writeOutputs(std::get<QList<Output>>(made), line.reportFiles))
        done.refusal = Refusal{withReason(SaveError, failed->reason), failed->name};
    return done;
}

// Says what a report gave, in the order of the reports; false where it was refused.
bool tell(const CommandLine &line, const QString &label, const Done &done, Messages &messages)
{
    if (line.checks) {
        for (const QString &warning : done.warnings.listed)
            messages.say(label, warning);
    } else if (done.warnings.count > 0) {
        // Without --checks a report's warnings are counted in a line, so that none passes
        // unseen; the exit status stays as it is.
        messages.say(label, warningsLine(done.warnings));
    }
    if (done.refusal)
        messages.say(done.refusal->path.isEmpty() ? label : done.refusal->path, done.refusal->message);
    return !done.refusal;
}

// Works on the reports with `workers` threads at a time, and hands each report's result to `take`
// in the order of the reports, as soon as the reports before it are taken.
template<typename Take>
void workOn(const CommandLine &line, std::optional<CommandLine::Ends> ends, int workers, Take take)
{
    const qsizetype count = line.reports.size();
    std::vector<std::optional<Done>> results(static_cast<size_t>(count));
    std::mutex mutex;
    std::condition_variable ready;
    std::atomic<qsizetype> next{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back([&] {
            for (qsizetype k; (k = next++) < count;) {
                // Reports that are drawn are done one after another: none is drawn here.
                Done done = doReport(line, line.reports[k], ends, {});
                const std::lock_guard<std::mutex> lock(mutex);
                results[size_t(k)] = std::move(done);
                ready.notify_all();
            }
        });
    }
    for (qsizetype k = 0; k < count; ++k) {
        std::unique_lock<std::mutex> lock(mutex);
        ready.wait(lock, [&] { return results[size_t(k)].has_value(); });
        const Done done = std::move(*results[size_t(k)]);
        results[size_t(k)].reset();
        lock.unlock();
        take(k, done);
    }
    for (std::thread &thread : threads)
        thread.join();
}

// One report of a comparison, divided and calculated: what it gave, and its volume table where it
// can be compared.
struct ComparedDone
{
    Done done;
    std::shared_ptr<const VolumeTable> table;
};

ComparedDone compareReport(const CommandLine &line, const QString &report, std::optional<CommandLine::Ends> ends)
{
    ComparedDone compared;
    Done &done = compared.done;
    auto divided = divideReport(line, report, ends, done.warnings);
    if (auto *refusal = std::get_if<Refusal>(&divided)) {
        done.refusal = std::move(*refusal);
        return compared;
    }
    auto volumes = calculateTold(std::get<FilledGrid>(divided), line, done.warnings);
    if (const auto *refusal = std::get_if<VolumeRefusal>(&volumes)) {
        done.refusal = calculateRefusal(*refusal);
        return compared;
    }
    // Compared depth by depth, its depths must give answers; said here after its path.
    auto table = std::get<std::shared_ptr<const VolumeTable>>(std::move(volumes));
    if (const std::optional<ProfileRefusal> &why = table->ledger.answersRefusal())
        done.refusal = Refusal{why->text(), {}};
    else
        compared.table = std::move(table);
    return compared;
}

// The name a comparison gives a report: its file name, or "stdin".
QString comparedName(const QString &report)
{
    return report == QLatin1String(CommandLine::StandardInput) ? QLatin1String(CommandLine::StandardInputName)
                                                               : QFileInfo(report).fileName();
}

// Compares the report with the others of --compare, the report at `ends` (none: its own
// suggestion), the others at --other-ends or else at the report's; writes every file asked for,
// or none. Returns the exit status.
int runComparison(const CommandLine &line, std::optional<CommandLine::Ends> ends, const ComparedPictureMaker &pictures,
                  Messages &messages)
{
    const QString &first = line.reports.constFirst();
    const QStringList reports = QStringList{first} + line.compared;
    const std::optional<CommandLine::Ends> otherEnds = (line.otherEnds || line.otherAutoEnds) ? line.otherEnds : ends;
    QList<ComparedReport> compared;
    QList<PdfSource> sources;
    bool refused = false;
    // Every report is done and told, so that one run names every report that is refused.
    for (qsizetype k = 0; k < reports.size(); ++k) {
        const std::optional<CommandLine::Ends> given = k == 0 ? ends : otherEnds;
        const ComparedDone done = compareReport(line, reports[k], given);
        refused = !tell(line, CommandLine::reportLabel(reports[k]), done.done, messages) || refused;
        if (done.table) {
            compared.append(
                {comparedName(reports[k]), std::shared_ptr<const VolumeLedger>(done.table, &done.table->ledger)});
            sources.append(pdfSourceOf(*done.table, compared.constLast().name, !given));
        }
    }
    if (refused)
        return 1;
    const auto built = Comparison::build(compared);
    if (const auto *refusal = std::get_if<QString>(&built)) {
        messages.say(*refusal);
        return 1;
    }
    const Comparison &comparison = std::get<Comparison>(built);

    std::unique_ptr<ComparedPictures> drawn;
    QList<Output> outputs;
    for (const auto &[made, name] : askedOutputs(line)) {
        const QString path = CommandLine::outputPath(name, first);
        std::optional<QByteArray> bytes;
        if (made == Made::Volumes) {
            bytes = comparison.csv();
        } else if (made == Made::Chart || made == Made::Pdf) {
            if (!drawn && pictures)
                drawn = pictures(comparison);
            if (drawn)
                bytes = made == Made::Chart ? drawn->chart(line.chartSize, ChartExport::formatOf(path))
                                            : drawn->pdf(sources);
        } else {
            continue; // no other output goes with a comparison
        }
        if (!bytes) {
            messages.say(path, SaveError);
            return 1;
        }
        outputs.append({path, *bytes});
    }
    if (const std::optional<OutputSet::Failure> failed = writeOutputs(outputs, line.reportFiles)) {
        messages.say(failed->name, withReason(SaveError, failed->reason));
        return 1;
    }
    return messages.lost() ? 1 : 0;
}

} // namespace

int runBatch(const CommandLine &line, const PictureMaker &pictures, const ComparedPictureMaker &compared)
{
    Messages messages(line.reports.size() > 1 && standardErrorIsTerminal());
    std::optional<CommandLine::Ends> ends = line.ends;
    if (!ends && !line.autoEnds) {
        ends = settingsEnds(QCoreApplication::applicationDirPath(), messages);
        if (!ends)
            return 1;
    }
    if (!line.compared.isEmpty())
        return runComparison(line, ends, compared, messages);

    bool refused = false;
    const qsizetype count = line.reports.size();
    // The chart and the PDF report lay out their texts with the platform's fonts, which the
    // application's thread alone may use: reports that are drawn are done one after another.
    const bool drawn = line.chart || line.pdf;
    const int workers = drawn ? 1 : int(std::min<qsizetype>(line.jobs.value_or(QThread::idealThreadCount()), count));
    if (workers <= 1) {
        for (qsizetype k = 0; k < count; ++k) {
            const QString label = CommandLine::reportLabel(line.reports[k]);
            messages.progress(k, count, label);
            refused = !tell(line, label, doReport(line, line.reports[k], ends, pictures), messages) || refused;
        }
    } else {
        // Several reports at a time, on every processor; what each says comes in the order of the
        // reports, as one after another would say it.
        workOn(line, ends, workers, [&](qsizetype k, const Done &done) {
            const QString label = CommandLine::reportLabel(line.reports[k]);
            refused = !tell(line, label, done, messages) || refused;
            if (k + 1 < count)
                messages.progress(k + 1, count, CommandLine::reportLabel(line.reports[k + 1]));
        });
    }
    return refused || messages.lost() ? 1 : 0;
}
