/*
 * Turns the program's arguments into a CommandLine whose action says what to do next: show the
 * help or the version, open the window, run a batch, or report a usage error. The parser is filled
 * with the options first; the values are then read group by group, and the first error found
 * becomes the whole result. Checks that need only the options come early, while the comparison of
 * output names with reports comes last, because it needs both lists complete. The reading of
 * depths and volumes is shared with callers, since the decimal mark may be settled only by a
 * report.
 */
#include "app/commandline.h"

#include "columns/columnlayout.h"
#include "common/appinfo.h"
#include "common/decimals.h"
#include "common/fileidentity.h"
#include "volume/chartpicture.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <tuple>

namespace {

// Option names are kept without their dashes, because the parser looks them up so; the messages
// put the dashes in front. The definitions, the lookups and the error texts share these constants:
// a lookup under a name that was not defined finds nothing, even when the user gave the option.
const QString Help = QStringLiteral("help");
const QString Ends = QStringLiteral("ends");
const QString Intervals = QStringLiteral("intervals");
const QString Volumes = QStringLiteral("volumes");
const QString Chart = QStringLiteral("chart");
const QString ChartSize = QStringLiteral("chart-size");
const QString Checks = QStringLiteral("checks");
const QString Jobs = QStringLiteral("jobs");
// More workers than this would only wait on each other.
constexpr int MaxJobs = 256;
const QString Pdf = QStringLiteral("pdf");
const QString Totals = QStringLiteral("totals");
const QString At = QStringLiteral("at");
const QString DepthOf = QStringLiteral("depth-of");
const QString DecimalOption = QStringLiteral("decimal");
const QString CutFactor = QStringLiteral("cut-factor");
const QString FillFactor = QStringLiteral("fill-factor");
const QString Bands = QStringLiteral("bands");
const QString BandEdges = QStringLiteral("band-edges");
const QString BandStep = QStringLiteral("band-step");
const QString FromBottom = QStringLiteral("from-bottom");
const QString StageStorage = QStringLiteral("stage-storage");
const QString StageStep = QStringLiteral("stage-step");
const QString Compare = QStringLiteral("compare");
const QString OtherEnds = QStringLiteral("other-ends");
// The report and at most this many others, as many as a chart compares.
constexpr int MaxCompared = 5;

// Qt's own options for a window, which the application object takes off the list: accepted so
// that `tarvel -style Fusion report.txt`, or a session manager's restart with -session, still
// opens the window.
const QStringList QtValueOptions{
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qmljsdebugger", "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",      "style",
    "stylesheet"};
// These take no value, so they are kept apart from the list above. Defined with a value, -reverse
// in "-reverse report.txt" would swallow report.txt, and no report would be left to open.
const QStringList QtFlagOptions{"reverse", "widgetcount"};

// Holds a parser that its constructor fills with the options, so that parsing and the help text
// work from the same definitions. QCommandLineParser cannot be copied, so the object is built in
// place wherever one is needed.
struct Parser
{
    Parser()
    {
        parser.setApplicationDescription(QStringLiteral(
            "Cumulative cut and fill volumes from depth interval reports.\n"
            "Without --intervals, --volumes, --totals, --bands, --stage-storage, --chart, --pdf, --at, --depth-of "
            "or --checks, opens the window, with REPORT loaded when given.\n"
            "With them, makes those files from every REPORT without a window.\n"
            "With --compare, compares one REPORT with each OTHER depth by depth instead."));
        // "-platform" is one option, as Qt's own options are written.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOption({Ends,
                          QStringLiteral("The two column ends, whole numbers from 0 to 80, or auto: the ends "
                                         "suggested for each report from its own lines. Without it they come "
                                         "from settings.ini beside the program, else 40 and 60."),
                          QStringLiteral("E1,E2")});
        // Both numbers in the text come from MaxCompared, the limit that compareError enforces: 5
        // others, and with REPORT itself 6 in all. Changing the constant changes the help and the
        // check together.
        parser.addOption({Compare,
                          QStringLiteral("Compare REPORT with the report OTHER, each divided at its own column "
                                         "ends: --volumes writes the volume of each down to every depth of "
                                         "either and the difference, --chart draws both curves, --pdf reports "
                                         "both. Give it up to %1 times to compare up to %2 reports, then with "
                                         "no difference. Of the outputs only --volumes, --chart and --pdf go "
                                         "with it.")
                              .arg(MaxCompared)
                              .arg(MaxCompared + 1),
                          QStringLiteral("OTHER")});
        parser.addOption({OtherEnds,
                          QStringLiteral("The column ends of every OTHER of --compare, or auto: each one's own "
                                         "suggestion. Without it they are those of REPORT."),
                          QStringLiteral("E1,E2")});
        parser.addOption({Intervals, QStringLiteral("Write the interval table (Fill Grid) to FILE as CSV."),
                          QStringLiteral("FILE")});
        parser.addOption({Volumes, QStringLiteral("Write the cumulative volume table (Calculate) to FILE as CSV."),
                          QStringLiteral("FILE")});
        parser.addOption({Totals,
                          QStringLiteral("Write the volume table with the running totals of cut, of fill and "
                                         "of cut - fill beside it to FILE as CSV."),
                          QStringLiteral("FILE")});
        parser.addOption({At,
                          QStringLiteral("Print the volume down to DEPTH, linear within an interval, as a "
                                         "\"depth,volume\" line on standard output. Give it once for each depth; "
                                         "with a decimal point, commas part depths too (--at 1.5,3)."),
                          QStringLiteral("DEPTH")});
        parser.addOption({DepthOf,
                          QStringLiteral("Print the first depth at which the volume reaches VOLUME, as a "
                                         "\"depth,volume\" line on standard output. Give it once for each "
                                         "volume; with a decimal point, commas part volumes too."),
                          QStringLiteral("VOLUME")});
        parser.addOption({DecimalOption,
                          QStringLiteral("The reports' decimal mark: \",\" (a decimal comma) or \".\" (a decimal "
                                         "point). Without it, each report's own numbers settle it, else the "
                                         "locale's does."),
                          QStringLiteral("MARK")});
        parser.addOption(
            {CutFactor,
             QStringLiteral("Multiply the cut volumes by F in --totals and --pdf, beside the totals: "
                            "a plain multiplier (1.25, not 25%), or one per depth range, as in "
                            "0-10:1.25,10-:1.10 (A-B between A and B, A- from A on, -B down to B), with a decimal "
                            "point whatever the reports' mark."),
             QStringLiteral("F")});
        parser.addOption({FillFactor, QStringLiteral("The same for the fill volumes."), QStringLiteral("F")});
        parser.addOption({Bands,
                          QStringLiteral("Write the cut, fill, net and counted volume of each depth band to FILE "
                                         "as CSV, the bands of --band-edges or --band-step; --pdf adds them too."),
                          QStringLiteral("FILE")});
        parser.addOption({BandEdges,
                          QStringLiteral("The bands' edges, in the report's units with a decimal point, as in "
                                         "100,101.5,103."),
                          QStringLiteral("D1,D2,...")});
        parser.addOption({BandStep,
                          QStringLiteral("Bands of STEP from the first depth, the last one ending at the last "
                                         "depth."),
                          QStringLiteral("STEP")});
        parser.addOption({StageStorage,
                          QStringLiteral("Write \"Depth,Storage\" pairs to FILE from the last depth up at every "
                                         "--stage-step: the volume below each depth, for a hydrology program."),
                          QStringLiteral("FILE")});
        parser.addOption({StageStep, QStringLiteral("The step of --stage-storage."), QStringLiteral("STEP")});
        parser.addOption(
            {FromBottom, QStringLiteral("Sum the volume table from the last depth up: each depth's volume is "
                                        "what lies below it, in --volumes, --totals, --chart, --pdf, --at and "
                                        "--depth-of.")});
        parser.addOption({Chart,
                          QStringLiteral("Draw the depth-volume chart (Graph) into FILE, as its name ends: "
                                         "a PNG image (.png, or no suffix), an SVG drawing (.svg) or a JPEG "
                                         "image (.jpg, .jpeg)."),
                          QStringLiteral("FILE")});
        parser.addOption({ChartSize,
                          QStringLiteral("The chart's size in pixels, %1 to %2 each way (default %3x%4).")
                              .arg(ChartExport::MinimumSide)
                              .arg(ChartExport::MaximumSide)
                              .arg(ChartExport::DefaultSize.width())
                              .arg(ChartExport::DefaultSize.height()),
                          QStringLiteral("WxH")});
        parser.addOption({Pdf,
                          QStringLiteral("Write a PDF report to FILE: the report's path, the column ends, the "
                                         "warnings of the checks, the chart and the volume table, with the "
                                         "factors and the bands where given, on A4 or Letter as the locale has "
                                         "it."),
                          QStringLiteral("FILE")});
        parser.addOption(
            {Checks, QStringLiteral("Print on standard error what the checks find in each report: the lines "
                                    "a column end cuts in two, the intervals' problems, and whether the "
                                    "report's own printed total agrees with the totals. They are warnings: "
                                    "the exit status stays as it is.")});
        parser.addOption({Jobs,
                          QStringLiteral("Work on N reports at a time (1 to %1); without it, as many as there are "
                                         "processors. Messages and files come as from one report after another.")
                              .arg(MaxJobs),
                          QStringLiteral("N")});
        // Not addHelpOption(): its --help-all would promise Qt's options, which only the window's
        // application object knows.
        parser.addOption({{QStringLiteral("h"), Help}, QStringLiteral("Displays help on commandline options.")});
        // This defines --version with its short form -v. As with the help option, defining it
        // prints nothing: parseCommandLine has to look for it after parsing.
        parser.addVersionOption();
        parser.addPositionalArgument(QStringLiteral("REPORT"),
                                     QStringLiteral("Report files: with an output option each is made into "
                                                    "those files, else the one REPORT opens in the window."),
                                     QStringLiteral("[REPORT...]"));
        // Defining these keeps parse() from failing on them as unknown options. Nothing here reads
        // their values, and the help leaves them out. The value name in the definition is what
        // makes the parser take the argument that follows.
        for (const QString &name : QtValueOptions) {
            QCommandLineOption option(name, QString(), QStringLiteral("value"));
            option.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(option);
        }
        for (const QString &name : QtFlagOptions) {
            QCommandLineOption option(name);
            option.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(option);
        }
    }

    QCommandLineParser parser;
};

