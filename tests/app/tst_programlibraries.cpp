// The program started as a process of its own: which shared libraries it loads for what it is
// asked, so that the files of a batch are made with QtCore alone, and how it takes the libraries
// that it opens for the window and for drawing: from its own folder only, and from its own build.
#include "app/buildstamp.h"
#include "columns/columnsettings.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Two intervals at the column ends 20 and 35.
const QByteArray Report = "0.00 > 2.50              12.40       3.10\r\n"
                          "2.50 > 5.00                          6.20\r\n";

// What the window and the drawing bring with them, none of which a batch of CSV files needs.
const QStringList WindowAndDrawing{"libQt6Gui.so",  "libQt6Widgets.so", "libQt6Svg.so", "libQt6OpenGL.so",
                                   "libQt6DBus.so", "libX11.so",        "libxcb.so",    "libGL",
                                   "libEGL.so",     "libfontconfig.so", "libtarvel-"};

// What may stand in the program's folder, or elsewhere, under the name of one of its libraries.
enum class Stands { Nothing, Own, OtherBuild, NotOurs, NoLibrary };

const QString WindowName = QFileInfo(QStringLiteral(TARVEL_WINDOW_LIBRARY)).fileName();
const QString DrawingName = QFileInfo(QStringLiteral(TARVEL_DRAWING_LIBRARY)).fileName();

// The file that stands as the program's window library where it is Own, OtherBuild or NotOurs.
QString libraryFile(Stands stands, const QString &own)
{
    switch (stands) {
    case Stands::Own:
        return own;
    case Stands::OtherBuild:
        return QStringLiteral(TARVEL_OTHER_BUILD_LIBRARY);
    case Stands::NotOurs:
        return QStringLiteral(TARVEL_NOT_OURS_LIBRARY);
    case Stands::Nothing:
    case Stands::NoLibrary:
        break;
    }
    return {};
}

// Puts what `stands` says into `folder` under `name`.
bool place(Stands stands, const QString &own, const QString &folder, const QString &name)
{
    const QString path = folder + QLatin1Char('/') + name;
    if (stands == Stands::Nothing)
        return true;
    if (stands == Stands::NoLibrary)
        return TestFiles::write(path, QByteArray("not a library, but long enough to hold its header\n").repeated(4));
    return QFile::link(libraryFile(stands, own), path);
}

struct Run
{
    int exitCode = -1;
    QByteArray err;
    QStringList loaded; // the shared objects the dynamic loader initialised, by path
};

} // namespace

Q_DECLARE_METATYPE(Stands)

class TestProgramLibraries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void loadedLibraries_data();
    void loadedLibraries();
    void placesAndBuilds_data();
    void placesAndBuilds();

private:
    // The program in a folder of its own with a settings.ini, its libraries as given, and the
    // report; run in the C locale without a display, with the dynamic loader telling what it loads.
    Run run(const QStringList &arguments, const QStringList &environment = {});

    QTemporaryDir m_dir;
    QString m_program; // the program's folder, as the program itself sees it
    QString m_elsewhere;
    QString m_report;
};

void TestProgramLibraries::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_report = m_dir.filePath(QStringLiteral("report.txt"));
    QVERIFY(TestFiles::write(m_report, Report));
    QVERIFY(TestFiles::write(m_dir.filePath(QStringLiteral("second.txt")), Report));
}

void TestProgramLibraries::init()
{
    static int count = 0;
    const QString folder = m_dir.filePath(QStringLiteral("program-%1").arg(++count));
    m_elsewhere = m_dir.filePath(QStringLiteral("elsewhere-%1").arg(count));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QDir().mkpath(m_elsewhere));
    m_elsewhere = QFileInfo(m_elsewhere).canonicalFilePath();
    m_program = QFileInfo(folder).canonicalFilePath();
    QVERIFY(QFile::copy(QStringLiteral(TARVEL_BINARY), m_program + QStringLiteral("/tarvel")));
    // Without it the window would ask about the column ends first.
    QVERIFY(TestFiles::write(m_program + QLatin1Char('/') + QLatin1String(ColumnSettings::FileName),
                             ColumnSettings::format(20, 35)));
}

