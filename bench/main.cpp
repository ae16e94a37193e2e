// tarvel-bench: times every operation of the program on generated reports, through the real
// windows under the offscreen platform, and checks the figures against the performance targets.
//
//   tarvel-bench [--runs N]          the whole benchmark
//   tarvel-bench --quick             once through every part on a small report, in seconds, so
//                                    that a build which breaks the benchmark shows; its figures
//                                    mean nothing and no target is judged
//   tarvel-bench --peak-memory FILE  (child mode) load, fill, calculate and graph FILE, then
//                                    print the process's peak resident memory
//   tarvel-bench --profile OP [N]    repeat one operation (load, fill, calculate, graph) N times
//                                    on the largest report, for a profiler to watch; cut: a
//                                    column-end change where every line is cut; compare,
//                                    compared-chart: two such reports compared, with the CSV, or
//                                    their chart drawn
//   tarvel-bench --run-child PROGRAM ARGS...
//                                    (child mode) run PROGRAM, print its time, its peak memory
//                                    and the processor time of its threads
//
// The command line is measured as a whole process, as a user starts it: `tarvel --ends 20,35
// --volumes FILE REPORT`, from its start to its end, with its own peak resident memory, in turns
// with `tarvel --version`, with the yardsticks below and with the same pipeline in pandas; and on
// 120 reports at a time, with the processor time it took beside its wall time.
//
// Machines differ by a factor of two and more, so every figure is set beside a yardstick measured
// in the same run, and each target is a ratio to its yardstick: one pass over the report's bytes
// that finds the line ends with memchr for what runs inside the program; for whole processes a
// program on QtCore alone that prints its version, and the command line's job in plain C++ on the
// C library (plain-volumes) and in mawk; for many reports at a time, what the plain program gains
// on several threads.
#include "reports.h"
#include "stats.h"

#include "app/form_tarvel.h"
#include "app/program.h"
#include "columns/columnchecks.h"
#include "columns/columnsettings.h"
#include "columns/columnsuggestion.h"
#include "columns/ui/columnends.h"
#include "draw/depthchart.h"
#include "draw/pdfreport.h"
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "report/filledgrid.h"
#include "report/intervalchecks.h"
#include "report/intervals.h"
#include "report/reportreader.h"
#include "report/ui/reportactions.h"
#include "volume/charttable.h"
#include "volume/comparison.h"
#include "volume/depthtables.h"
#include "volume/pdfcontent.h"
#include "volume/ui/form_calculate.h"
#include "volume/ui/form_graph.h"
#include "volume/volumefactors.h"
#include "volume/volumeoutputs.h"
#include "volume/volumetable.h"

#include "support/controls.h"
#include "support/startedprogram.h"
#include "support/testfiles.h"

#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include <ctime>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int LargestReport = 32765;
constexpr qint64 PagedReportBytes = 70'000'000;
// What --quick measures on instead.
constexpr int QuickReport = 1000;
constexpr qint64 QuickPagedReportBytes = 1'000'000;

// The size the figures at "the largest report" are taken at: LargestReport, or QuickReport.
int largestLines = LargestReport;
constexpr quint32 Seed = 20240314;

// What the chart draws its series in; a frame without it drew no line.
const QRgb SeriesColour = qRgb(0x20, 0x9f, 0xdf);

[[noreturn]] void fail(const QString &what)
{
    std::fprintf(stderr, "tarvel-bench: %s\n", qPrintable(what));
    std::exit(1);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    if (!TestFiles::write(path, bytes))
        fail(QStringLiteral("cannot write %1").arg(path));
}

// The benchmark reads only files that it has had written, none of them empty.
QByteArray readFile(const QString &path)
{
    const QByteArray bytes = TestFiles::read(path);
    if (bytes.isEmpty())
        fail(QStringLiteral("cannot read %1").arg(path));
    return bytes;
}

// One turn of the event loop: the layout and painting that the operation left pending.
void settle()
{
    QCoreApplication::processEvents();
}

bool waitFor(const std::function<bool()> &done, int timeoutMs = 10000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

QString withThousands(qint64 n)
{
    QString digits = QString::number(n);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return digits;
}

qint64 peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

int seriesPixels(const QImage &image)
{
    int count = 0;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            count += (line[x] & 0xffffff) == (SeriesColour & 0xffffff);
    }
    return count;
}

// The program as main() starts it, shown, on the tests' scripted services: the column ends come
// from a settings file that holds 20 and 35. On the benchmark's reports a message means that an
// operation failed.
struct Started : StartedProgram
{
    Started()
        : StartedProgram(ColumnSettings::format(BenchReports::ColEnd1, BenchReports::ColEnd2))
    {
        window->show();
        if (!waitFor([&] { return window->isVisible(); }))
            fail(QStringLiteral("the main window was not shown"));
        settle();
        if (columns().ColEnd(1) != BenchReports::ColEnd1 || columns().ColEnd(2) != BenchReports::ColEnd2)
            fail(QStringLiteral("the column ends were not loaded from settings.ini"));
        baseTitle = window->windowTitle();
    }

    Form_Calculate *volumeWindow() const { return window->calculateWindow(); }

    void checkNoMessage(const char *operation) const
    {
        if (!services.messages.isEmpty())
            fail(QStringLiteral("%1 showed \"%2\"").arg(QLatin1String(operation), services.texts().constFirst()));
    }

    QString baseTitle;
};

struct SizeFigures
{
    QString name;
    int lines = 0;
    qint64 bytes = 0;
    bool paged = false;
    Timings readerFile;
    Timings readerMemory;
    Timings load;
    Timings fill;
    Timings calculate;
    Timings graph;
    std::optional<double> calculateFirst;
    Timings memchr; // the yardstick: one memchr pass over the report's line ends
};

double megabytesPerSecond(qint64 bytes, double ms)
{
    return ms > 0 ? double(bytes) / 1e6 / (ms / 1e3) : 0;
}

// The yardstick of what runs inside the program: one pass over a report's bytes that finds every
// line end with memchr, as the least that any reading of the report costs. A pass over a small
// report takes microseconds, so each timed run repeats it until it takes a few milliseconds.
volatile qsizetype memchrLineEnds = 0; // read by no one: it keeps the passes from being left out

Timings memchrPass(const QByteArray &bytes, int runs)
{
    const auto pass = [&bytes] {
        qsizetype lineEnds = 0;
        const char *at = bytes.constData();
        const char *const end = at + bytes.size();
        while ((at = static_cast<const char *>(std::memchr(at, '\n', size_t(end - at))))) {
            ++lineEnds;
            ++at;
        }
        memchrLineEnds = lineEnds;
    };
    int repeat = 1;
    for (QElapsedTimer timer;; repeat *= 2) {
        timer.start();
        for (int k = 0; k < repeat; ++k)
            pass();
        if (timer.nsecsElapsed() >= 2'000'000 || repeat >= (1 << 20))
            break;
    }
    Timings t = measure(runs, {}, [&] {
        for (int k = 0; k < repeat; ++k)
            pass();
    });
    for (double &ms : t.ms)
        ms /= repeat;
    t.warmUp /= repeat;
    return t;
}

// The memchr pass over the report that the figures printed next were measured on; 0: none.
double yardstickMs = 0;

void printTimes(const char *what, const Timings &t)
{
    std::printf("  %-44s %9.2f ms   (%.2f .. %.2f)", what, t.median(), t.min(), t.max());
    if (yardstickMs > 0)
        std::printf("   x%.0f memchr", t.median() / yardstickMs);
    std::printf("\n");
}

void printRate(const char *what, qint64 bytes, const Timings &t)
{
    std::printf("  %-44s %9.0f MB/s (%.0f .. %.0f)", what, megabytesPerSecond(bytes, t.median()),
                megabytesPerSecond(bytes, t.max()), megabytesPerSecond(bytes, t.min()));
    if (yardstickMs > 0)
        std::printf("   x%.1f memchr", t.median() / yardstickMs);
    std::printf("\n");
}