// Starts from a fresh CommandLine, so nothing read before the error reaches the caller: the result
// carries the action and the message alone.
CommandLine usageError(const QString &error)
{
    CommandLine line;
    line.action = CommandLine::Action::UsageError;
    line.error = error;
    return line;
}

// The quotes keep an empty or blank value visible in a message, where it would otherwise leave a
// gap. Nothing inside the text is escaped.
QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// What --compare and --other-ends allow: up to MaxCompared other reports, each named, and of the
// outputs only the table, the chart, the PDF report and the checks. Empty when all is well.
QString compareError(const QCommandLineParser &parser)
{
    // Without --compare the one thing left to refuse here is --other-ends, which would have no
    // report to apply to.
    if (!parser.isSet(Compare))
        return parser.isSet(OtherEnds) ? QStringLiteral("--other-ends needs --compare") : QString();
    const QStringList others = parser.values(Compare);
    if (others.size() > MaxCompared)
        return QStringLiteral("--compare compares a report with up to %1 others, not %2")
            .arg(MaxCompared)
            .arg(others.size());
    // A null QString equals an empty one, so this finds an empty name at whatever place it stands
    // among the repeated --compare options.
    if (others.contains(QString()))
        return QStringLiteral("--compare needs a report file name");
    // These are refused by name, so the message can say which option does not fit. An option
    // missing from this list passes, as --ends, --decimal, --jobs and --chart-size do; a new
    // output that a comparison cannot make must be added here.
    for (const QString &option : {Intervals, Totals, Bands, StageStorage, At, DepthOf, FromBottom, CutFactor,
                                  FillFactor, BandEdges, BandStep, StageStep}) {
        if (parser.isSet(option))
            return QStringLiteral("--compare makes --volumes, --chart, --pdf and --checks, not --%1").arg(option);
    }
    // This check keeps a comparison out of the window: parseCommandLine does not count --compare
    // itself as asking for a batch, so without an output the command line would open the window
    // with REPORT alone.
    if (!parser.isSet(Volumes) && !parser.isSet(Chart) && !parser.isSet(Pdf) && !parser.isSet(Checks))
        return QStringLiteral("--compare needs --volumes, --chart, --pdf or --checks");
    return {};
}

