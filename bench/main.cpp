// tarvel-bench: times every operation of the program on generated reports, through the real
// windows under the offscreen platform, and checks the figures against the performance targets.
//
//   tarvel-bench [--runs N]          the whole benchmark
//   tarvel-bench --peak-memory FILE  (child mode) load, fill, calculate and graph FILE, then
//                                    print the process's peak resident memory
//   tarvel-bench --profile OP [N]    repeat one operation (load, fill, calculate, graph) N times
//                                    on the largest report, for a profiler to watch; cut: a
//                                    column-end change where every line is cut
//   tarvel-bench --run-child PROGRAM ARGS...
//                                    (child mode) run PROGRAM, print its time and peak memory
//
// The command line is measured as a whole process, as a user starts it: `tarvel --ends 20,35
// --volumes FILE REPORT`, from its start to its end, with its own peak resident memory.
#include "benchservices.h"
#include "reports.h"
#include "stats.h"

#include "app/form_tarvel.h"
#include "app/program.h"
#include "columns/columnchecks.h"
#include "columns/columnsettings.h"
#include "columns/ui/columnends.h"
#include "platform/chartcontrol.h"
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "report/intervalchecks.h"
#include "report/intervals.h"
#include "report/reportreader.h"
#include "report/ui/reportactions.h"
#include "volume/charttable.h"
#include "volume/ui/form_calculate.h"
#include "volume/ui/form_graph.h"
#include "volume/ui/pdfreport.h"
#include "volume/volumetable.h"

#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include <ctime>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int LargestReport = 32765;
constexpr qint64 PagedReportBytes = 70'000'000;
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
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail(QStringLiteral("cannot write %1").arg(path));
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1").arg(path));
    return file.readAll();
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

// A window's control of that name, the system's own.
template<typename W>
W *controlOf(const QWidget *window, const char *name)
{
    W *found = window->findChild<W *>(QLatin1String(name));
    if (!found)
        fail(QStringLiteral("%1 has no %2").arg(window->objectName(), QLatin1String(name)));
    return found;
}

// The program as main() starts it, on the benchmark's own services: the column ends come
// from a settings file that holds 20 and 35.
struct Started
{
    explicit Started(const QString &folder)
        : services(folder)
        , program(services)
        , window(std::make_unique<Form_Tarvel>(program))
        , TextEdit(control<TextArea>("TextEdit"))
        , ComFillGrid(control<QPushButton>("ComFillGrid"))
        , Com_Calculate(control<QPushButton>("Com_Calculate"))
        , GridTarvel(control<FlexGrid>("GridTarvel"))
    {
        window->show();
        if (!waitFor([&] { return window->isVisible(); }))
            fail(QStringLiteral("the main window was not shown"));
        settle();
        if (window->columns().ColEnd(1) != BenchReports::ColEnd1 || window->columns().ColEnd(2) != BenchReports::ColEnd2)
            fail(QStringLiteral("the column ends were not loaded from settings.ini"));
        baseTitle = window->windowTitle();
    }

    ~Started()
    {
        delete program.graph.window();
        delete window->calculateWindow();
        window.reset();
    }

    Form_Calculate *calculate() const { return window->calculateWindow(); }

    // The main window's control of that name, the system's own.
    template<typename W>
    W *control(const char *name) const
    {
        return controlOf<W>(window.get(), name);
    }

    void checkNoMessage(const char *operation) const
    {
        if (!services.messages.isEmpty())
            fail(QStringLiteral("%1 showed \"%2\"").arg(QLatin1String(operation), services.messages.constFirst()));
    }

    BenchServices services;
    Program program;
    std::unique_ptr<Form_Tarvel> window;
    TextArea *TextEdit;
    QPushButton *ComFillGrid;
    QPushButton *Com_Calculate;
    FlexGrid *GridTarvel;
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
};

double megabytesPerSecond(qint64 bytes, double ms)
{
    return ms > 0 ? double(bytes) / 1e6 / (ms / 1e3) : 0;
}

void printTimes(const char *what, const Timings &t)
{
    std::printf("  %-44s %9.2f ms   (%.2f .. %.2f)\n", what, t.median(), t.min(), t.max());
}

void printRate(const char *what, qint64 bytes, const Timings &t)
{
    std::printf("  %-44s %9.0f MB/s (%.0f .. %.0f)\n", what, megabytesPerSecond(bytes, t.median()),
                megabytesPerSecond(bytes, t.max()), megabytesPerSecond(bytes, t.min()));
}

