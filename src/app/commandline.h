#pragma once

#include "volume/depthtables.h"
#include "volume/volumefactors.h"

#include <QHash>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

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
    // The volume at each of these depths, and the depth of each of these volumes, as lines of
    // "depth,volume" on standard output; the numbers as given, each checked to be one.
    QStringList atDepths;
    QStringList depthOfVolumes;
    // The factors of the cut and fill totals in --totals and --pdf (--cut-factor, --fill-factor).
    VolumeFactors factors;
    // The volumes by band as CSV (--bands), and the bands, which --pdf also shows where given
    // (--band-edges or --band-step).
    std::optional<QString> bands;
    std::optional<BandSpec> bandSpec;
    // The depth-storage pairs from the bottom up as CSV (--stage-storage), at --stage-step.
    std::optional<QString> stageStorage;
    std::optional<DepthValue> stageStep;
    // The volume table summed from the last depth up, in every output of it (--from-bottom).
    bool fromBottom = false;
    // The warnings of the checks on standard error.
    bool checks = false;
    QStringList reports;
    // The reports that are files (not a terminal or a pipe) by their identity (FileIdentity's
    // key), each as given, as they were when the arguments were read: no output may replace one.
    QHash<QString, QString> reportFiles;

    // The file that an output name gives for a report: {name} replaced by the report's base name.
    static QString outputPath(const QString &output, const QString &report);
    // A report as messages name it: its path as given, or "stdin".
    static QString reportLabel(const QString &report);
};

// Reads the arguments (the program's own name first). Needs no application object, so that it
// can choose which one to create.
CommandLine parseCommandLine(const QStringList &arguments);

// The text of --help and of --version. --help needs the application object.
QString commandLineHelp();
QString versionText();

// The hint printed under a usage error.
QString usageHint();