// "20,35" after `option`: nullopt and the error when it is not two whole numbers within the scroll
// bars' range.
std::optional<CommandLine::Ends> readEnds(const QString &option, const QString &value, QString &error)
{
    // "20,35" gives two parts, "20" one and "20,35,40" three, so a missing or an extra end is
    // caught by the count before a number is read.
    const QStringList parts = value.split(QLatin1Char(','));
    if (parts.size() != 2) {
        error = QStringLiteral("--%1 takes two column ends, as in --%1 20,35, not %2").arg(option, quoted(value));
        return std::nullopt;
    }
    int ends[2];
    for (int i = 0; i < 2; ++i) {
        bool ok = false;
        // toInt() returns 0 for text it cannot read, so ok is what tells a typo from a typed 0.
        // Spaces around a number are allowed, as in "20, 35"; "20.5" and a number too large for an
        // int fail here.
        ends[i] = parts[i].trimmed().toInt(&ok);
        if (!ok) {
            error = QStringLiteral("--%1: %2 is not a column end (a whole number from %3 to %4)")
                        .arg(option, quoted(parts[i]))
                        .arg(ColumnLayout::MinEnd)
                        .arg(ColumnLayout::MaxEnd);
            return std::nullopt;
        }
        // An end outside the range is refused, not moved to the nearest limit, so that the files
        // are never made at ends the user did not ask for.
        if (ends[i] < ColumnLayout::MinEnd || ends[i] > ColumnLayout::MaxEnd) {
            error = QStringLiteral("--%1: %2 lies outside the column ends %3 to %4")
                        .arg(option)
                        .arg(ends[i])
                        .arg(ColumnLayout::MinEnd)
                        .arg(ColumnLayout::MaxEnd);
            return std::nullopt;
        }
    }
    // The ends are returned in the order they were typed; nothing here sorts them.
    return CommandLine::Ends{ends[0], ends[1]};
}