Run TestProgramLibraries::run(const QStringList &arguments, const QStringList &environment)
{
    const QString debug = m_dir.filePath(QStringLiteral("loader"));
    QDir(debug).removeRecursively();
    QDir().mkpath(debug);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));
    env.insert(QStringLiteral("LD_DEBUG_OUTPUT"), debug + QStringLiteral("/ld"));
    for (const QString &setting : environment)
        env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(env);
    QStringList args = arguments;
    args.replaceInStrings(QStringLiteral("%IN%"), m_report);
    args.replaceInStrings(QStringLiteral("%OUT%"), m_dir.path());
    process.start(m_program + QStringLiteral("/tarvel"), args);
    Run result;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.err = process.readAllStandardError();
    // "  1234:\tcalling init: /lib/x86_64-linux-gnu/libQt6Core.so.6", in a file named after the pid.
    for (const QString &file : QDir(debug).entryList(QDir::Files)) {
        for (const QByteArray &line : TestFiles::read(debug + QLatin1Char('/') + file).split('\n')) {
            const qsizetype at = line.indexOf("calling init: ");
            if (at >= 0)
                result.loaded.append(QString::fromLocal8Bit(line.mid(at + 14).trimmed()));
        }
    }
    return result;
}

// What each command line loads, as the dynamic loader tells it: the program's libraries and the
// Qt modules beyond QtCore only for the window, the chart and the PDF report.
void TestProgramLibraries::loadedLibraries_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("loaded");    // parts of names, each of a library that is loaded
    QTest::addColumn<QStringList>("notLoaded"); // parts of names of libraries that are not
    const QStringList core{"libQt6Core.so"};
    const QStringList ends{"--ends", "20,35"};
    QTest::newRow("--volumes") << ends + QStringList{"--volumes", "%OUT%/volumes.csv", "%IN%"} << QStringList() << core
                               << WindowAndDrawing;
    QTest::newRow("--intervals and --totals")
        << ends + QStringList{"--intervals", "%OUT%/intervals.csv", "--totals", "-", "%IN%"} << QStringList() << core
        << WindowAndDrawing;
    QTest::newRow("--at and --depth-of") << ends + QStringList{"--at", "1", "--depth-of", "5", "%IN%"} << QStringList()
                                         << core << WindowAndDrawing;
    QTest::newRow("--checks") << ends + QStringList{"--checks", "%IN%"} << QStringList() << core << WindowAndDrawing;
    QTest::newRow("several reports at a time")
        << ends + QStringList{"--jobs", "2", "--volumes", "%OUT%/{name}-v.csv", "%IN%", "%OUT%/second.txt"}
        << QStringList() << core << WindowAndDrawing;
    QTest::newRow("--version") << QStringList{"--version"} << QStringList() << core << WindowAndDrawing;
    QTest::newRow("--help") << QStringList{"--help"} << QStringList() << core << WindowAndDrawing;
    const QStringList drawing{DrawingName, "libQt6Gui.so", "libQt6Svg.so"};
    const QStringList noWindow{WindowName, "libQt6Widgets.so"};
    QTest::newRow("--chart") << ends + QStringList{"--chart", "%OUT%/chart.svg", "%IN%"} << QStringList() << drawing
                             << noWindow;
    QTest::newRow("--pdf") << ends + QStringList{"--pdf", "%OUT%/report.pdf", "%IN%"} << QStringList() << drawing
                           << noWindow;
    // Qt's own -platform reaches the window's application object.
    QTest::newRow("the window") << QStringList{"-platform", "offscreen", "%IN%"}
                                << QStringList{"TARVEL_EXIT_AFTER_SHOW=1"}
                                << QStringList{WindowName, "libQt6Widgets.so"} << QStringList{DrawingName};
}

void TestProgramLibraries::loadedLibraries()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QStringList, loaded);
    QFETCH(QStringList, notLoaded);
    QVERIFY(place(Stands::Own, QStringLiteral(TARVEL_WINDOW_LIBRARY), m_program, WindowName));
    QVERIFY(place(Stands::Own, QStringLiteral(TARVEL_DRAWING_LIBRARY), m_program, DrawingName));

    const Run result = run(arguments, environment);
    QVERIFY2(result.exitCode == 0, result.err.constData());
    QVERIFY(!result.loaded.isEmpty());
    const QString all = result.loaded.join(QLatin1Char('\n'));
    for (const QString &name : loaded)
        QVERIFY2(all.contains(name), qPrintable(name + QStringLiteral(" not loaded:\n") + all));
    for (const QString &name : notLoaded) {
        for (const QString &library : result.loaded)
            QVERIFY2(!QFileInfo(library).fileName().contains(name), qPrintable(library));
    }
}