void measureReport(SizeFigures &f, const QString &path, int runs)
{
    const QByteArray bytes = readFile(path);
    const int expectedBlocks = f.lines + 1; // the empty line after the last CR LF

    f.readerFile = measure(runs, {}, [&] {
        if (readReportFile(path).text.isEmpty())
            fail(QStringLiteral("the report reader kept nothing"));
    });
    f.readerMemory = measure(runs, {}, [&] {
        if (readReportBytes(bytes).text.isEmpty())
            fail(QStringLiteral("the report reader kept nothing"));
    });

    Started s;
    f.load = measure(
        runs, [&] { s.window->setWindowTitle(s.baseTitle); },
        [&] {
            s.window->openReport(path);
            settle();
        });
    s.checkNoMessage("report loading");
    if (s.TextEdit()->blockCount() != expectedBlocks)
        fail(QStringLiteral("the text area holds %1 lines, not %2").arg(s.TextEdit()->blockCount()).arg(f.lines));
    if (f.paged)
        return; // the same text as the largest interval report: the rest would measure the same

    QPushButton *const fillGrid = s.ComFillGrid(); // looked up outside what is timed
    f.fill = measure(runs, {}, [&] {
        fillGrid->click();
        settle();
    });
    s.checkNoMessage("Fill Grid");
    if (s.program->model.intervals().size() != f.lines + 2 || s.GridTarvel()->rows() != f.lines + 2)
        fail(QStringLiteral("Fill Grid made %1 intervals, not %2")
                 .arg(s.program->model.intervals().size() - 2)
                 .arg(f.lines));

    // The first Calculate opens the volume window, whose activation builds the table.
    const int volumeRows = f.lines + 2;
    QElapsedTimer first;
    first.start();
    s.Com_Calculate()->click();
    if (!waitFor([&] { return s.volumeWindow() && GridCalc(s.volumeWindow())->rows() == volumeRows; }))
        fail(QStringLiteral("the volume window did not build its table"));
    f.calculateFirst = double(first.nsecsElapsed()) / 1e6;
    s.checkNoMessage("Calculate");

    Form_Calculate *calculate = s.volumeWindow();
    f.calculate = measure(runs, {}, [&] {
        calculate->Form_Activate();
        settle();
    });
    s.checkNoMessage("Calculate");
    const FlexGrid *grid = GridCalc(calculate);
    if (grid->rows() != volumeRows || grid->textMatrix(volumeRows - 1, 1).isEmpty())
        fail(QStringLiteral("the volume table is not complete"));

    // Graph: the chart table copied from the volume table, the chart window built and shown,
    // and its first frame drawn into an image. A closed chart window is built afresh.
    int drawn = 0;
    f.graph = measure(
        runs,
        [&] {
            delete s.program->graph.window();
            settle();
        },
        [&] {
            // The chart lays itself out on the first turn of the event loop and draws there; the
            // grab then draws that frame once more, into an image.
            ComGraph(calculate)->click();
            settle();
            Form_Graph *graph = s.program->graph.window();
            const QImage image = graph->grab().toImage();
            drawn = seriesPixels(image);
        });
    s.checkNoMessage("Graph");
    if (s.program->model.chartTable().rows() != volumeRows)
        fail(QStringLiteral("the chart table has %1 rows, not %2")
                 .arg(s.program->model.chartTable().rows())
                 .arg(volumeRows));
    if (drawn < 100)
        fail(QStringLiteral("the chart's first frame shows no line"));
}

// The bands, the marks, the signs and the status line after a column-end change or an edit of
// the text, through the real window: the Change events, the checks after them on the next turn
// of the event loop, and the text area drawn once. Also on the bad input of the largest report,
// where every line is cut and every row of the interval table flagged, with Fill Grid's checks.
struct CheckFigures
{
    Timings columnChange;
    Timings edit;
    Timings badColumnChange;
    Timings badEdit;
    Timings badFill;
};

// The bad input of the largest report, every line a run of 60 digits: both column ends cut every
// line; every row ends where it starts and has both volumes.
QString everyLineCut()
{
    return QStringLiteral("123456789012345678901234567890123456789012345678901234567890\r\n").repeated(largestLines);
}

void measureChangeAndEdit(Started &s, Timings &columnChange, Timings &edit, int runs)
{
    TextArea *const text = s.TextEdit(); // looked up outside what is timed
    const auto redraw = [&] {
        settle();
        text->viewport()->repaint();
    };
    auto *bar = s.HScrollCol(1);
    const int end = bar->value();
    int k = 0;
    columnChange = measure(runs, {}, [&] {
        bar->setValue(++k % 2 ? end + 1 : end);
        redraw();
    });
    // A character typed at the end of the first line and taken back, as the keys do it.
    QTextCursor cursor(text->document());
    cursor.movePosition(QTextCursor::EndOfBlock);
    edit = measure(runs, {}, [&] {
        if (++k % 2)
            cursor.insertText(QStringLiteral("7"));
        else
            cursor.deletePreviousChar();
        redraw();
    });
    bar->setValue(end);
    settle();
}

CheckFigures measureChecks(const QString &path, int runs)
{
    CheckFigures f;
    {
        Started s;
        if (!s.window->openReport(path))
            fail(QStringLiteral("the report could not be loaded"));
        s.ComFillGrid()->click();
        settle();
        measureChangeAndEdit(s, f.columnChange, f.edit, runs);
        s.checkNoMessage("the checks");
    }

    Started s;
    s.TextEdit()->setText(everyLineCut());
    settle();
    QPushButton *const fillGrid = s.ComFillGrid();
    f.badFill = measure(runs, {}, [&] {
        fillGrid->click();
        settle();
    });
    if (s.program->model.checks().warningCount() != 2 * largestLines)
        fail(QStringLiteral("the checks found %1 warnings, not %2")
                 .arg(s.program->model.checks().warningCount())
                 .arg(2 * largestLines));
    measureChangeAndEdit(s, f.badColumnChange, f.badEdit, runs);
    if (s.SignCol(1)->warning().isEmpty())
        fail(QStringLiteral("the sign of End Column 1 says nothing of the cut lines"));
    s.checkNoMessage("the checks of the bad input");

    std::printf("\nChecks at %s lines (median of %d runs)\n", qPrintable(withThousands(largestLines)), runs);
    printTimes("column-end change: bands, marks, signs, status", f.columnChange);
    printTimes("edit of the text: the same", f.edit);
    printTimes("every line cut: column-end change", f.badColumnChange);
    printTimes("every line cut: edit of the text", f.badEdit);
    printTimes("every row flagged: Fill Grid with its checks", f.badFill);
    return f;
}

// The answers beyond the volume table at the largest report: the factored totals with a factor
// for every depth and one per depth range, the bands at a 0.1 step and the stage-storage pairs at
// the same step. They need depths that give answers, over a span that a 0.1 step divides into
// rows a table can hold: the generated report's intervals and volumes, each interval 0.05 to 0.25
// thick (some 4,900 m over the largest report, so about as many bands and pairs as intervals).
//
// Two such reports compared: the other's intervals as thick, in another order, so that the
// comparison's table holds about twice as many depths as either.
struct AnswerFigures
{
    Timings factors;
    Timings factorsCsv;
    Timings bands;
    Timings stageStorage;
    Timings comparison;
    Timings comparedChart;
};