// Reads "800x600" as a width of 800 and a height of 600, and returns nullopt with the error set
// for another form or a side out of range. Nine digits at most keep toInt() from overflowing:
// 999999999 still fits an int, so an oversized side is caught by the range check.
std::optional<QSize> readChartSize(const QString &value, QString &error)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,9})[xX](\\d{1,9})$"));
    const QRegularExpressionMatch match = pattern.match(value.trimmed());
    const QSize size = match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize();
    if (!match.hasMatch() || size.width() < ChartExport::MinimumSide || size.height() < ChartExport::MinimumSide
        || size.width() > ChartExport::MaximumSide || size.height() > ChartExport::MaximumSide) {
        // The user's text is filled in last, after the limits, so a percent sign followed by a
        // digit in it is not mistaken for a place to fill.
        error = QStringLiteral("--chart-size takes a width and a height from %1 to %2 pixels, as in --chart-size "
                               "800x600, not %3")
                    .arg(ChartExport::MinimumSide)
                    .arg(ChartExport::MaximumSide)
                    .arg(quoted(value));
        return std::nullopt;
    }
    return size;
}

// The usage example of an option that asks for numbers, written with `mark`.
QString askedExample(AskedFor what, DecimalMark mark)
{
    const QString option = what == AskedFor::Depths ? At : DepthOf;
    return mark == DecimalMark::Comma ? QStringLiteral("--%1 117,3 --%1 120").arg(option)
                                      : QStringLiteral("--%1 117.3 --%1 120").arg(option);
}

// Builds the refusal for one value. For the depth "x" under a decimal comma it reads: --at: "x" is
// not a depth with a decimal comma, as in --at 117,3 --at 120. The texts go into a single arg()
// call, which fills them in together, so a percent sign in the user's text stays as typed.
QString notNumber(AskedFor what, const QString &text, DecimalMark mark)
{
    return QStringLiteral("--%1: %2 is not %3%4, as in %5")
        .arg(what == AskedFor::Depths ? At : DepthOf, quoted(text),
             what == AskedFor::Depths ? QStringLiteral("a depth") : QStringLiteral("a volume"),
             mark == DecimalMark::Comma ? QStringLiteral(" with a decimal comma") : QString(),
             askedExample(what, mark));
}

// Why the values of --at or --depth-of are refused before any report is read; empty when they
// are not. Where no --decimal sets the mark, a value is taken where it holds numbers under the
// decimal point or under the decimal comma, as a report may settle either: askedNumbers then
// refuses what the mark in effect cannot read.
QString askedError(AskedFor what, const QStringList &values, std::optional<DecimalMark> mark)
{
    const QLocale locale;
    // Runs the same reading that is used once the mark is known and keeps just its message; the
    // numbers themselves are dropped here. Sharing askedNumbers keeps this early check and the
    // later reading under one set of rules.
    const auto refusal = [&](const QStringList &asked, DecimalMark under) {
        const auto numbers = askedNumbers(what, asked, under, locale);
        return std::holds_alternative<QString>(numbers) ? std::get<QString>(numbers) : QString();
    };
    if (mark)
        return refusal(values, *mark);
    // Each value is tried by itself under both marks. "1,5" passes as the two numbers 1 and 5
    // under the point, whereas "abc" fails under both and is refused with the message for the
    // point. Passing here does not promise that the values can be read together under one mark.
    for (const QString &value : values) {
        const QString asPoint = refusal({value}, DecimalMark::Point);
        if (!asPoint.isEmpty() && !refusal({value}, DecimalMark::Comma).isEmpty())
            return asPoint;
    }
    return {};
}