void measureReport(SizeFigures &f, const QString &path, const QString &folder, int runs)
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

    Started s(folder);
    f.load = measure(
        runs, [&] { s.window->setWindowTitle(s.baseTitle); },
        [&] {
            s.window->openReport(path);
            settle();
        });
    s.checkNoMessage("report loading");
    if (s.TextEdit->blockCount() != expectedBlocks)
        fail(QStringLiteral("the text area holds %1 lines, not %2").arg(s.TextEdit->blockCount()).arg(f.lines));
    if (f.paged)
        return; // the same text as the largest interval report: the rest would measure the same

    f.fill = measure(runs, {}, [&] {
        s.ComFillGrid->click();
        settle();
    });
    s.checkNoMessage("Fill Grid");
    if (s.program.model.intervals().size() != f.lines + 2 || s.GridTarvel->rows() != f.lines + 2)
        fail(QStringLiteral("Fill Grid made %1 intervals, not %2").arg(s.program.model.intervals().size() - 2).arg(f.lines));

    // The first Calculate opens the volume window, whose activation builds the table.
    const int volumeRows = f.lines + 2;
    QElapsedTimer first;
    first.start();
    s.Com_Calculate->click();
    if (!waitFor([&] { return s.calculate() && controlOf<FlexGrid>(s.calculate(), "GridCalc")->rows() == volumeRows; }))
        fail(QStringLiteral("the volume window did not build its table"));
    f.calculateFirst = double(first.nsecsElapsed()) / 1e6;
    s.checkNoMessage("Calculate");

    Form_Calculate *calculate = s.calculate();
    f.calculate = measure(runs, {}, [&] {
        calculate->Form_Activate();
        settle();
    });
    s.checkNoMessage("Calculate");
    const FlexGrid *grid = controlOf<FlexGrid>(calculate, "GridCalc");
    if (grid->rows() != volumeRows || grid->textMatrix(volumeRows - 1, 1).isEmpty())
        fail(QStringLiteral("the volume table is not complete"));

    // Graph: the chart table copied from the volume table, the chart window built and shown,
    // and its first frame drawn into an image. A closed chart window is built afresh.
    int drawn = 0;
    f.graph = measure(
        runs,
        [&] {
            delete s.program.graph.window();
            settle();
        },
        [&] {
            // The chart lays itself out on the first turn of the event loop and draws there; the
            // grab then draws that frame once more, into an image.
            controlOf<QPushButton>(calculate, "ComGraph")->click();
            settle();
            Form_Graph *graph = s.program.graph.window();
            const QImage image = graph->grab().toImage();
            drawn = seriesPixels(image);
        });
    s.checkNoMessage("Graph");
    if (s.program.model.chartTable().rows() != volumeRows)
        fail(QStringLiteral("the chart table has %1 rows, not %2").arg(s.program.model.chartTable().rows()).arg(volumeRows));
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
    return QStringLiteral("123456789012345678901234567890123456789012345678901234567890\r\n").repeated(LargestReport);
}

