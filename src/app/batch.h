#pragma once

#include "volume/chartpicture.h"
#include "volume/pdfcontent.h"

#include <QByteArray>
#include <QList>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>

class Comparison;
struct CommandLine;
struct VolumeTable;

// One report's chart and PDF report, as the drawing library draws them; the rest of the batch
// links no drawing code.
class ReportPictures
{
public:
    virtual ~ReportPictures() = default;
    // The chart as a picture file of `size` pixels; nullopt when it cannot be drawn.
    virtual std::optional<QByteArray> chart(QSize size, ChartExport::ImageFormat format) = 0;
    // The PDF report, made today with the answers given; nullopt when it cannot be made.
    virtual std::optional<QByteArray> pdf(const PdfAnswers &answers) = 0;
};
// The pictures of the report whose volume table is given; the table outlives them.
using PictureMaker = std::function<std::unique_ptr<ReportPictures>(const VolumeTable &)>;

// A comparison's chart and PDF report, as the drawing library draws them.
class ComparedPictures
{
public:
    virtual ~ComparedPictures() = default;
    // The chart of every report as a picture file of `size` pixels; nullopt when it cannot be drawn.
    virtual std::optional<QByteArray> chart(QSize size, ChartExport::ImageFormat format) = 0;
    // The PDF report of the comparison of the reports `sources`, made today; nullopt when it cannot
    // be made.
    virtual std::optional<QByteArray> pdf(const QList<PdfSource> &sources) = 0;
};
// The pictures of the comparison given, which outlives them.
using ComparedPictureMaker = std::function<std::unique_ptr<ComparedPictures>(const Comparison &)>;

// Makes the files that a batch command line asks for from each of its reports, with no window:
// the report is read as the open button reads it, divided as Fill Grid divides it, and summed
// and drawn as Calculate and Graph do, as far as its outputs need. The files hold the bytes that
// the windows' exports write; a PDF report holds what the windows' "Save as PDF..." writes on the
// same day, the warnings of the checks always among it. A refused report writes nothing and the
// others are still done; the messages go to standard error after the path they concern, and with
// --checks the warnings of the checks before them, which leave the exit status as it is. The
// chart and the PDF report are drawn by `pictures`, which only a command line that asks for them
// needs, under a QGuiApplication; the rest needs a QCoreApplication. Returns the exit status: 0
// when every report was done, 1 when one or more were refused.
//
// A comparison (--compare) reads and divides each of its reports so, each at its own column ends,
// tells each one's warnings after its path, and writes its files, drawn by `compared`, all
// together; or, where any report or the comparison is refused, none of them, and returns 1.
int runBatch(const CommandLine &line, const PictureMaker &pictures = {}, const ComparedPictureMaker &compared = {});