// The options of the answers beyond the volume table: the factors, the bands, the stage-storage
// pairs and the sums from the bottom, each with what it needs. Empty when all is well.
QString readAnswers(const QCommandLineParser &parser, CommandLine &line)
{
    // The pairs hold pointers to the fields of the line, so one loop body fills both factors. The
    // names of the outputs must already be in the line when this function runs, because the checks
    // below test line.totals, line.bands and line.stageStorage.
    for (const auto &[option, factor] :
         {std::pair{CutFactor, &line.factors.cut}, std::pair{FillFactor, &line.factors.fill}}) {
        if (!parser.isSet(option))
            continue;
        // The C locale fixes the decimal point for factors whatever the user's locale or --decimal
        // says, which leaves the comma free to part the depth ranges in "0-10:1.25,10-:1.10".
        auto read = readVolumeFactor(parser.value(option), QLocale::c());
        if (const auto *why = std::get_if<QString>(&read))
            return QStringLiteral("--%1: %2").arg(option, *why);
        *factor = std::get<VolumeFactor>(std::move(read));
        if (!line.totals && !parser.isSet(Pdf))
            return QStringLiteral("--%1 needs --totals or --pdf").arg(option);
    }

    // Band edges and steps are read with a decimal point too, for the same reason: "100,101.5,103"
    // splits at its commas into the three edges 100, 101.5 and 103.
    const DecimalReader reader(QLocale::c());
    if (parser.isSet(BandEdges) && parser.isSet(BandStep))
        return QStringLiteral("give --band-edges or --band-step, not both");
    if (parser.isSet(BandEdges)) {
        BandLayout layout;
        for (const QString &part : parser.value(BandEdges).split(QLatin1Char(','))) {
            const std::optional<DepthValue> edge = readDepthValue(part, reader);
            if (!edge)
                return QStringLiteral("--band-edges: %1 is not a depth, as in --band-edges 100,101.5,103")
                    .arg(quoted(part));
            layout.edges.append(*edge);
        }
        // A single edge encloses nothing, so two is the least that makes a band; the three edges
        // of the example make two bands, 100 to 101.5 and 101.5 to 103.
        if (layout.edges.size() < 2)
            return QStringLiteral("--band-edges takes two depths or more, as in --band-edges 100,101.5,103");
        line.bandLayout = layout;
    }
    if (parser.isSet(BandStep)) {
        BandLayout layout;
        layout.step = readDepthValue(parser.value(BandStep), reader, true);
        if (!layout.step)
            return QStringLiteral("--band-step: %1 is not a step (a depth above zero), as in --band-step 1.5")
                .arg(quoted(parser.value(BandStep)));
        line.bandLayout = layout;
    }
    // The pairing is checked both ways: --bands needs to know where the bands lie, and a layout
    // needs an output that shows them. The PDF report counts as one, so --band-step with --pdf is
    // enough without --bands.
    if (line.bands && !line.bandLayout)
        return QStringLiteral("--bands needs --band-edges or --band-step");
    // Both layout options together were refused above, so testing for --band-step is enough to
    // name the one that was given.
    if (line.bandLayout && !line.bands && !parser.isSet(Pdf))
        return QStringLiteral("--%1 needs --bands or --pdf").arg(parser.isSet(BandStep) ? BandStep : BandEdges);

    // The step and the file need each other. A bad step is reported before a missing file, since
    // the value is read first; the opposite case, a file without a step, is caught just after.
    if (parser.isSet(StageStep)) {
        line.stageStep = readDepthValue(parser.value(StageStep), reader, true);
        if (!line.stageStep)
            return QStringLiteral("--stage-step: %1 is not a step (a depth above zero), as in --stage-step 0.1")
                .arg(quoted(parser.value(StageStep)));
        if (!line.stageStorage)
            return QStringLiteral("--stage-step needs --stage-storage");
    }
    if (line.stageStorage && !line.stageStep)
        return QStringLiteral("--stage-storage needs --stage-step, as in --stage-step 0.1");

    // Only outputs that show or use the summed volumes count here, so --from-bottom with
    // --intervals alone is refused. The parser is asked about --at and --depth-of because their
    // values are copied into the line only after this function returns.
    line.fromBottom = parser.isSet(FromBottom);
    if (line.fromBottom && !line.volumes && !line.totals && !parser.isSet(Chart) && !parser.isSet(Pdf)
        && !parser.isSet(At) && !parser.isSet(DepthOf))
        return QStringLiteral("--from-bottom needs --volumes, --totals, --chart, --pdf, --at or --depth-of");
    return {};
}

// An output name for several reports, as the usage error suggests it.
QString exampleName(const QString &option)
{
    // Gives {name}.pdf for the PDF report, {name}-chart.png for the chart and, for instance,
    // {name}-volumes.csv for a table. The option in the name keeps the tables of one report apart,
    // as they share the suffix.
    if (option == Pdf)
        return QStringLiteral("{name}.pdf");
    return QStringLiteral("{name}-%1.%2").arg(option, option == Chart ? QStringLiteral("png") : QStringLiteral("csv"));
}