// The program opens the file of its window library beside itself and no other: not one of
// another build, not a library of someone else's, not one on the loader's search path. What it
// refuses it names, and it ends with 1, making nothing; its own library beside it is taken
// whatever stands elsewhere.
void TestProgramLibraries::placesAndBuilds_data()
{
    QTest::addColumn<Stands>("beside");    // as the window library, beside the program
    QTest::addColumn<Stands>("elsewhere"); // as the window library, in a folder of LD_LIBRARY_PATH
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err"); // how standard error begins; %DIR%: the program's folder

    const QStringList window{"-platform", "offscreen", "%IN%"};
    const QString cannot = QStringLiteral("tarvel: cannot load the window (");
    const QString neither = QStringLiteral("%1 is neither in %DIR% nor in %INSTALLED%)\n");
    QTest::newRow("its own") << Stands::Own << Stands::OtherBuild << window << 0 << QString();
    QTest::newRow("none") << Stands::Nothing << Stands::Nothing << window << 1 << cannot + neither.arg(WindowName);
    QTest::newRow("none beside it, its own on the search path")
        << Stands::Nothing << Stands::Own << window << 1 << cannot + neither.arg(WindowName);
    QTest::newRow("one of another build")
        << Stands::OtherBuild << Stands::Nothing << window << 1
        << cannot
               + QStringLiteral("%DIR%/%1: from another build of Tarvel (0.9.0 0000000000000000, not %2))\n")
                     .arg(WindowName, QLatin1String(TARVEL_BUILD_STAMP));
    QTest::newRow("a library that is not Tarvel's")
        << Stands::NotOurs << Stands::Nothing << window << 1
        << cannot + QStringLiteral("%DIR%/%1: not a library of Tarvel)\n").arg(WindowName);
    // The rest of the line is the system loader's reason.
    QTest::newRow("a file that is no library")
        << Stands::NoLibrary << Stands::Nothing << window << 1 << cannot + QStringLiteral("%DIR%/%1: ").arg(WindowName);
    QTest::newRow("no drawing library for --chart")
        << Stands::Own << Stands::Nothing << QStringList{"--ends", "20,35", "--chart", "%OUT%/chart.png", "%IN%"} << 1
        << QStringLiteral("tarvel: cannot load the drawing of the chart and the PDF report (")
               + neither.arg(DrawingName);
}

void TestProgramLibraries::placesAndBuilds()
{
    QFETCH(Stands, beside);
    QFETCH(Stands, elsewhere);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    const QString own = QStringLiteral(TARVEL_WINDOW_LIBRARY);
    QVERIFY(place(beside, own, m_program, WindowName));
    QVERIFY(place(elsewhere, own, m_elsewhere, WindowName));
    QVERIFY(place(elsewhere, QStringLiteral(TARVEL_DRAWING_LIBRARY), m_elsewhere, DrawingName));
    QFile::remove(m_dir.filePath(QStringLiteral("chart.png")));

    const Run result = run(
        arguments, {QStringLiteral("TARVEL_EXIT_AFTER_SHOW=1"), QStringLiteral("LD_LIBRARY_PATH=") + m_elsewhere});
    QCOMPARE(result.exitCode, exitCode);
    err.replace(QStringLiteral("%DIR%"), m_program);
    err.replace(QStringLiteral("%INSTALLED%"),
                QDir::cleanPath(m_program + QLatin1Char('/') + QLatin1String(TARVEL_INSTALLED_LIBRARIES)));
    QVERIFY2(QString::fromLocal8Bit(result.err).startsWith(err), result.err.constData());
    // The other build's main() never ran: its exit status is 99.
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("chart.png"))));
    for (const QString &library : result.loaded)
        QVERIFY2(!library.startsWith(m_elsewhere), qPrintable(library));
}

QTEST_GUILESS_MAIN(TestProgramLibraries)
#include "tst_programlibraries.moc"