// The generated intervals and volumes on depths from 100.00 down that give answers, each interval
// 0.05 to 0.25 thick as `spread` of its row sets it.
std::shared_ptr<const VolumeLedger> answeringLedger(const Intervals &generated, const QLocale &locale, int spread)
{
    Intervals thin{IntervalRecord{}};
    qint64 hundredths = 10000;
    const auto depth = [](qint64 h) { return QStringLiteral("%1.%2").arg(h / 100).arg(h % 100, 2, 10, QChar(u'0')); };
    for (qsizetype k = 1; k + 1 < generated.size(); ++k) {
        IntervalRecord record = generated[k];
        record.InitialDepth = depth(hundredths);
        hundredths += 5 + (k * spread) % 21;
        record.EndDepth = depth(hundredths);
        thin.append(record);
    }
    thin.append(IntervalRecord{thin.constLast().EndDepth, {}, {}, {}});
    auto built = VolumeLedger::build(thin, std::make_shared<const IntervalNumbers>(thin, locale));
    VolumeLedger *ledger = std::get_if<VolumeLedger>(&built);
    if (!ledger || ledger->answersRefusal() || ledger->totalsRefusal())
        fail(QStringLiteral("the intervals of the answers give no totals or no answers"));
    return std::make_shared<const VolumeLedger>(std::move(*ledger));
}

// The comparison of a report with another, as --compare builds it.
Comparison comparisonOf(const std::shared_ptr<const VolumeLedger> &own,
                        const std::shared_ptr<const VolumeLedger> &other)
{
    auto built = Comparison::build({{QStringLiteral("own.txt"), own}, {QStringLiteral("other.txt"), other}});
    if (const QString *refusal = std::get_if<QString>(&built))
        fail(QStringLiteral("the comparison was refused: ") + *refusal);
    return std::get<Comparison>(std::move(built));
}

// The chart of a comparison laid out and drawn at the chart window's size, as --compare --chart
// draws it.
void drawComparison(const Comparison &comparison, const QLocale &locale)
{
    DepthChart chart;
    chart.setContent(comparison.chart(), locale);
    chart.resize(QSizeF(377, 313));
    QImage image(377, 313, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    chart.paint(painter, DepthChart::Target::Picture);
}

// The comparison of two reports with its CSV, as --compare --volumes makes it, and its chart.
void measureComparison(AnswerFigures &f, const std::shared_ptr<const VolumeLedger> &own,
                       const std::shared_ptr<const VolumeLedger> &other, const QLocale &locale, int runs)
{
    f.comparison = measure(runs, {}, [&] {
        if (comparisonOf(own, other).csv().isEmpty())
            fail(QStringLiteral("the comparison's CSV is empty"));
    });
    const Comparison comparison = comparisonOf(own, other);
    const Timings built = measure(runs, {}, [&] { comparisonOf(own, other); });
    f.comparedChart = measure(runs, {}, [&] { drawComparison(comparison, locale); });
    printTimes(
        qPrintable(
            QStringLiteral("comparison table, %1 depths, with its CSV").arg(withThousands(comparison.rowCount()))),
        f.comparison);
    printTimes("  of which the comparison (Comparison::build)", built);
    printTimes("  chart of both, laid out and drawn", f.comparedChart);
}

AnswerFigures measureAnswers(const Intervals &generated, const QLocale &locale, int runs)
{
    const std::shared_ptr<const VolumeLedger> answering = answeringLedger(generated, locale, 7);
    const VolumeLedger *ledger = answering.get();

    const auto factor = [](const char *text) {
        return std::get<VolumeFactor>(readVolumeFactor(QLatin1String(text), QLocale::c()));
    };
    const VolumeFactors factors{factor("1.1"), factor("100-2000.075:1.25,2000.075-:1.1")};
    AnswerFigures f;
    std::optional<std::variant<FactoredTotals, QString>> factored;
    f.factors = measure(runs, {}, [&] {
        factored = FactoredTotals::build(*ledger, factors);
        if (!std::holds_alternative<FactoredTotals>(*factored))
            fail(QStringLiteral("the factored totals were refused: ") + std::get<QString>(*factored));
    });
    f.factorsCsv = measure(runs, {}, [&] {
        if (!std::holds_alternative<QByteArray>(totalsCsv(*ledger, &std::get<FactoredTotals>(*factored))))
            fail(QStringLiteral("the factored totals CSV was refused"));
    });
    BandLayout bands;
    bands.step = readDepthValue(QStringLiteral("0.1"), DecimalReader(QLocale::c()), true);
    f.bands = measure(runs, {}, [&] {
        const auto table = BandTable::build(*ledger, bands);
        if (!std::holds_alternative<BandTable>(table) || std::get<BandTable>(table).csv().isEmpty())
            fail(QStringLiteral("the bands were refused"));
    });
    f.stageStorage = measure(runs, {}, [&] {
        if (!std::holds_alternative<QByteArray>(stageStorageCsv(*ledger, *bands.step)))
            fail(QStringLiteral("the stage-storage pairs were refused"));
    });
    printTimes("factors by depth range (FactoredTotals)", f.factors);
    printTimes("  the totals CSV with their columns", f.factorsCsv);
    printTimes(qPrintable(QStringLiteral("%1 bands at 0.1, with the CSV (BandTable)")
                              .arg(withThousands(std::get<BandTable>(BandTable::build(*ledger, bands)).bandCount()))),
               f.bands);
    printTimes("stage-storage at 0.1 (stageStorageCsv)", f.stageStorage);
    measureComparison(f, answering, answeringLedger(generated, locale, 11), locale, runs);
    return f;
}

// Where the time of the largest report's operations goes: the computing steps alone.
AnswerFigures printParts(const QString &path, int runs)
{
    Started s;
    ReportActions::loadReport(path, *s.TextEdit(), s.services, s.window.get());
    settle();
    const TextArea *const textEdit = s.TextEdit();
    const QString text = textEdit->text();
    const Timings textRead = measure(runs, {}, [&] {
        if (textEdit->text().size() != text.size())
            fail(QStringLiteral("the report text changed"));
    });
    const Timings divide = measure(runs, {}, [&] {
        if (!std::holds_alternative<Division>(divideReport(text, BenchReports::ColEnd1, BenchReports::ColEnd2)))
            fail(QStringLiteral("the division was refused"));
    });
    const Division division = std::get<Division>(divideReport(text, BenchReports::ColEnd1, BenchReports::ColEnd2));
    const QLocale locale;
    const Timings numbers = measure(runs, {}, [&] { IntervalNumbers(division.intervals, locale); });
    const IntervalNumbers read(division.intervals, locale);
    const Timings checks = measure(runs, {}, [&] {
        if (IntervalChecks(division.intervals, read).intervalCount() != largestLines)
            fail(QStringLiteral("the checks saw another list"));
    });
    const Timings cuts = measure(runs, {},
                                 [&] { ColumnChecks::findCuts(text, BenchReports::ColEnd1, BenchReports::ColEnd2); });
    s.ComFillGrid()->click();
    settle();
    const std::shared_ptr<const FilledGrid> filled = s.program->model.filled();
    const Timings ledger = measure(runs, {}, [&] {
        if (!std::holds_alternative<VolumeLedger>(VolumeLedger::build(filled->intervals, filled->numbers)))
            fail(QStringLiteral("the volume ledger could not be built"));
    });
    s.Com_Calculate()->click();
    if (!waitFor([&] { return s.volumeWindow() && GridCalc(s.volumeWindow())->rows() == largestLines + 2; }))
        fail(QStringLiteral("the volume window did not build its table"));
    const auto table = std::get<std::shared_ptr<const VolumeTable>>(s.program->model.volumes());
    const Timings chartContents = measure(runs, {}, [&] { ChartTable(table).content(); });
    const Timings chartBuilt = measure(runs, {}, [&] { Form_Graph graph(ChartTable(table), s.services); });
    // The chart drawn once at the chart window's size, from the points that show and from every
    // point, as a picture is.
    DepthChart laidOut;
    laidOut.setContent(ChartTable(table).content(), locale);
    laidOut.resize(QSizeF(377, 313));
    qsizetype pointsDrawn = 0;
    const auto drawChart = [&](bool decimated) {
        DepthChart chart = laidOut;
        chart.setDecimated(decimated);
        QImage image(377, 313, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        chart.paint(painter, DepthChart::Target::Picture);
        pointsDrawn = chart.drawnPoints();
    };
    const Timings chartVisible = measure(runs, {}, [&] { drawChart(true); });
    const qsizetype visiblePoints = pointsDrawn;
    const Timings chartEvery = measure(runs, {}, [&] { drawChart(false); });
    // From the depth 10,000 on the generated end depths touch their ">" ("10000.50 >10002.00"), so
    // they are no numbers and the whole table gives no answers; the rows above them, which cost the
    // same to answer, do.
    Intervals above = filled->intervals;
    qsizetype numbered = 1;
    while (numbered + 1 < above.size() && !above[numbered].EndDepth.startsWith(u'>'))
        ++numbered;
    above.resize(numbered);
    above.append(IntervalRecord{above.constLast().EndDepth, {}, {}, {}});
    const VolumeLedger answered = std::get<VolumeLedger>(
        VolumeLedger::build(above, std::make_shared<const IntervalNumbers>(above, locale)));
    if (const auto &refusal = answered.answersRefusal())
        fail(QStringLiteral("no answers between the depths: ") + refusal->text());
    const double middle = (*answered.depthNumber(0) + *answered.depthNumber(answered.rowCount() - 1)) / 2;
    const Timings answer = measure(runs, {}, [&] {
        if (!std::holds_alternative<DepthAnswer>(answered.volumeAt(middle)))
            fail(QStringLiteral("no volume between the first and the last depth"));
    });

    std::printf("\nParts of the operations at %s lines (median of %d runs)\n", qPrintable(withThousands(largestLines)),
                runs);
    printTimes("text area to report text (TextArea::text)", textRead);
    printTimes("division (divideReport)", divide);
    printTimes("numbers read once (IntervalNumbers)", numbers);
    printTimes("interval checks (IntervalChecks)", checks);
    printTimes("column-end cuts (ColumnChecks::findCuts)", cuts);
    printTimes("volume ledger: table, totals, depths (VolumeLedger::build)", ledger);
    printTimes("chart content (ChartTable::content)", chartContents);
    printTimes("chart window built, not drawn (Form_Graph)", chartBuilt);
    printTimes(qPrintable(QStringLiteral("chart drawn from the %1 points that show").arg(withThousands(visiblePoints))),
               chartVisible);
    printTimes(qPrintable(QStringLiteral("chart drawn from all %1 points").arg(withThousands(pointsDrawn))),
               chartEvery);
    printTimes("an answer at a depth (VolumeLedger::volumeAt)", answer);
    return measureAnswers(filled->intervals, locale, runs);
}

// "Suggest column ends" on the largest report: the suggestion read off the whole text.
Timings measureSuggestion(const QString &path, int runs)
{
    const QString text = readReportFile(path).text;
    return measure(runs, {}, [&] {
        if (!ColumnSuggestion::suggest(text).found())
            fail(QStringLiteral("no column ends were suggested"));
    });
}

// The PDF report of the largest report as "Save as PDF..." and --pdf make it: its volume table
// with the cut, fill and net totals beside it, and its chart, built as the chart window builds
// it, written into memory. Also the table alone, for where the time goes.
Timings measurePdfReport(const QString &path, int runs)
{
    const auto filled = fillGrid(readReportFile(path).text, path, BenchReports::ColEnd1, BenchReports::ColEnd2,
                                 QLocale());
    if (!std::holds_alternative<FilledGrid>(filled))
        fail(QStringLiteral("Fill Grid refused the report"));
    const auto volumes = calculateVolumes(std::get<FilledGrid>(filled));
    if (!std::holds_alternative<std::shared_ptr<const VolumeTable>>(volumes))
        fail(QStringLiteral("the volume table could not be built"));
    const VolumeTable &table = *std::get<std::shared_ptr<const VolumeTable>>(volumes);
    if (table.ledger.totalsRefusal())
        fail(QStringLiteral("the report has no cut and fill totals"));
    const PdfReport report = pdfReportOf(table, QDate(2024, 3, 14));
    DepthChart chart;
    chart.setContent(chartContent(&table.ledger), QLocale());
    chart.resize(QSizeF(377, 313));

    qint64 bytes = 0;
    qsizetype pages = 0;
    const auto write = [&](const DepthChart *drawn) {
        const std::optional<QByteArray> pdf = pdfReport(report, drawn, QPageSize(QPageSize::A4));
        if (!pdf)
            fail(QStringLiteral("the PDF report could not be made"));
        bytes = pdf->size();
        // Each page is an object of its own, "/Type /Page", beside the one "/Type /Pages".
        pages = pdf->count("/Type /Page") - pdf->count("/Type /Pages");
    };
    const Timings tableOnly = measure(runs, {}, [&] { write(nullptr); });
    const Timings whole = measure(runs, {}, [&] { write(&chart); });

    std::printf("\nPDF report at %s lines (median of %d runs), %lld pages, %.1f MB\n",
                qPrintable(withThousands(largestLines)), runs, qlonglong(pages), double(bytes) / 1e6);
    printTimes("table alone (no chart)", tableOnly);
    printTimes("table and chart", whole);
    return whole;
}

// Start-up: the program in a process of its own, until its main window is shown.
Timings measureStartUp(const QString &binary, int runs)
{
    const QString settings = QFileInfo(binary).absolutePath() + QLatin1Char('/')
                             + QLatin1String(ColumnSettings::FileName);
    if (!QFileInfo::exists(settings))
        writeFile(settings, ColumnSettings::format(BenchReports::ColEnd1, BenchReports::ColEnd2));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TARVEL_EXIT_AFTER_SHOW"), QStringLiteral("1"));
    return measure(runs, {}, [&] {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(binary, {});
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished();
            fail(QStringLiteral("%1 did not quit after showing its window (a message box?)").arg(binary));
        }
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            std::fprintf(stderr, "%s", process.readAllStandardError().constData());
            fail(QStringLiteral("%1 ended with code %2").arg(binary).arg(process.exitCode()));
        }
    });
}

