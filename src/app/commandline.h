#pragma once

#include "common/decimals.h"
#include "volume/depthtables.h"
#include "volume/volumefactors.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// What the program's arguments ask for: the window, with a report to open or none, or the files
// made from reports without a window, or a text to print.
struct CommandLine
{
    enum class Action {
        Window,     // the main window; `report` is loaded when given
        Batch,      // the asked files, or the checks, from every report of `reports`
        Help,       // the usage text on standard output
        Version,    // the version on standard output
        UsageError, // `error` says what is wrong
    };

    struct Ends
    {
        int colEnd1 = 0;
        int colEnd2 = 0;
    };

    // The name that stands for the report's base name in an output name; "-" is standard output
    // as an output and standard input as a report, which messages and {name} call "stdin".
    static constexpr auto NamePlaceholder = "{name}";
    static constexpr auto StandardOutput = "-";
    static constexpr auto StandardInput = "-";
    static constexpr auto StandardInputName = "stdin";

    Action action = Action::Window;
    QString error;

    // Window: the report's full path, as the File Open dialog would give it; empty for none.
    QString report;

    // Batch. The outputs asked for, as names that may hold {name}. Without `ends` the column
    // ends come from "settings.ini", or with `autoEnds` (--ends auto) from each report's own
    // suggestion.
    std::optional<Ends> ends;
    bool autoEnds = false;
    std::optional<QString> intervals;
    std::optional<QString> volumes;
    std::optional<QString> chart;
    QSize chartSize;
    // The PDF report: the heading, the warnings of the checks, the chart and the volume table.
    std::optional<QString> pdf;
    // The cut, fill and net totals beside the volume table, as CSV.
    std::optional<QString> totals;
    // The decimal mark that --decimal sets for every report; without it, each report's own
    // numbers settle it, else the locale's rule holds. For the window: its first choice in the
    // text area's menu.
    std::optional<DecimalMark> decimal;
    // The volume at each of these depths, and the depth of each of these volumes, as lines of
    // "depth,volume" on standard output: the values of --at and of --depth-of as given, one for
    // each time the option is given, in order. askedNumbers reads the numbers in them; each value
    // is checked to hold a number under the mark that --decimal sets, or without it under the
    // decimal point or the decimal comma, which a report may settle.
    QStringList atDepths;
    QStringList depthOfVolumes;
    // The factors of the cut and fill totals in --totals and --pdf (--cut-factor, --fill-factor).
    VolumeFactors factors;
    // The volumes by band as CSV (--bands), and the bands, which --pdf also shows where given
    // (--band-edges or --band-step).
    std::optional<QString> bands;
    std::optional<BandLayout> bandLayout;
    // The depth-storage pairs from the bottom up as CSV (--stage-storage), at --stage-step.
    std::optional<QString> stageStorage;
    std::optional<DepthValue> stageStep;
    // The volume table summed from the last depth up, in every output of it (--from-bottom).
    bool fromBottom = false;
    // The warnings of the checks on standard error.
    bool checks = false;
    // How many reports are worked on at a time; none given: as many as there are processors.
    std::optional<int> jobs;
    QStringList reports;
    // Comparing (--compare): the other reports, in the order given, which the one report of
    // `reports` is compared with, depth by depth. Their column ends are those of --other-ends, or
    // with `otherAutoEnds` each one's own suggestion; without --other-ends they are the report's.
    QStringList compared;
    std::optional<Ends> otherEnds;
    bool otherAutoEnds = false;
    // The reports that are files (not a terminal or a pipe), the compared ones among them, by
    // their identity (FileIdentity's key), each as given, as they were when the arguments were
    // read: no output may replace one.
    QHash<QString, QString> reportFiles;

    // The file that an output name gives for a report: {name} replaced by the report's base name.
    static QString outputPath(const QString &output, const QString &report);
    // A report as messages name it: its path as given, or "stdin".
    static QString reportLabel(const QString &report);
};

// What the values of --at ask for, and those of --depth-of.
enum class AskedFor { Depths, Volumes };

// One number that --at or --depth-of asks for: its text as given, without the blanks around it,
// and its value (isVolume holds for it).
struct AskedNumber
{
    QString text;
    Decimal number;
};

// The numbers that the values of --at (Depths) or --depth-of (Volumes) ask for, in order, read
// under `mark` and `locale`: where "," is no decimal point (commaIsDecimalPoint), a value splits
// at its commas into several numbers ("1.5,3"); where it is one, each value is one number ("12,3"
// is 12.3). Or the message that names the first value, or part of one, that is not a number
// there: "--at: "1.5,3" is not a depth with a decimal comma, as in --at 117,3 --at 120".
std::variant<QList<AskedNumber>, QString> askedNumbers(AskedFor what, const QStringList &values, DecimalMark mark,
                                                       const QLocale &locale);

// Reads the arguments (the program's own name first). Needs no application object, so that it
// can choose which one to create.
CommandLine parseCommandLine(const QStringList &arguments);

// The text of --help and of --version. --help needs the application object.
QString commandLineHelp();
QString versionText();

// The hint printed under a usage error.
QString usageHint();