// Works on the text of the path: "." and ".." are folded away against the current directory, links
// are not followed, and the file need not exist.
QString absolute(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Which file a report or an output is; "-" is the standard stream given: standard input for a
// report, standard output for an output.
FileIdentity::Identity identityOf(const QString &name, int standardStream)
{
    // Only the bare name - means a stream; a file of that name can still be given as ./- instead.
    if (name == QLatin1String("-"))
        return FileIdentity::ofDescriptor(standardStream);
    return FileIdentity::ofPath(name);
}

// The reports that are files, by identity. A terminal or a pipe that a report is read from is
// not changed by writing to it.
QHash<QString, QString> reportFiles(const QStringList &reports)
{
    QHash<QString, QString> files; // identity: as given
    for (const QString &report : reports) {
        const FileIdentity::Identity identity = identityOf(report, 0);
        // An entry without a key cannot be compared, and storing it would make unrelated files
        // look alike under the empty key. Where two names lead to one file the later replaces the
        // earlier, which affects only the name shown in the message.
        if (!identity.key.isEmpty() && !identity.stream)
            files.insert(identity.key, report);
    }
    return files;
}

// The output names against the reports: {name} where several reports need it, one output at
// most on standard output, standard input read once, and no file written twice or over a
// report, however its path is written. Empty when all is well.
QString outputsError(const CommandLine &line)
{
    // Gathers the outputs asked for, in a fixed order that also decides which of several bad names
    // is reported first.
    QList<std::pair<QString, QString>> outputs;
    for (const auto &[option, name] :
         {std::pair{Intervals, line.intervals}, std::pair{Volumes, line.volumes}, std::pair{Totals, line.totals},
          std::pair{Bands, line.bands}, std::pair{StageStorage, line.stageStorage}, std::pair{Chart, line.chart},
          std::pair{Pdf, line.pdf}}) {
        // This tests whether the option was given, not whether its name is empty, so that --pdf
        // with an empty name reaches the loop below and is refused instead of being silently left
        // out.
        if (name)
            outputs.append({option, *name});
    }
    const QLatin1String standardOutput(CommandLine::StandardOutput);
    int toStandardOutput = 0;
    for (const auto &[option, name] : std::as_const(outputs)) {
        if (name.isEmpty())
            return QStringLiteral("--%1 needs a file name").arg(option);
        // A plain name would be the same file for each report. The name - holds no {name} either,
        // so with several reports an output cannot go to standard output.
        if (line.reports.size() > 1 && !name.contains(QLatin1String(CommandLine::NamePlaceholder)))
            return QStringLiteral("with several reports, the name after --%1 needs {name}, as in --%1 %2, not %3")
                .arg(option, exampleName(option), quoted(name));
        toStandardOutput += name == standardOutput ? 1 : 0;
    }
    // The answers go to standard output, for one report, as nothing says which report they are of.
    const bool answers = !line.atDepths.isEmpty() || !line.depthOfVolumes.isEmpty();
    if (answers && line.reports.size() > 1)
        return QStringLiteral("--at and --depth-of answer for one report, not %1").arg(line.reports.size());
    // The answers count once, whether --at, --depth-of or both were given, since they are lines of
    // one kind on the same stream. Together with a table sent to - they make two, which is refused
    // because the reader could not part them.
    if (toStandardOutput + (answers ? 1 : 0) > 1)
        return QStringLiteral("only one output can go to standard output (-)");
    // Standard input is used up by the first reading, so a second report from it would find
    // nothing. The compared reports are counted with REPORT, as in "--compare - -".
    if ((line.reports + line.compared).count(QLatin1String(CommandLine::StandardInput)) > 1)
        return QStringLiteral("standard input (-) can be read as one report only");

    // By identity: a symlink or a hard link to a file is that file.
    const QHash<QString, QString> &reports = line.reportFiles;
    // Filled while looping, so each output is checked against those before it. With {name}.csv
    // after --volumes, the reports a/x.txt and b/x.txt both lead to x.csv; the second finds the
    // key of the first, and the message names both writers.
    QHash<QString, QString> written; // identity: what writes it
    for (const QString &report : line.reports) {
        for (const auto &[option, name] : std::as_const(outputs)) {
            const QString path = CommandLine::outputPath(name, report);
            const QString key = identityOf(path, 1).key;
            // Without a key there is nothing to compare, so such an output skips both checks.
            if (key.isEmpty())
                continue;
            // The map holds the compared reports as well as REPORT, so an output of a comparison
            // cannot replace one of its sources.
            if (reports.contains(key))
                return QStringLiteral("--%1 would write over the report %2").arg(option, quoted(reports.value(key)));
            const QString writer = QStringLiteral("--%1 of %2").arg(option, quoted(report));
            if (written.contains(key))
                return QStringLiteral("%1 would be written twice: by %2 and by %3")
                    .arg(quoted(path), written.value(key), writer);
            written.insert(key, writer);
        }
    }
    return {};
}

} // namespace

// Only the last suffix is dropped and the report's folder is not carried over: for
// data/site.v2.txt, "out/{name}.csv" becomes "out/site.v2.csv". Each {name} in the output is
// replaced, and an output without one comes back unchanged.
QString CommandLine::outputPath(const QString &output, const QString &report)
{
    const QString name = report == QLatin1String(StandardInput) ? QLatin1String(StandardInputName)
                                                                : QFileInfo(report).completeBaseName();
    // A copy is needed because replace() changes the string it is called on.
    QString path = output;
    return path.replace(QLatin1String(NamePlaceholder), name);
}