// Child mode (--run-child PROGRAM ARGS...): starts the program and waits for it, then prints
// its wall time in milliseconds, its own peak resident memory in kilobytes and the processor time
// that it took on all its threads, in milliseconds. A child's peak
// starts from what its parent held when it forked, so the program is started from this small
// process rather than from the benchmark, which holds hundreds of megabytes by then. What the
// program writes on standard output is dropped, so that only the figures come back; what it
// writes on standard error (the warnings' line of each report) is shown only where it fails.
int runChild(char *argv[])
{
    char errors[] = "/tmp/tarvel-bench-stderr-XXXXXX";
    const int errorFile = mkstemp(errors);
    if (errorFile < 0)
        return 1;
    unlink(errors);
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t pid = fork();
    if (pid < 0)
        return 1;
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null < 0 || dup2(null, STDOUT_FILENO) < 0 || dup2(errorFile, STDERR_FILENO) < 0)
            _exit(126);
        execv(argv[0], argv);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return 1;
    timespec end{};
    clock_gettime(CLOCK_MONOTONIC, &end);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        char buffer[4096];
        ssize_t got = 0;
        lseek(errorFile, 0, SEEK_SET);
        while ((got = read(errorFile, buffer, sizeof buffer)) > 0)
            std::fwrite(buffer, 1, size_t(got), stderr);
        return 1;
    }
    const double ms = double(end.tv_sec - start.tv_sec) * 1e3 + double(end.tv_nsec - start.tv_nsec) / 1e6;
    const auto cpuMs = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    // Kilobytes on Linux.
    std::printf("%.3f %ld %.3f\n", ms, usage.ru_maxrss, cpuMs(usage.ru_utime) + cpuMs(usage.ru_stime));
    return 0;
}

// A whole process's times over the runs, and the largest of its peaks.
struct ProcessFigures
{
    Timings wall;
    Timings cpu; // user and system time of all its threads
    qint64 peakKb = 0;

    // How many processors it kept busy on the whole.
    double cpuOverWall() const { return wall.median() > 0 ? cpu.median() / wall.median() : 0; }
};