void measureChangeAndEdit(Started &s, Timings &columnChange, Timings &edit, int runs)
{
    const auto redraw = [&] {
        settle();
        s.TextEdit->viewport()->repaint();
    };
    auto *bar = s.control<HScrollBar>("HScrollCol(1)");
    const int end = bar->value();
    int k = 0;
    columnChange = measure(runs, {}, [&] {
        bar->setValue(++k % 2 ? end + 1 : end);
        redraw();
    });
    // A character typed at the end of the first line and taken back, as the keys do it.
    QTextCursor cursor(s.TextEdit->document());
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

CheckFigures measureChecks(const QString &path, const QString &folder, int runs)
{
    CheckFigures f;
    {
        Started s(folder);
        if (!s.window->openReport(path))
            fail(QStringLiteral("the report could not be loaded"));
        s.ComFillGrid->click();
        settle();
        measureChangeAndEdit(s, f.columnChange, f.edit, runs);
        s.checkNoMessage("the checks");
    }

    Started s(folder);
    s.TextEdit->setText(everyLineCut());
    settle();
    f.badFill = measure(runs, {}, [&] {
        s.ComFillGrid->click();
        settle();
    });
    if (s.program.model.checks().warningCount() != 2 * LargestReport)
        fail(QStringLiteral("the checks found %1 warnings, not %2").arg(s.program.model.checks().warningCount()).arg(2 * LargestReport));
    measureChangeAndEdit(s, f.badColumnChange, f.badEdit, runs);
    if (controlOf<WarningSign>(s.window.get(), "SignCol(1)")->warning().isEmpty())
        fail(QStringLiteral("the sign of End Column 1 says nothing of the cut lines"));
    s.checkNoMessage("the checks of the bad input");

    std::printf("\nChecks at %s lines (median of %d runs)\n", qPrintable(withThousands(LargestReport)), runs);
    printTimes("column-end change: bands, marks, signs, status", f.columnChange);
    printTimes("edit of the text: the same", f.edit);
    printTimes("every line cut: column-end change", f.badColumnChange);
    printTimes("every line cut: edit of the text", f.badEdit);
    printTimes("every row flagged: Fill Grid with its checks", f.badFill);
    return f;
}

// Where the time of the largest report's operations goes: the computing steps alone.
void printParts(const QString &path, const QString &folder, int runs)
{
    Started s(folder);
    ReportActions::loadReport(path, *s.TextEdit, s.services, s.window.get());
    settle();
    const QString text = s.TextEdit->text();
    const Timings textRead = measure(runs, {}, [&] {
        if (s.TextEdit->text().size() != text.size())
            fail(QStringLiteral("the report text changed"));
    });
    const Timings divide = measure(runs, {}, [&] {
        if (!std::holds_alternative<Division>(divideReport(text, BenchReports::ColEnd1, BenchReports::ColEnd2)))
            fail(QStringLiteral("the division was refused"));
    });
    const Division division = std::get<Division>(divideReport(text, BenchReports::ColEnd1, BenchReports::ColEnd2));
    const Timings checks = measure(runs, {}, [&] {
        if (IntervalChecks(division.intervals, QLocale()).intervalCount() != LargestReport)
            fail(QStringLiteral("the checks saw another list"));
    });
    const Timings cuts = measure(runs, {}, [&] {
        ColumnChecks::findCuts(text, BenchReports::ColEnd1, BenchReports::ColEnd2);
    });
    s.ComFillGrid->click();
    settle();
    const QLocale locale;
    const Timings volumes = measure(runs, {}, [&] {
        if (!buildVolumeTable(s.program.model.intervals(), locale))
            fail(QStringLiteral("the volume table could not be built"));
    });
    s.Com_Calculate->click();
    if (!waitFor([&] { return s.calculate() && controlOf<FlexGrid>(s.calculate(), "GridCalc")->rows() == LargestReport + 2; }))
        fail(QStringLiteral("the volume window did not build its table"));
    const auto table = std::get<std::shared_ptr<const VolumeTable>>(s.program.model.volumes());
    const Timings chartTable = measure(runs, {}, [&] { chartTableOf(table->rows); });
    const Timings chartBuilt = measure(runs, {}, [&] { Form_Graph graph(table, s.services); });

    std::printf("\nParts of the operations at %s lines (median of %d runs)\n", qPrintable(withThousands(LargestReport)), runs);
    printTimes("text area to report text (TextArea::text)", textRead);
    printTimes("division (divideReport)", divide);
    printTimes("interval checks (IntervalChecks)", checks);
    printTimes("column-end cuts (ColumnChecks::findCuts)", cuts);
    printTimes("volume table (buildVolumeTable)", volumes);
    printTimes("chart table (chartTableOf)", chartTable);
    printTimes("chart window built, not drawn (Form_Graph)", chartBuilt);
}

// The PDF report of the largest report: its volume table and its chart, built as the chart
// window builds it, written into memory. Also the table alone, for where the time goes.
Timings measurePdfReport(const QString &path, int runs)
{
    const auto intervals = divideReport(readReportFile(path).text, BenchReports::ColEnd1, BenchReports::ColEnd2);
    const std::optional<QList<VolumeRow>> rows =
        std::holds_alternative<Division>(intervals) ? buildVolumeTable(std::get<Division>(intervals).intervals, QLocale())
                                                     : std::nullopt;
    if (!rows)
        fail(QStringLiteral("the volume table could not be built"));
    const PdfReport report{path, BenchReports::ColEnd1, BenchReports::ColEnd2, QDate(2024, 3, 14), {},
                           volumeTableCells(*rows)};
    ChartControl chart;
    chart.setData(chartTableOf(*rows));
    chart.resize(377, 313);
    chart.show();
    settle();

    qint64 bytes = 0;
    const auto write = [&](QChart *drawn) {
        const std::optional<QByteArray> pdf = pdfReport(report, drawn, QPageSize(QPageSize::A4));
        if (!pdf)
            fail(QStringLiteral("the PDF report could not be made"));
        bytes = pdf->size();
    };
    const Timings tableOnly = measure(runs, {}, [&] { write(nullptr); });
    const Timings whole = measure(runs, {}, [&] { write(chart.chart()); });

    std::printf("\nPDF report at %s lines (median of %d runs), %.1f MB\n", qPrintable(withThousands(LargestReport)),
                runs, double(bytes) / 1e6);
    printTimes("table alone (no chart)", tableOnly);
    printTimes("table and chart", whole);
    return whole;
}

// Start-up: the program in a process of its own, until its main window is shown.
Timings measureStartUp(const QString &binary, int runs)
{
    const QString settings = QFileInfo(binary).absolutePath() + QLatin1Char('/') + QLatin1String(ColumnSettings::FileName);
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

struct ProcessFigures
{
    Timings wall;
    qint64 peakKb = 0; // the largest of the runs
};

// Child mode (--run-child PROGRAM ARGS...): starts the program and waits for it, then prints
// its wall time in milliseconds and its own peak resident memory in kilobytes. A child's peak
// starts from what its parent held when it forked, so the program is started from this small
// process rather than from the benchmark, which holds hundreds of megabytes by then.
int runChild(char *argv[])
{
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t pid = fork();
    if (pid < 0)
        return 1;
    if (pid == 0) {
        execv(argv[0], argv);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return 1;
    timespec end{};
    clock_gettime(CLOCK_MONOTONIC, &end);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return 1;
    const double ms = double(end.tv_sec - start.tv_sec) * 1e3 + double(end.tv_nsec - start.tv_nsec) / 1e6;
    std::printf("%.3f %ld\n", ms, usage.ru_maxrss); // kilobytes on Linux
    return 0;
}

// The command line on the largest report, from the process's start to its end with the volume
// CSV written, and its peak resident memory.
ProcessFigures measureCommandLine(const QString &binary, const QString &report, const QString &folder, int runs)
{
    const QString output = folder + QStringLiteral("/volumes.csv");
    const QStringList arguments{QStringLiteral("--run-child"), binary, QStringLiteral("--ends"),
                                QStringLiteral("%1,%2").arg(BenchReports::ColEnd1).arg(BenchReports::ColEnd2),
                                QStringLiteral("--volumes"), output, report};
    ProcessFigures figures;
    for (int run = 0; run <= runs; ++run) {
        QFile::remove(output);
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QCoreApplication::applicationFilePath(), arguments);
        if (!process.waitForFinished(10000) || process.exitCode() != 0)
            fail(QStringLiteral("%1 --volumes did not end with status 0").arg(binary));
        const QList<QByteArray> figure = process.readAllStandardOutput().trimmed().split(' ');
        if (figure.size() != 2)
            fail(QStringLiteral("the command line's run printed no figures"));
        if (run == 0) { // the first run warms the caches up
            figures.wall.warmUp = figure[0].toDouble();
            continue;
        }
        figures.wall.ms.append(figure[0].toDouble());
        figures.peakKb = qMax(figures.peakKb, figure[1].toLongLong());
    }
    // The header row, then one row per depth boundary: the intervals' and the last end depth.
    if (readFile(output).count("\r\n") != LargestReport + 2)
        fail(QStringLiteral("the command line's volume CSV has not every row"));
    return figures;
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
    QTemporaryDir dir;
    writeFile(dir.filePath(QLatin1String(ColumnSettings::FileName)),
              ColumnSettings::format(BenchReports::ColEnd1, BenchReports::ColEnd2));
    {
        Started s(dir.path());
        if (!file.isEmpty()) {
            ReportActions::loadReport(file, *s.TextEdit, s.services, s.window.get());
            settle();
            s.ComFillGrid->click();
            settle();
            const qsizetype rows = s.program.model.intervals().size();
            s.Com_Calculate->click();
            if (!waitFor([&] { return s.calculate() && controlOf<FlexGrid>(s.calculate(), "GridCalc")->rows() == rows; }))
                fail(QStringLiteral("the volume window did not build its table"));
            controlOf<QPushButton>(s.calculate(), "ComGraph")->click();
            settle();
            if (seriesPixels(s.program.graph.window()->grab().toImage()) < 100)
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
    writeFile(dir.filePath(QLatin1String(ColumnSettings::FileName)),
              ColumnSettings::format(BenchReports::ColEnd1, BenchReports::ColEnd2));
    const QString path = dir.filePath(QStringLiteral("intervals.txt"));
    writeFile(path, BenchReports::intervalReport(LargestReport, Seed));
    Started s(dir.path());
    const auto load = [&] {
        ReportActions::loadReport(path, *s.TextEdit, s.services, s.window.get());
        settle();
    };
    const auto fill = [&] {
        s.ComFillGrid->click();
        settle();
    };
    load();
    fill();
    s.Com_Calculate->click();
    if (!waitFor([&] { return s.calculate() && controlOf<FlexGrid>(s.calculate(), "GridCalc")->rows() == LargestReport + 2; }))
        fail(QStringLiteral("the volume window did not build its table"));
    Form_Calculate *calculate = s.calculate();
    auto *bar = s.control<HScrollBar>("HScrollCol(1)");
    if (op == QLatin1String("cut")) {
        s.TextEdit->setText(everyLineCut());
        fill();
    }
    for (int k = 0; k < times; ++k) {
        if (op == QLatin1String("cut")) {
            bar->setValue(BenchReports::ColEnd1 + k % 2);
            settle();
            s.TextEdit->viewport()->repaint();
        } else if (op == QLatin1String("load")) {
            load();
        } else if (op == QLatin1String("fill")) {
            fill();
        } else if (op == QLatin1String("calculate")) {
            calculate->Form_Activate();
            settle();
        } else if (op == QLatin1String("graph")) {
            delete s.program.graph.window();
            controlOf<QPushButton>(calculate, "ComGraph")->click();
            settle();
            s.program.graph.window()->grab();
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
    if (message.contains(QLatin1String("does not support raise()")) || message.startsWith(QLatin1String("QStandardPaths:")))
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
    QString target;
    bool met;
};

} // namespace

int main(int argc, char *argv[])
{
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
    int runs = 7;
    if (args.size() >= 3 && args[1] == QLatin1String("--runs"))
        runs = qMax(5, args[2].toInt());

    QTemporaryDir dir;
    if (!dir.isValid())
        fail(QStringLiteral("no temporary folder"));
    writeFile(dir.filePath(QLatin1String(ColumnSettings::FileName)),
              ColumnSettings::format(BenchReports::ColEnd1, BenchReports::ColEnd2));

    QList<SizeFigures> sizes;
    for (const int lines : {1000, 8000, LargestReport}) {
        SizeFigures f;
        f.name = QStringLiteral("%1 interval lines").arg(withThousands(lines));
        f.lines = lines;
        sizes.append(f);
    }
    SizeFigures paged;
    paged.name = QStringLiteral("paged report with %1 interval lines").arg(withThousands(LargestReport));
    paged.lines = LargestReport;
    paged.paged = true;
    sizes.append(paged);

    std::printf("tarvel-bench: %s, %d cores, Qt %s, platform %s; median of %d runs after a warm-up, (min .. max)\n",
                qPrintable(cpuName()), QThread::idealThreadCount(), qVersion(),
                qPrintable(QGuiApplication::platformName()), runs);

    QString largestPath;
    for (SizeFigures &f : sizes) {
        const QByteArray bytes = f.paged ? BenchReports::pagedReport(f.lines, PagedReportBytes, Seed)
                                         : BenchReports::intervalReport(f.lines, Seed);
        const QString path = dir.filePath(f.paged ? QStringLiteral("paged-report.txt")
                                                  : QStringLiteral("intervals-%1.txt").arg(f.lines));
        writeFile(path, bytes);
        f.bytes = bytes.size();
        if (!f.paged && f.lines == LargestReport)
            largestPath = path;

        measureReport(f, path, dir.path(), runs);

        std::printf("\n%s, %.1f MB\n", qPrintable(f.name), double(f.bytes) / 1e6);
        printRate("report loading: item reader, from the file", f.bytes, f.readerFile);
        printRate("report loading: item reader, from memory", f.bytes, f.readerMemory);
        printTimes("report loading: file to text area", f.load);
        if (!f.paged) {
            std::printf("  %-44s %9.2f ms   (one run)\n", "Fill Grid, first after loading", f.fill.warmUp);
            printTimes("Fill Grid", f.fill);
            if (f.calculateFirst)
                std::printf("  %-44s %9.2f ms   (one run)\n", "Calculate, first (volume window opened)", *f.calculateFirst);
            printTimes("Calculate (volume window activated)", f.calculate);
            printTimes("Graph (chart window built, first frame)", f.graph);
        }
        std::fflush(stdout);
    }

    printParts(largestPath, dir.path(), runs);
    const CheckFigures checks = measureChecks(largestPath, dir.path(), runs);

    const QString tarvel = QCoreApplication::applicationDirPath() + QStringLiteral("/tarvel");
    std::printf("\nStart-up and memory\n");
    std::optional<Timings> startUp;
    if (QFileInfo(tarvel).isExecutable()) {
        startUp = measureStartUp(tarvel, runs);
        printTimes("start-up to the main window shown", *startUp);
    } else {
        std::printf("  start-up: %s not found, not measured\n", qPrintable(tarvel));
    }
    std::optional<ProcessFigures> commandLine;
    if (QFileInfo(tarvel).isExecutable()) {
        commandLine = measureCommandLine(tarvel, largestPath, dir.path(), runs);
        printTimes("command line, 32,765 lines to the volume CSV", commandLine->wall);
        std::printf("  %-44s %9.1f MB\n", "peak resident memory, that command line", double(commandLine->peakKb) / 1024);
    }
    const qint64 idleKb = measurePeakMemory({});
    const qint64 peakKb = measurePeakMemory(largestPath);
    std::printf("  %-44s %9.1f MB\n", "peak resident memory, program started", double(idleKb) / 1024);
    std::printf("  %-44s %9.1f MB\n", "peak resident memory, 32,765 lines end to end", double(peakKb) / 1024);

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

    const SizeFigures &largest = sizes[2];
    QList<Target> targets;
    const auto msTarget = [&](const QString &what, const Timings &t, double limit) {
        targets.append({what, QStringLiteral("%1 ms").arg(t.median(), 0, 'f', 1),
                        QStringLiteral("at most %1 ms").arg(limit), t.median() <= limit});
    };
    msTarget(QStringLiteral("Fill Grid with its checks, 32,765 lines"), largest.fill, 10);
    msTarget(QStringLiteral("Bands and warnings, column-end change"), checks.columnChange, 16);
    msTarget(QStringLiteral("Bands and warnings, edit of the text"), checks.edit, 16);
    msTarget(QStringLiteral("Every line cut, column-end change"), checks.badColumnChange, 16);
    msTarget(QStringLiteral("Every line cut, edit of the text"), checks.badEdit, 16);
    msTarget(QStringLiteral("Every row flagged, Fill Grid with its checks"), checks.badFill, 10);
    msTarget(QStringLiteral("Calculate, 32,765 lines"), largest.calculate, 10);
    const double readerRate = megabytesPerSecond(sizes[3].bytes, sizes[3].readerFile.median());
    targets.append({QStringLiteral("Item reader, 70 MB with few matching lines"),
                    QStringLiteral("%1 MB/s").arg(readerRate, 0, 'f', 0), QStringLiteral("at least 1000 MB/s"),
                    readerRate >= 1000});
    msTarget(QStringLiteral("Report loading end to end, 32,765 lines"), largest.load, 200);
    msTarget(QStringLiteral("Chart window, 32,766 points"), largest.graph, 150);
    if (startUp)
        msTarget(QStringLiteral("Start-up to the main window shown"), *startUp, 300);
    msTarget(QStringLiteral("PDF report, 32,765 lines"), measurePdfReport(largestPath, runs), 1000);
    if (commandLine) {
        msTarget(QStringLiteral("Command line to the volume CSV, 32,765 lines"), commandLine->wall, 40);
        const double peakMb = double(commandLine->peakKb) / 1024;
        targets.append({QStringLiteral("Command line, peak resident memory"), QStringLiteral("%1 MB").arg(peakMb, 0, 'f', 1),
                        QStringLiteral("at most 40 MB"), peakMb <= 40});
    }

    std::printf("\nTargets\n");
    int missed = 0;
    for (const Target &t : targets) {
        std::printf("  %-44s %12s   %-20s %s\n", qPrintable(t.what), qPrintable(t.figure), qPrintable(t.target),
                    t.met ? "met" : "missed");
        missed += t.met ? 0 : 1;
    }
    return 0;
}