QString CommandLine::reportLabel(const QString &report)
{
    return report == QLatin1String(StandardInput) ? QLatin1String(StandardInputName) : report;
}

// Reads the arguments, program name first as parse() expects, and stops at the first error. The
// order of the steps matters: output names come before readAnswers, the decimal mark before the
// asked depths and volumes, and the identities of the reports before outputsError, as each later
// step relies on what the earlier one stored.
CommandLine parseCommandLine(const QStringList &arguments)
{
    Parser p;
    QCommandLineParser &parser = p.parser;
    // parse() is used, not process(), because process() would print and end the program by itself.
    // Here the caller decides, from the action, what to print and which status to return.
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    // Help comes before the version and before the checks below, so "--help --ends x" still shows
    // the help; an option unknown to the parser fails above even with --help.
    if (parser.isSet(Help)) {
        CommandLine line;
        line.action = CommandLine::Action::Help;
        return line;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        CommandLine line;
        line.action = CommandLine::Action::Version;
        return line;
    }

    CommandLine line;
    QString error;
    error = compareError(parser);
    if (!error.isEmpty())
        return usageError(error);
    // The word auto sets the flag and leaves the ends empty, while a missing option leaves both as
    // they were, so later code can tell "suggest them", "use these" and "not given" apart. The
    // match is exact: "Auto" goes on to readEnds and is refused there.
    for (const auto &[option, ends, autoEnds] :
         {std::tuple{Ends, &line.ends, &line.autoEnds}, std::tuple{OtherEnds, &line.otherEnds, &line.otherAutoEnds}}) {
        if (parser.isSet(option) && parser.value(option) == QLatin1String("auto")) {
            *autoEnds = true;
        } else if (parser.isSet(option)) {
            *ends = readEnds(option, parser.value(option), error);
            if (!*ends)
                return usageError(error);
        }
    }
    // The default is set first, so the line carries a usable size whether or not --chart-size was
    // given.
    line.chartSize = ChartExport::DefaultSize;
    if (parser.isSet(ChartSize)) {
        const std::optional<QSize> size = readChartSize(parser.value(ChartSize), error);
        if (!size)
            return usageError(error);
        line.chartSize = *size;
    }
    // value() returns the last one given, so "--volumes a.csv --volumes b.csv" writes only b.csv.
    // A field stays empty where its option is missing, and that is how later checks tell that an
    // output was not asked for.
    for (const auto &[option, name] :
         {std::pair{Intervals, &line.intervals}, std::pair{Volumes, &line.volumes}, std::pair{Totals, &line.totals},
          std::pair{Bands, &line.bands}, std::pair{StageStorage, &line.stageStorage}, std::pair{Chart, &line.chart},
          std::pair{Pdf, &line.pdf}}) {
        if (parser.isSet(option))
            *name = parser.value(option);
    }
    error = readAnswers(parser, line);
    if (!error.isEmpty())
        return usageError(error);
    // Without the option line.decimal stays empty, which makes askedError below try both marks.
    if (parser.isSet(DecimalOption)) {
        const QString mark = parser.value(DecimalOption);
        if (mark != QLatin1String(",") && mark != QLatin1String("."))
            return usageError(QStringLiteral("--decimal takes , or ., not %1").arg(quoted(mark)));
        line.decimal = mark == QLatin1String(",") ? DecimalMark::Comma : DecimalMark::Point;
    }
    // These options may be repeated, so values() collects all of their texts. The line keeps the
    // texts and not the numbers, because the mark that splits and reads them may come from the
    // report.
    for (const auto &[option, values, what] : {std::tuple{At, &line.atDepths, AskedFor::Depths},
                                               std::tuple{DepthOf, &line.depthOfVolumes, AskedFor::Volumes}}) {
        *values = parser.values(option);
        error = askedError(what, *values, line.decimal);
        if (!error.isEmpty())
            return usageError(error);
    }
    line.reports = parser.positionalArguments();
    line.compared = parser.values(Compare);
    line.checks = parser.isSet(Checks);
    if (parser.isSet(Jobs)) {
        // The ok flag covers text that is no whole number; the range then keeps out 0, negative
        // counts and anything above MaxJobs.
        bool ok = false;
        const int jobs = parser.value(Jobs).toInt(&ok);
        if (!ok || jobs < 1 || jobs > MaxJobs)
            return usageError(QStringLiteral("--jobs takes a whole number from 1 to %1, not %2")
                                  .arg(MaxJobs)
                                  .arg(quoted(parser.value(Jobs))));
        line.jobs = jobs;
    }

    if (parser.isSet(ChartSize) && !line.chart)
        return usageError(QStringLiteral("--chart-size needs --chart"));
    // The format follows from the name, so a suffix that cannot be drawn is refused now and not
    // after the reports have been worked through.
    if (line.chart && !ChartExport::formatOfName(*line.chart))
        return usageError(QStringLiteral("--chart writes the picture its name ends in: %1, not %2")
                              .arg(QLatin1String(ChartExport::PictureSuffixes), quoted(*line.chart)));
    // One output, answer or check is enough to make this a batch. Options that only shape the
    // work, such as --decimal and --jobs, are not in the list and do not keep the window from
    // opening. A new output has to be added here, or asking for it alone would open the window.
    const bool batch = line.intervals || line.volumes || line.totals || line.bands || line.stageStorage || line.chart
                       || line.pdf || line.checks || !line.atDepths.isEmpty() || !line.depthOfVolumes.isEmpty();
    if (!batch) {
        if (parser.isSet(Ends))
            return usageError(QStringLiteral("--ends needs --intervals, --volumes, --totals, --bands, --stage-storage, "
                                             "--chart, --pdf, --at, --depth-of or --checks"));
        if (line.reports.size() > 1)
            return usageError(QStringLiteral("the window opens one report; to make files from several, "
                                             "give --intervals, --volumes, --chart or --pdf, to check them --checks"));
        // The window gets its single report as a full path in the platform's own separators. The
        // list is then cleared, so a window's command line holds its report in line.report alone.
        if (!line.reports.isEmpty())
            line.report = QDir::toNativeSeparators(absolute(line.reports.constFirst()));
        line.reports.clear();
        line.action = CommandLine::Action::Window;
        return line;
    }

    if (line.reports.isEmpty())
        return usageError(QStringLiteral("no report given"));
    // Each --compare takes one name, so "--compare b.txt c.txt a.txt" means the other report b.txt
    // and two REPORTs, c.txt and a.txt, and ends here. The right form repeats the option:
    // "--compare b.txt --compare c.txt a.txt".
    if (!line.compared.isEmpty() && line.reports.size() > 1)
        return usageError(
            QStringLiteral("--compare compares one REPORT with the others, not %1 REPORTs").arg(line.reports.size()));
    // This must be filled before outputsError, which looks up the outputs in it. The compared
    // reports are included because they too must not be written over.
    line.reportFiles = reportFiles(line.reports + line.compared);
    error = outputsError(line);
    if (!error.isEmpty())
        return usageError(error);
    line.action = CommandLine::Action::Batch;
    return line;
}