// One run of `program` with `arguments` as a whole process, through --run-child; false when it
// did not end with status 0.
bool runWholeProcess(const QString &program, const QStringList &arguments, ProcessFigures &figures, bool warmUp)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(),
                  QStringList{QStringLiteral("--run-child"), program} + arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    const QList<QByteArray> figure = process.readAllStandardOutput().trimmed().split(' ');
    if (figure.size() != 3)
        return false;
    if (warmUp) { // the first run warms the caches up
        figures.wall.warmUp = figure[0].toDouble();
        figures.cpu.warmUp = figure[2].toDouble();
    } else {
        figures.wall.ms.append(figure[0].toDouble());
        figures.cpu.ms.append(figure[2].toDouble());
        figures.peakKb = qMax(figures.peakKb, figure[1].toLongLong());
    }
    return true;
}

// The Python that has Debian's pandas; the one first on PATH may be another without it.
const QString Python = QStringLiteral("/usr/bin/python3");

// Why the pandas row cannot be measured; empty when it can.
QString pandasMissing()
{
    QProcess probe;
    probe.start(Python, {QStringLiteral("-c"), QStringLiteral("import pandas")});
    if (!probe.waitForFinished(60000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return QStringLiteral("%1 has no pandas (Debian's python3-pandas; make bench installs it)").arg(Python);
    return {};
}

// mawk, from Debian (make bench installs it), which is the awk of a plain Debian system.
const QString Mawk = QStringLiteral("/usr/bin/mawk");

// The command line's job as an awk program: the lines that hold a ">", divided at the column
// ends e1 and e2, each interval's cut volume or else its fill volume summed in floating point,
// written to `out` with one decimal.
const QString MawkVolumes = QStringLiteral(
    "BEGIN { RS = \"\\r?\\n\"; ORS = \"\\r\\n\"; print \"Depth,Volume\" > out }\n"
    "index($0, \">\") {\n"
    "  n = split(substr($0, 1, e1), word, \" \")\n"
    "  volume = substr($0, e1 + 1, e2 - e1); if (volume ~ /^ *$/) volume = substr($0, e2 + 1)\n"
    "  print word[1] \",\" (rows++ ? sprintf(\"%.1f\", total) : \"0.0\") > out\n"
    "  total += volume; last = word[n]\n"
    "}\n"
    "END { print last \",\" sprintf(\"%.1f\", total) > out }\n");

QStringList mawkArguments(const QString &report, const QString &output)
{
    return {QStringLiteral("-v"), QStringLiteral("e1=%1").arg(BenchReports::ColEnd1),
            QStringLiteral("-v"), QStringLiteral("e2=%1").arg(BenchReports::ColEnd2),
            QStringLiteral("-v"), QStringLiteral("out=") + output,
            MawkVolumes,          report};
}

QStringList endsArguments()
{
    return {QStringLiteral("--ends"), QStringLiteral("%1,%2").arg(BenchReports::ColEnd1).arg(BenchReports::ColEnd2)};
}

QStringList plainArguments(int jobs, const QString &output, const QStringList &reports)
{
    return QStringList{QStringLiteral("--jobs"), QString::number(jobs), QString::number(BenchReports::ColEnd1),
                       QString::number(BenchReports::ColEnd2), output}
           + reports;
}

// The command line as a whole process on the largest report, from its start to its end with
// the volume CSV written; in turns with it the yardsticks of whole processes: a program on QtCore
// alone that prints its version beside `tarvel --version`, and the same job in plain C++ on the C
// library and in mawk beside `tarvel --volumes`; and the same pipeline in pandas where it is
// installed.
struct WholeProcesses
{
    ProcessFigures version;
    ProcessFigures qtCoreVersion;
    ProcessFigures volumes;
    ProcessFigures plain;
    std::optional<ProcessFigures> mawk;
    std::optional<ProcessFigures> pandas;
    QString mawkNote;   // why there is no mawk row
    QString pandasNote; // why there is no pandas row
};

// A yardstick program built beside the benchmark.
QString besideBenchmark(const char *name)
{
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(name);
    if (!QFileInfo(path).isExecutable())
        fail(QStringLiteral("%1 not found: build the target %2 too").arg(path, QLatin1String(name)));
    return path;
}

WholeProcesses measureWholeProcesses(const QString &binary, const QString &report, const QString &folder, int runs)
{
    const QString output = folder + QStringLiteral("/volumes.csv");
    const QString plainOutput = folder + QStringLiteral("/plain-volumes.csv");
    const QString mawkOutput = folder + QStringLiteral("/mawk-volumes.csv");
    const QString pandasOutput = folder + QStringLiteral("/pandas-volumes.csv");
    const QStringList volumes = endsArguments() + QStringList{QStringLiteral("--volumes"), output, report};
    const QStringList plain = plainArguments(1, plainOutput, {report});
    const QStringList pandas{QStringLiteral(TARVEL_BENCH_PANDAS_SCRIPT), report, QString::number(BenchReports::ColEnd1),
                             QString::number(BenchReports::ColEnd2), pandasOutput};
    const QString plainProgram = besideBenchmark("plain-volumes");
    const QString qtCoreProgram = besideBenchmark("qtcore-version");
    WholeProcesses figures;
    figures.pandasNote = pandasMissing();
    if (figures.pandasNote.isEmpty())
        figures.pandas.emplace();
    if (QFileInfo(Mawk).isExecutable())
        figures.mawk.emplace();
    else
        figures.mawkNote = QStringLiteral("%1 not found (Debian's mawk; make bench installs it)").arg(Mawk);
    for (int run = 0; run <= runs; ++run) {
        for (const QString &file : {output, plainOutput, mawkOutput, pandasOutput})
            QFile::remove(file);
        const bool warmUp = run == 0;
        if (!runWholeProcess(binary, {QStringLiteral("--version")}, figures.version, warmUp))
            fail(QStringLiteral("%1 --version did not end with status 0").arg(binary));
        if (!runWholeProcess(qtCoreProgram, {}, figures.qtCoreVersion, warmUp))
            fail(QStringLiteral("%1 did not end with status 0").arg(qtCoreProgram));
        if (!runWholeProcess(binary, volumes, figures.volumes, warmUp))
            fail(QStringLiteral("%1 --volumes did not end with status 0").arg(binary));
        if (!runWholeProcess(plainProgram, plain, figures.plain, warmUp))
            fail(QStringLiteral("%1 did not end with status 0").arg(plainProgram));
        if (figures.mawk && !runWholeProcess(Mawk, mawkArguments(report, mawkOutput), *figures.mawk, warmUp))
            fail(QStringLiteral("the mawk program did not end with status 0"));
        if (figures.pandas && !runWholeProcess(Python, pandas, *figures.pandas, warmUp))
            fail(QStringLiteral("the pandas pipeline (%1) did not end with status 0").arg(pandas.constFirst()));
    }
    // The header row, then one row per depth boundary: the intervals' and the last end depth.
    const QByteArray csv = readFile(output);
    if (csv.count("\r\n") != largestLines + 2)
        fail(QStringLiteral("the command line's volume CSV has not every row"));
    // The plain program does the same job: the same bytes.
    if (readFile(plainOutput) != csv)
        fail(QStringLiteral("the plain program's volume CSV is not the command line's"));
    if (figures.mawk && readFile(mawkOutput).count("\r\n") != largestLines + 2)
        fail(QStringLiteral("the mawk program's CSV has not every row"));
    if (figures.pandas && readFile(pandasOutput).count('\n') != largestLines + 2)
        fail(QStringLiteral("the pandas pipeline's CSV has not every row"));
    return figures;
}

// Many reports in one run of the command line, on every processor as it chooses, in turns with
// the plain program on one thread and on PlainThreads: what the machine gives to several threads
// is the yardstick of how many the command line keeps busy.
constexpr int ManyReports = 120;
constexpr int ManyReportLines = 5000;
constexpr int QuickManyReports = 8;
constexpr int QuickManyReportLines = 500;
constexpr int PlainThreads = 6;

struct ManyReportFigures
{
    int reports = 0;
    int lines = 0;
    ProcessFigures tarvel;
    ProcessFigures plainOne;
    ProcessFigures plainMany;
};

ManyReportFigures measureManyReports(const QString &binary, const QString &folder, bool quick, int runs)
{
    ManyReportFigures f;
    f.reports = quick ? QuickManyReports : ManyReports;
    f.lines = quick ? QuickManyReportLines : ManyReportLines;
    const QString reports = folder + QStringLiteral("/many");
    QStringList paths;
    for (const QString &sub :
         {QStringLiteral("/many"), QStringLiteral("/many-tarvel"), QStringLiteral("/many-plain")}) {
        if (!QDir().mkpath(folder + sub))
            fail(QStringLiteral("cannot make %1").arg(folder + sub));
    }
    for (int k = 0; k < f.reports; ++k) {
        paths.append(reports + QStringLiteral("/report-%1.txt").arg(k, 3, 10, QLatin1Char('0')));
        writeFile(paths.constLast(), BenchReports::intervalReport(f.lines, Seed + quint32(k)));
    }
    const QString tarvelOutput = folder + QStringLiteral("/many-tarvel/{name}.csv");
    const QString plainOutput = folder + QStringLiteral("/many-plain/{name}.csv");
    const QStringList arguments = endsArguments() + QStringList{QStringLiteral("--volumes"), tarvelOutput} + paths;
    const QString plainProgram = besideBenchmark("plain-volumes");
    for (int run = 0; run <= runs; ++run) {
        const bool warmUp = run == 0;
        if (!runWholeProcess(binary, arguments, f.tarvel, warmUp))
            fail(QStringLiteral("%1 --volumes on %2 reports did not end with status 0").arg(binary).arg(f.reports));
        if (!runWholeProcess(plainProgram, plainArguments(1, plainOutput, paths), f.plainOne, warmUp)
            || !runWholeProcess(plainProgram, plainArguments(PlainThreads, plainOutput, paths), f.plainMany, warmUp))
            fail(QStringLiteral("%1 did not end with status 0").arg(plainProgram));
    }
    // Every report's file whole: the plain program's bytes.
    for (const QString &path : std::as_const(paths)) {
        const QString name = QFileInfo(path).completeBaseName() + QStringLiteral(".csv");
        const QByteArray csv = readFile(folder + QStringLiteral("/many-tarvel/") + name);
        if (csv.count("\r\n") != f.lines + 2 || csv != readFile(folder + QStringLiteral("/many-plain/") + name))
            fail(QStringLiteral("the command line's %1 is not whole").arg(name));
    }
    return f;
}

// The peak memory of a child that runs the whole chain on `file` (none: the program alone).
qint64 measurePeakMemory(const QString &file)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList args{QStringLiteral("--peak-memory")};
    if (!file.isEmpty())
        args.append(file);
    process.start(QCoreApplication::applicationFilePath(), args);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        fail(QStringLiteral("the peak-memory run failed"));
    bool ok = false;
    const qint64 kb = process.readAllStandardOutput().trimmed().toLongLong(&ok);
    if (!ok)
        fail(QStringLiteral("the peak-memory run printed no figure"));
    return kb;
}

int peakMemoryChild(const QString &file)
{
    {
        Started s;
        if (!file.isEmpty()) {
            ReportActions::loadReport(file, *s.TextEdit(), s.services, s.window.get());
            settle();
            s.ComFillGrid()->click();
            settle();
            const qsizetype rows = s.program->model.intervals().size();
            s.Com_Calculate()->click();
            if (!waitFor([&] { return s.volumeWindow() && GridCalc(s.volumeWindow())->rows() == rows; }))
                fail(QStringLiteral("the volume window did not build its table"));
            ComGraph(s.volumeWindow())->click();
            settle();
            if (seriesPixels(s.program->graph.window()->grab().toImage()) < 100)
                fail(QStringLiteral("the chart shows no line"));
            s.checkNoMessage("the chain");
        }
        std::printf("%lld\n", peakResidentKb());
    }
    return 0;
}

int profile(const QString &op, int times)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("intervals.txt"));
    writeFile(path, BenchReports::intervalReport(LargestReport, Seed));
    Started s;
    const auto load = [&] {
        ReportActions::loadReport(path, *s.TextEdit(), s.services, s.window.get());
        settle();
    };
    const auto fill = [&] {
        s.ComFillGrid()->click();
        settle();
    };
    load();
    fill();
    s.Com_Calculate()->click();
    if (!waitFor([&] { return s.volumeWindow() && GridCalc(s.volumeWindow())->rows() == largestLines + 2; }))
        fail(QStringLiteral("the volume window did not build its table"));
    Form_Calculate *calculate = s.volumeWindow();
    auto *bar = s.HScrollCol(1);
    // compare, compared-chart: two reports of answering depths.
    std::shared_ptr<const VolumeLedger> own, other;
    std::optional<Comparison> compared;
    if (op.startsWith(QLatin1String("compare"))) {
        const Intervals &generated = s.program->model.filled()->intervals;
        own = answeringLedger(generated, QLocale(), 7);
        other = answeringLedger(generated, QLocale(), 11);
        compared = comparisonOf(own, other);
    }
    if (op == QLatin1String("cut")) {
        s.TextEdit()->setText(everyLineCut());
        fill();
    }
    for (int k = 0; k < times; ++k) {
        if (op == QLatin1String("cut")) {
            bar->setValue(BenchReports::ColEnd1 + k % 2);
            settle();
            s.TextEdit()->viewport()->repaint();
        } else if (op == QLatin1String("load")) {
            load();
        } else if (op == QLatin1String("fill")) {
            fill();
        } else if (op == QLatin1String("calculate")) {
            calculate->Form_Activate();
            settle();
        } else if (op == QLatin1String("graph")) {
            delete s.program->graph.window();
            ComGraph(calculate)->click();
            settle();
            s.program->graph.window()->grab();
        } else if (op == QLatin1String("compare")) {
            comparisonOf(own, other).csv();
        } else if (op == QLatin1String("compared-chart")) {
            drawComparison(*compared, QLocale());
        } else {
            fail(QStringLiteral("no operation %1").arg(op));
        }
    }
    s.checkNoMessage(qPrintable(op));
    return 0;
}

QString cpuName()
{
    QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
    if (cpuinfo.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : cpuinfo.readAll().split('\n')) {
            if (line.startsWith("model name"))
                return QString::fromLatin1(line.mid(line.indexOf(':') + 1).trimmed());
        }
    }
    return QStringLiteral("unknown processor");
}

QtMessageHandler standardHandler = nullptr;

// The offscreen platform's notes on what it cannot do would bury the figures.
void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("does not support raise()"))
        || message.contains(QLatin1String("does not support propagateSizeHints()"))
        || message.startsWith(QLatin1String("QStandardPaths:")))
        return;
    if (standardHandler)
        standardHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

struct Target
{
    QString what;
    QString figure;
    QString ratio;  // the figure beside its yardstick
    QString target; // what the ratio must be, and what that comes to in this run
    bool met;
};

// The yardsticks on the machine where the targets in milliseconds were last measured (the shared
// 2-core machine of release 1.1.0, Qt 6.4.2; the medians of three runs of this benchmark). A
// target of T ms is T / yardstick times the yardstick, and so it is judged on any machine.
constexpr double SetMemchrLargestMs = 0.21; // memchr pass over the 32,765 lines
constexpr double SetMemchrPagedMs = 10.5;   // memchr pass over the 70 MB paged report
constexpr double SetBareStartMs = 13.3;     // tarvel --version of release 1.1.0, as a whole process
// A QtCore program that prints its version, measured beside that (4.3 ms beside 13 ms).
constexpr double SetQtCoreStartMs = 4.3;

} // namespace