// Reads the texts of --at or --depth-of under one decimal mark and returns the numbers in the
// order given, or the message for the first part that is refused; no partial list is returned. It
// serves the early check above and can be called again once a report has settled the mark.
std::variant<QList<AskedNumber>, QString> askedNumbers(AskedFor what, const QStringList &values, DecimalMark mark,
                                                       const QLocale &locale)
{
    const DecimalReader reader(locale, mark);
    // A comma can part numbers only where it is not the decimal mark. Under the point "1.5,3"
    // gives 1.5 and 3; under the comma "1,5" stays whole as one and a half.
    const bool split = !commaIsDecimalPoint(mark, locale);
    QList<AskedNumber> numbers;
    for (const QString &value : values) {
        for (const QString &part : split ? value.split(QLatin1Char(',')) : QStringList{value}) {
            // The trimmed text is kept beside the number, so the depth or volume remains available
            // as the user wrote it.
            AskedNumber asked{part.trimmed(), {}};
            // The number must be readable and also pass isVolume, for depths as for volumes. The
            // message takes its mark from the split, so its example matches the way the value was
            // actually read.
            if (!reader.read(part, asked.number) || !isVolume(asked.number))
                return notNumber(what, part, split ? DecimalMark::Point : DecimalMark::Comma);
            numbers.append(asked);
        }
    }
    return numbers;
}

// Builds a parser of its own, as the help needs the definitions and no arguments. The text added
// after the options holds rules that span several of them; its exit statuses 0 and 1 must stay in
// step with what runBatch returns.
QString commandLineHelp()
{
    Parser p;
    return p.parser.helpText()
           + QStringLiteral("\n"
                            "In an output name, {name} stands for the report's file name without its last suffix;\n"
                            "with several reports every output name needs it. As an output, - writes to standard\n"
                            "output; as a REPORT, - reads standard input, which {name} and messages call stdin.\n"
                            "A device or a FIFO as an output is written to, never replaced.\n"
                            "Messages go to standard error, each after the path of its report.\n"
                            "\n"
                            "Exit status: 0 when every report was done, 1 when one or more were refused,\n"
                            "2 for a usage error.\n");
}

// The line break is part of the text, so it can be written out as it is, like the help; the usage
// hint below comes without one.
QString versionText()
{
    return QLatin1String(AppInfo::Title) + QLatin1Char(' ') + AppInfo::version() + QLatin1Char('\n');
}

QString usageHint()
{
    return QStringLiteral("Try 'tarvel --help' for more information.");
}