int main(int argc, char *argv[])
{
    // A line at a time: a run that the leak check ends at exit shows all it had measured, not
    // what a full buffer held.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc >= 3 && std::strcmp(argv[1], "--run-child") == 0)
        return runChild(argv + 2);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    standardHandler = qInstallMessageHandler(quietHandler);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tarvel-bench"));

    const QStringList args = QCoreApplication::arguments();
    if (args.size() >= 2 && args[1] == QLatin1String("--peak-memory"))
        return peakMemoryChild(args.value(2));
    if (args.size() >= 3 && args[1] == QLatin1String("--profile"))
        return profile(args[2], args.size() >= 4 ? args[3].toInt() : 50);
    const bool quick = args.size() >= 2 && args[1] == QLatin1String("--quick");
    int runs = quick ? 1 : 7;
    if (args.size() >= 3 && args[1] == QLatin1String("--runs"))
        runs = qMax(5, args[2].toInt());
    if (quick)
        largestLines = QuickReport;

    QTemporaryDir dir;
    if (!dir.isValid())
        fail(QStringLiteral("no temporary folder"));

    QList<SizeFigures> sizes;
    for (const int lines : quick ? QList<int>{QuickReport} : QList<int>{1000, 8000, LargestReport}) {
        SizeFigures f;
        f.name = QStringLiteral("%1 interval lines").arg(withThousands(lines));
        f.lines = lines;
        sizes.append(f);
    }
    SizeFigures paged;
    paged.name = QStringLiteral("paged report with %1 interval lines").arg(withThousands(largestLines));
    paged.lines = largestLines;
    paged.paged = true;
    sizes.append(paged);

    std::printf("tarvel-bench: %s, %d cores, Qt %s, platform %s; median of %d runs after a warm-up, (min .. max)\n",
                qPrintable(cpuName()), QThread::idealThreadCount(), qVersion(),
                qPrintable(QGuiApplication::platformName()), runs);
    if (quick)
        std::printf("quick run: every part once on a small report; the figures mean nothing\n");
    std::printf("xN memchr: the figure over one memchr pass over the same report's line ends, in this run\n");

    QString largestPath;
    for (SizeFigures &f : sizes) {
        const QByteArray bytes = f.paged ? BenchReports::pagedReport(
                                     f.lines, quick ? QuickPagedReportBytes : PagedReportBytes, Seed)
                                         : BenchReports::intervalReport(f.lines, Seed);
        const QString path = dir.filePath(f.paged ? QStringLiteral("paged-report.txt")
                                                  : QStringLiteral("intervals-%1.txt").arg(f.lines));
        writeFile(path, bytes);
        f.bytes = bytes.size();
        if (!f.paged && f.lines == largestLines)
            largestPath = path;

        f.memchr = memchrPass(bytes, runs);
        measureReport(f, path, runs);

        std::printf("\n%s, %.1f MB\n", qPrintable(f.name), double(f.bytes) / 1e6);
        std::printf("  %-44s %9.3f ms   (%.3f .. %.3f)\n", "memchr pass over the line ends (yardstick)",
                    f.memchr.median(), f.memchr.min(), f.memchr.max());
        yardstickMs = f.memchr.median();
        printRate("report loading: item reader, from the file", f.bytes, f.readerFile);
        printRate("report loading: item reader, from memory", f.bytes, f.readerMemory);
        printTimes("report loading: file to text area", f.load);
        if (!f.paged) {
            std::printf("  %-44s %9.2f ms   (one run)\n", "Fill Grid, first after loading", f.fill.warmUp);
            printTimes("Fill Grid", f.fill);
            if (f.calculateFirst)
                std::printf("  %-44s %9.2f ms   (one run)\n", "Calculate, first (volume window opened)",
                            *f.calculateFirst);
            printTimes("Calculate (volume window activated)", f.calculate);
            printTimes("Graph (chart window built, first frame)", f.graph);
        }
    }
    const SizeFigures &largest = sizes[sizes.size() - 2];
    const SizeFigures &pagedFigures = sizes.constLast();

    yardstickMs = largest.memchr.median();
    const AnswerFigures answers = printParts(largestPath, runs);
    const CheckFigures checks = measureChecks(largestPath, runs);
    const Timings pdf = measurePdfReport(largestPath, runs);
    const Timings suggestion = measureSuggestion(largestPath, runs);
    printTimes("Suggest column ends (ColumnSuggestion::suggest)", suggestion);
    yardstickMs = 0;

    const QString tarvel = QCoreApplication::applicationDirPath() + QStringLiteral("/tarvel");
    if (!QFileInfo(tarvel).isExecutable())
        fail(QStringLiteral("%1 not found: build the target tarvel too").arg(tarvel));
    const Timings startUp = measureStartUp(tarvel, runs);
    const WholeProcesses processes = measureWholeProcesses(tarvel, largestPath, dir.path(), runs);
    const ManyReportFigures many = measureManyReports(tarvel, dir.path(), quick, runs);
    const double qtCoreStart = processes.qtCoreVersion.wall.median();
    const double version = processes.version.wall.median();
    const double commandLine = processes.volumes.wall.median();
    const double plain = processes.plain.wall.median();
    const auto printProcess = [&](const char *what, const Timings &t, qint64 peakKb) {
        std::printf("  %-44s %9.2f ms   (%.2f .. %.2f)   x%.1f QtCore start", what, t.median(), t.min(), t.max(),
                    t.median() / qtCoreStart);
        if (peakKb > 0)
            std::printf(", peak %.1f MB", double(peakKb) / 1024);
        std::printf("\n");
    };
    std::printf("\nWhole processes, %s lines, in turns (median of %d runs)\n", qPrintable(withThousands(largestLines)),
                runs);
    printProcess("QtCore program printing its version (yardstick)", processes.qtCoreVersion.wall,
                 processes.qtCoreVersion.peakKb);
    printProcess("tarvel --version", processes.version.wall, processes.version.peakKb);
    printProcess("tarvel --volumes, to the volume CSV", processes.volumes.wall, processes.volumes.peakKb);
    std::printf("  %-44s %9.2f ms\n", "  the same over tarvel --version", commandLine - version);
    printProcess("plain C++ on the C library (yardstick)", processes.plain.wall, processes.plain.peakKb);
    std::printf("  %-44s %9.2f x\n", "  tarvel --volumes over plain C++", commandLine / plain);
    if (processes.mawk) {
        printProcess("mawk, floating-point sums (yardstick)", processes.mawk->wall, processes.mawk->peakKb);
        std::printf("  %-44s %9.2f x\n", "  tarvel --volumes over mawk", commandLine / processes.mawk->wall.median());
    } else {
        std::printf("  mawk: skipped, %s\n", qPrintable(processes.mawkNote));
    }
    if (processes.pandas) {
        printProcess("pandas: read_fwf, cumsum, to_csv", processes.pandas->wall, processes.pandas->peakKb);
        std::printf("  %-44s %9.1f x    (goal: at least x30)\n", "  pandas over tarvel --volumes",
                    processes.pandas->wall.median() / commandLine);
    } else {
        std::printf("  pandas: skipped, %s\n", qPrintable(processes.pandasNote));
    }
    printProcess("start-up to the main window shown", startUp, 0);

    std::printf("\n%d reports of %s lines in one run, in turns (median of %d runs)\n", many.reports,
                qPrintable(withThousands(many.lines)), runs);
    const auto printMany = [](const char *what, const ProcessFigures &f) {
        std::printf("  %-44s %9.2f ms   (%.2f .. %.2f)   cpu/wall %.2f\n", what, f.wall.median(), f.wall.min(),
                    f.wall.max(), f.cpuOverWall());
    };
    printMany("tarvel --volumes, as many at a time as cores", many.tarvel);
    printMany("plain C++, one thread (yardstick)", many.plainOne);
    printMany(qPrintable(QStringLiteral("plain C++, %1 threads (yardstick)").arg(PlainThreads)), many.plainMany);
    const double plainSpeedUp = many.plainOne.wall.median() / many.plainMany.wall.median();
    std::printf("  %-44s %9.2f x\n", qPrintable(QStringLiteral("  plain: one thread over %1").arg(PlainThreads)),
                plainSpeedUp);

    const qint64 idleKb = measurePeakMemory({});
    const qint64 peakKb = measurePeakMemory(largestPath);
    std::printf("\nMemory\n");
    std::printf("  %-44s %9.1f MB\n", "peak resident memory, program started", double(idleKb) / 1024);
    std::printf(
        "  %-44s %9.1f MB\n",
        qPrintable(QStringLiteral("peak resident memory, %1 lines end to end").arg(withThousands(largestLines))),
        double(peakKb) / 1024);

    if (quick) {
        std::printf("\nquick run: no target judged\n");
        return 0;
    }

    // Cost per line: flat when the largest report costs no more per line than the middle one.
    std::printf("\nCost per line (median / lines), in microseconds\n");
    std::printf("  %-34s %10s %10s %10s  %s\n", "operation", "1,000", "8,000", "32,765", "growth 8,000 -> 32,765");
    const auto perLine = [&](const char *what, const std::function<const Timings &(const SizeFigures &)> &of) {
        double cost[3];
        for (int k = 0; k < 3; ++k)
            cost[k] = of(sizes[k]).median() * 1e3 / sizes[k].lines;
        const double growth = cost[2] / cost[1];
        std::printf("  %-34s %10.3f %10.3f %10.3f  x%.2f %s\n", what, cost[0], cost[1], cost[2], growth,
                    growth <= 1.5 ? "flat" : "grows");
    };
    perLine("item reader, from the file", [](const SizeFigures &f) -> const Timings & { return f.readerFile; });
    perLine("file to text area", [](const SizeFigures &f) -> const Timings & { return f.load; });
    perLine("Fill Grid", [](const SizeFigures &f) -> const Timings & { return f.fill; });
    perLine("Calculate", [](const SizeFigures &f) -> const Timings & { return f.calculate; });
    perLine("Graph", [](const SizeFigures &f) -> const Timings & { return f.graph; });

    // Each target is a ratio to its yardstick in this run; in brackets what it comes to here.
    QList<Target> targets;
    const auto ratioTarget = [&](const QString &what, double figureMs, const QString &figure, double yardstick,
                                 double limit, const char *name) {
        targets.append({what, figure, QStringLiteral("x%1").arg(figureMs / yardstick, 0, 'f', 1),
                        QStringLiteral("at most x%1 %2 (%3 ms here)")
                            .arg(limit, 0, 'f', 1)
                            .arg(QLatin1String(name))
                            .arg(limit * yardstick, 0, 'f', 1),
                        figureMs / yardstick <= limit});
    };
    const auto msTarget = [&](const QString &what, const Timings &t, double setMs) {
        ratioTarget(what, t.median(), QStringLiteral("%1 ms").arg(t.median(), 0, 'f', 1), largest.memchr.median(),
                    setMs / SetMemchrLargestMs, "memchr");
    };
    msTarget(QStringLiteral("Fill Grid with its checks, 32,765 lines"), largest.fill, 10);
    msTarget(QStringLiteral("Bands and warnings, column-end change"), checks.columnChange, 16);
    msTarget(QStringLiteral("Bands and warnings, edit of the text"), checks.edit, 16);
    msTarget(QStringLiteral("Every line cut, column-end change"), checks.badColumnChange, 16);
    msTarget(QStringLiteral("Every line cut, edit of the text"), checks.badEdit, 16);
    msTarget(QStringLiteral("Every row flagged, Fill Grid with its checks"), checks.badFill, 10);
    msTarget(QStringLiteral("Calculate, 32,765 lines"), largest.calculate, 10);
    msTarget(QStringLiteral("Factored totals, 32,765 lines"), answers.factors, 5);
    msTarget(QStringLiteral("Bands at a 0.1 step, 32,765 lines"), answers.bands, 5);
    msTarget(QStringLiteral("Stage-storage at a 0.1 step, 32,765 lines"), answers.stageStorage, 5);
    msTarget(QStringLiteral("Suggest column ends, 32,765 lines"), suggestion, 16);
    // At least 1000 MB/s: at most a millisecond for each megabyte.
    const double readerMs = pagedFigures.readerFile.median();
    ratioTarget(QStringLiteral("Item reader, 70 MB with few matching lines"), readerMs,
                QStringLiteral("%1 MB/s").arg(megabytesPerSecond(pagedFigures.bytes, readerMs), 0, 'f', 0),
                pagedFigures.memchr.median(), double(pagedFigures.bytes) / 1e6 / SetMemchrPagedMs, "memchr");
    msTarget(QStringLiteral("Report loading end to end, 32,765 lines"), largest.load, 200);
    msTarget(QStringLiteral("Chart window, 32,766 points"), largest.graph, 20);
    msTarget(QStringLiteral("Comparison table, two reports of 32,765 lines"), answers.comparison, 10);
    msTarget(QStringLiteral("Chart of two reports compared, 32,766 points each"), answers.comparedChart, 20);
    msTarget(QStringLiteral("PDF report in memory, 32,765 lines"), pdf, 300);
    ratioTarget(QStringLiteral("Start-up to the main window shown"), startUp.median(),
                QStringLiteral("%1 ms").arg(startUp.median(), 0, 'f', 1), qtCoreStart, 300 / SetQtCoreStartMs,
                "QtCore start");
    ratioTarget(QStringLiteral("tarvel --version"), version, QStringLiteral("%1 ms").arg(version, 0, 'f', 1),
                qtCoreStart, 1.3, "QtCore start");
    // At most 20 ms over the bare start of release 1.1.0 on the machine the targets were set on.
    ratioTarget(QStringLiteral("Command line to the volume CSV, 32,765 lines"), commandLine,
                QStringLiteral("%1 ms").arg(commandLine, 0, 'f', 1), qtCoreStart,
                (SetBareStartMs + 20) / SetQtCoreStartMs, "QtCore start");
    ratioTarget(QStringLiteral("The same against plain C++"), commandLine,
                QStringLiteral("%1 ms").arg(commandLine, 0, 'f', 1), plain, 1.5, "plain C++");
    if (processes.mawk)
        ratioTarget(QStringLiteral("The same against mawk"), commandLine,
                    QStringLiteral("%1 ms").arg(commandLine, 0, 'f', 1), processes.mawk->wall.median(), 0.5, "mawk");
    const double busy = many.tarvel.cpuOverWall();
    targets.append(
        {QStringLiteral("%1 reports of %2 lines: cores busy").arg(many.reports).arg(withThousands(many.lines)),
         QStringLiteral("cpu/wall %1").arg(busy, 0, 'f', 1), QString(),
         QStringLiteral("at least 3 (plain C++: x%1 on %2 threads)").arg(plainSpeedUp, 0, 'f', 1).arg(PlainThreads),
         busy >= 3});
    const double peakMb = double(processes.volumes.peakKb) / 1024;
    targets.append({QStringLiteral("Command line, peak resident memory"),
                    QStringLiteral("%1 MB").arg(peakMb, 0, 'f', 1), QString(), QStringLiteral("at most 30 MB"),
                    peakMb <= 30});
    if (processes.pandas) {
        const double over = processes.pandas->wall.median() / commandLine;
        targets.append({QStringLiteral("pandas' pipeline over the command line"),
                        QStringLiteral("%1 ms").arg(processes.pandas->wall.median(), 0, 'f', 0),
                        QStringLiteral("x%1").arg(over, 0, 'f', 1), QStringLiteral("at least x30"), over >= 30});
    }

    std::printf("\nTargets, judged by the ratio to the yardstick (memchr, or a program of the same run)\n");
    for (const Target &t : targets) {
        std::printf("  %-44s %10s %8s   %-42s %s\n", qPrintable(t.what), qPrintable(t.figure), qPrintable(t.ratio),
                    qPrintable(t.target), t.met ? "met" : "missed");
    }
    return 0;
}
