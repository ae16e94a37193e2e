// tarvel --compare: a report compared with others depth by depth on the command line, each divided
// at its own column ends; what it writes, what it refuses and how it says so.
#include "columns/columnsettings.h"
#include "support/pdftools.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The files of a folder, by name: bytes.
using Files = QMap<QString, QByteArray>;

// At the column ends 20 and 35: 12.40 cut from 0.00 to 2.50, 6.20 from 2.50 to 5.00.
const QByteArray Pond = "0.00 > 2.50              12.40\r\n"
                        "2.50 > 5.00              6.20\r\n";
// At the column ends 11 and 20, which 20 and 35 would not divide: 5, 4 and 2 from 0.00 to 6.00.
const QByteArray Design = "0.00 > 1.00  5.00\r\n"
                          "1.00 > 3.00  4.00\r\n"
                          "3.00 > 6.00  2.00\r\n";
// At 11 and 20 too: 8 from 0.00 to 4.00.
const QByteArray Survey = "0.00 > 4.00  8.00\r\n";
// At 20 and 35: 8 cut and a fill beside it, which the checks warn of, from 0.00 to 4.00.
const QByteArray Both = "0.00 > 4.00              8.00         1.00\r\n";
// At 20 and 35: 2 from 1.00 to 3.00.
const QByteArray Late = "1.00 > 3.00              2.00\r\n";
// Elevations that fall, at the column ends 20 and 35.
const QByteArray Elevations = "120.00 > 119.75          10.0\r\n"
                              "119.75 > 119.50          20.0\r\n";
// No volume: Fill Grid takes it, Calculate refuses it.
const QByteArray NoData = "0.00 > 2.50\r\n";
// Depths that run back up: a volume table, but no answers between its depths.
const QByteArray Backwards = "2.50 > 5.00              12.40\r\n"
                             "0.00 > 2.50               1.00\r\n";

// Pond against Design at their own ends: Pond's volume is linear within its intervals and ends at
// 5.00, Design's reaches 6.00; the difference is taken exactly and rounded once (4.96 - 5 is
// -0.04, 13.64 - 9 is 4.64, 18.6 - 10.333... is 8.266...).
const QByteArray PondAgainstDesign = "Depth,Volume,Other,Difference\r\n"
                                     "0.00,0.0,0.0,0.0\r\n"
                                     "1.00,5.0,5.0,0.0\r\n"
                                     "2.50,12.4,8.0,4.4\r\n"
                                     "3.00,13.6,9.0,4.6\r\n"
                                     "5.00,18.6,10.3,8.3\r\n"
                                     "6.00,,11.0,\r\n";

const QString Hint = QStringLiteral("Try 'tarvel --help' for more information.\n");
constexpr auto WarningsLine = "; --checks lists them\n";

// Standard error without the lines that count a report's warnings, unless `expected` names one:
// a row that does not is about something else.
QString said(QString err, const QString &expected)
{
    if (!expected.contains(QLatin1String(WarningsLine)))
        err.remove(
            QRegularExpression(QStringLiteral("^[^\n]*; --checks lists them\n"), QRegularExpression::MultilineOption));
    return err;
}

struct Run
{
    int exitCode = -1;
    QByteArray out;
    QString err;
};

} // namespace

class TestCompareCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void comparisons_data();
    void comparisons();
    void usageErrors_data();
    void usageErrors();
    void allOrNothing_data();
    void allOrNothing();
    void chartOfEveryReport();
    void pdfReport();

private:
    // The program with `arguments` in the C locale, with no display; %IN% stands for the reports'
    // folder and %OUT% for the output folder.
    Run run(const QStringList &arguments);
    QString expand(QString text) const { return text.replace("%IN%", m_in.path()).replace("%OUT%", m_out->path()); }

    // A copy of the program in a folder of its own, so that a case decides the settings.ini beside it.
    QTemporaryDir m_program;
    QString m_binary;
    QTemporaryDir m_in;
    std::unique_ptr<QTemporaryDir> m_out;
};

void TestCompareCommandLine::initTestCase()
{
    const QString missing = PdfTools::missingTools();
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    QVERIFY(m_program.isValid() && m_in.isValid());
    m_binary = m_program.filePath(QFileInfo(QStringLiteral(TARVEL_BINARY)).fileName());
    QVERIFY(QFile::copy(QStringLiteral(TARVEL_BINARY), m_binary));
    for (const QString &library : {QStringLiteral(TARVEL_WINDOW_LIBRARY), QStringLiteral(TARVEL_DRAWING_LIBRARY)})
        QVERIFY(QFile::link(library, m_program.filePath(QFileInfo(library).fileName())));
    const Files reports{
        {"pond.txt", Pond}, {"design.txt", Design}, {"survey.txt", Survey},       {"late.txt", Late},
        {"both.txt", Both}, {"nodata.txt", NoData}, {"backwards.txt", Backwards}, {"elevations.txt", Elevations}};
    for (auto it = reports.cbegin(); it != reports.cend(); ++it)
        QVERIFY(TestFiles::write(m_in.filePath(it.key()), it.value()));
}

void TestCompareCommandLine::init()
{
    m_out = std::make_unique<QTemporaryDir>();
    QVERIFY(m_out->isValid());
    QFile::remove(m_program.filePath(QLatin1String(ColumnSettings::FileName)));
}

Run TestCompareCommandLine::run(const QStringList &arguments)
{
    QStringList expanded;
    for (const QString &argument : arguments)
        expanded.append(expand(argument));
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QLatin1String(name));
    process.setProcessEnvironment(env);
    process.start(m_binary, expanded);
    process.closeWriteChannel();
    Run result;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

// The table on standard output, and what is said on standard error, with each way of setting the
// column ends, and the refusals of either report or of the comparison.
void TestCompareCommandLine::comparisons_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("settings"); // beside the program; null: none
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QString>("err");

    const QByteArray none;
    const QString quiet;
    // What --ends auto says of a report whose suggestion finds a single volume column.
    const QString oneColumn = QStringLiteral(
        ": 1 warning: one volume column, counted as cut volume: move End Column 2 before it for "
        "fill; --checks lists them\n");

    QTest::newRow("--other-ends divide the other")
        << QStringList{"--ends",    "20,35", "--other-ends", "11,20", "--compare", "%IN%/design.txt",
                       "--volumes", "-",     "%IN%/pond.txt"}
        << none << 0 << PondAgainstDesign << quiet;
    // Divided at 20 and 35, Design's depths run into its volumes.
    QTest::newRow("--ends apply to both without --other-ends")
        << QStringList{"--ends", "20,35", "--compare", "%IN%/design.txt", "--volumes", "-", "%IN%/pond.txt"} << none
        << 1 << none << QStringLiteral("%IN%/design.txt: No valid data in Grid ! (row 1 has no volume)\n");
    QTest::newRow("--ends auto: each report's own suggestion")
        << QStringList{"--ends", "auto", "--compare", "%IN%/design.txt", "--volumes", "-", "%IN%/pond.txt"} << none << 0
        << PondAgainstDesign << "%IN%/pond.txt" + oneColumn + "%IN%/design.txt" + oneColumn;
    QTest::newRow("--other-ends auto beside given ends")
        << QStringList{"--ends",    "20,35", "--other-ends", "auto", "--compare", "%IN%/design.txt",
                       "--volumes", "-",     "%IN%/pond.txt"}
        << none << 0 << PondAgainstDesign << "%IN%/design.txt" + oneColumn;
    QTest::newRow("settings.ini's ends for both")
        << QStringList{"--compare", "%IN%/late.txt", "--volumes", "-", "%IN%/pond.txt"}
        << ColumnSettings::format(20, 35) << 0
        << QByteArray("Depth,Volume,Other,Difference\r\n0.00,0.0,,\r\n1.00,5.0,0.0,5.0\r\n2.50,12.4,1.5,10.9\r\n"
                      "3.00,13.6,2.0,11.6\r\n5.00,18.6,,\r\n")
        << quiet;
    QTest::newRow("settings.ini for the report, --other-ends for the other")
        << QStringList{"--other-ends", "11,20", "--compare", "%IN%/design.txt", "--volumes", "-", "%IN%/pond.txt"}
        << ColumnSettings::format(20, 35) << 0 << PondAgainstDesign << quiet;
    QTest::newRow("three reports: a column each and no difference")
        << QStringList{"--ends",    "20,35",           "--other-ends", "11,20", "--compare",    "%IN%/design.txt",
                       "--compare", "%IN%/survey.txt", "--volumes",    "-",     "%IN%/pond.txt"}
        << none << 0
        << QByteArray("Depth,pond.txt,design.txt,survey.txt\r\n0.00,0.0,0.0,0.0\r\n1.00,5.0,5.0,2.0\r\n"
                      "2.50,12.4,8.0,5.0\r\n3.00,13.6,9.0,6.0\r\n4.00,16.1,9.7,8.0\r\n5.00,18.6,10.3,\r\n"
                      "6.00,,11.0,\r\n")
        << quiet;
    QTest::newRow("--checks: each report's warnings after its path")
        << QStringList{"--ends", "auto", "--compare", "%IN%/design.txt", "--checks", "%IN%/pond.txt"} << none << 0
        << none
        << QStringLiteral("%IN%/pond.txt: one volume column, counted as cut volume: move End Column 2 before it for "
                          "fill\n%IN%/design.txt: one volume column, counted as cut volume: move End Column 2 before "
                          "it for fill\n");

    QTest::newRow("the report refused, named by its path")
        << QStringList{"--ends", "20,35", "--compare", "%IN%/pond.txt", "--volumes", "-", "%IN%/nodata.txt"} << none
        << 1 << none << QStringLiteral("%IN%/nodata.txt: No valid data in Grid ! (row 1 has no volume)\n");
    QTest::newRow("the other missing, named by its path")
        << QStringList{"--ends", "20,35", "--compare", "%IN%/missing.txt", "--volumes", "-", "%IN%/pond.txt"} << none
        << 1 << none
        << QStringLiteral("%IN%/missing.txt: There is an error opening the file (No such file or directory)\n");
    QTest::newRow("an other whose depths give no answers")
        << QStringList{"--ends", "20,35", "--compare", "%IN%/backwards.txt", "--volumes", "-", "%IN%/pond.txt"} << none
        << 1 << none << QStringLiteral("%IN%/backwards.txt: row 2 starts above the end of row 1\n");
    QTest::newRow("both refused: both named")
        << QStringList{"--ends", "20,35", "--compare", "%IN%/backwards.txt", "--volumes", "-", "%IN%/nodata.txt"}
        << none << 1 << none
        << QStringLiteral("%IN%/nodata.txt: No valid data in Grid ! (row 1 has no volume)\n"
                          "%IN%/backwards.txt: row 2 starts above the end of row 1\n");
    QTest::newRow("depths against falling elevations")
        << QStringList{"--ends", "20,35", "--compare", "%IN%/elevations.txt", "--volumes", "-", "%IN%/pond.txt"} << none
        << 1 << none
        << QStringLiteral("pond.txt runs in depths growing and elevations.txt in elevations falling: reports that "
                          "run different ways are not compared\n");
}

void TestCompareCommandLine::comparisons()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, settings);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QString, err);
    if (!settings.isNull())
        QVERIFY(TestFiles::write(m_program.filePath(QLatin1String(ColumnSettings::FileName)), settings));
    const Run result = run(arguments);
    QCOMPARE(said(result.err, err), expand(err));
    QCOMPARE(result.out, out);
    QCOMPARE(result.exitCode, exitCode);
}

// What a comparison cannot be asked for, each refused before any report is read.
void TestCompareCommandLine::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    const QStringList compare{"--ends", "20,35", "--compare", "%IN%/design.txt"};
    QTest::newRow("--totals") << compare + QStringList{"--totals", "-", "%IN%/pond.txt"}
                              << "--compare makes --volumes, --chart, --pdf and --checks, not --totals";
    QTest::newRow("--intervals") << compare + QStringList{"--intervals", "-", "%IN%/pond.txt"}
                                 << "--compare makes --volumes, --chart, --pdf and --checks, not --intervals";
    QTest::newRow("--at") << compare + QStringList{"--at", "1", "%IN%/pond.txt"}
                          << "--compare makes --volumes, --chart, --pdf and --checks, not --at";
    QTest::newRow("--from-bottom") << compare + QStringList{"--from-bottom", "--volumes", "-", "%IN%/pond.txt"}
                                   << "--compare makes --volumes, --chart, --pdf and --checks, not --from-bottom";
    QTest::newRow("a factor beside --pdf")
        << compare + QStringList{"--cut-factor", "1.25", "--pdf", "%OUT%/c.pdf", "%IN%/pond.txt"}
        << "--compare makes --volumes, --chart, --pdf and --checks, not --cut-factor";
    QTest::newRow("no output") << compare + QStringList{"%IN%/pond.txt"}
                               << "--compare needs --volumes, --chart, --pdf or --checks";
    QTest::newRow("two reports") << compare + QStringList{"--volumes", "-", "%IN%/pond.txt", "%IN%/late.txt"}
                                 << "--compare compares one REPORT with the others, not 2 REPORTs";
    QTest::newRow("no report") << compare + QStringList{"--volumes", "-"} << "no report given";
    QStringList six = compare;
    for (int k = 0; k < 5; ++k)
        six << "--compare"
            << "%IN%/late.txt";
    QTest::newRow("six others") << six + QStringList{"--volumes", "-", "%IN%/pond.txt"}
                                << "--compare compares a report with up to 5 others, not 6";
    QTest::newRow("--other-ends without --compare")
        << QStringList{"--other-ends", "11,20", "--volumes", "-", "%IN%/pond.txt"} << "--other-ends needs --compare";
    QTest::newRow("--other-ends not two ends")
        << compare + QStringList{"--other-ends", "11", "--volumes", "-", "%IN%/pond.txt"}
        << "--other-ends takes two column ends, as in --other-ends 20,35, not \"11\"";
    QTest::newRow("--other-ends beyond 80")
        << compare + QStringList{"--other-ends", "11,81", "--volumes", "-", "%IN%/pond.txt"}
        << "--other-ends: 81 lies outside the column ends 0 to 80";
    QTest::newRow("an output over the other") << compare + QStringList{"--volumes", "%IN%/design.txt", "%IN%/pond.txt"}
                                              << "--volumes would write over the report \"%IN%/design.txt\"";
    QTest::newRow("standard input twice")
        << QStringList{"--ends", "20,35", "--compare", "-", "--volumes", "%OUT%/v.csv", "-"}
        << "standard input (-) can be read as one report only";
}

void TestCompareCommandLine::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    const Run result = run(arguments);
    QCOMPARE(result.err, "tarvel: " + expand(error) + "\n" + Hint);
    QCOMPARE(result.exitCode, 2);
    QVERIFY(result.out.isEmpty());
    QVERIFY(TestFiles::entries(m_out->path()).isEmpty());
}

// A comparison's files are written all together or not at all: an output that cannot be written,
// or a refused report, leaves the output folder as it was.
void TestCompareCommandLine::allOrNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");
    QTest::addColumn<Files>("after"); // the output folder, which holds "v.csv" and "file" before

    const QStringList compare{"--ends", "20,35", "--other-ends", "11,20", "--compare", "%IN%/design.txt"};
    const Files before{{"v.csv", "old"}, {"file", "a file"}};
    QTest::newRow("every file written, {name} the report's")
        << compare + QStringList{"--volumes", "%OUT%/v.csv", "--pdf", "%OUT%/{name}.pdf", "%IN%/pond.txt"} << 0
        << QString() << Files{{"v.csv", PondAgainstDesign}, {"file", "a file"}, {"pond.pdf", "%PDF-"}};
    QTest::newRow("a chart that cannot be written")
        << compare + QStringList{"--volumes", "%OUT%/v.csv", "--chart", "%OUT%/file/c.png", "%IN%/pond.txt"} << 1
        << "%OUT%/file/c.png: There is an error saving the file ! (Not a directory)\n"
        << before;
    QTest::newRow("the other refused") << QStringList{"--ends",          "20,35",       "--compare",
                                                      "%IN%/nodata.txt", "--volumes",   "%OUT%/v.csv",
                                                      "--pdf",           "%OUT%/c.pdf", "%IN%/pond.txt"}
                                       << 1 << "%IN%/nodata.txt: No valid data in Grid ! (row 1 has no volume)\n"
                                       << before;
}

void TestCompareCommandLine::allOrNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    QFETCH(Files, after);
    for (const QString &name : {QStringLiteral("v.csv"), QStringLiteral("file")})
        QVERIFY(TestFiles::write(m_out->filePath(name), name == "file" ? "a file" : "old"));
    const Run result = run(arguments);
    QCOMPARE(said(result.err, err), expand(err));
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(TestFiles::entries(m_out->path()), QStringList(after.keys()));
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const QByteArray written = TestFiles::read(m_out->filePath(it.key()));
        QVERIFY2(it.value() == "%PDF-" ? written.startsWith("%PDF-") : written == it.value(), qPrintable(it.key()));
    }
}

// The chart of a comparison: one curve per report, at the size asked for, in the format its name
// gives.
void TestCompareCommandLine::chartOfEveryReport()
{
    const Run result = run({"--ends", "20,35", "--other-ends", "11,20", "--compare", "%IN%/design.txt", "--chart",
                            "%OUT%/c.jpg", "--chart-size", "500x300", "%IN%/pond.txt"});
    QCOMPARE(result.err, QString());
    QCOMPARE(result.exitCode, 0);
    const QImage chart(m_out->filePath("c.jpg"), "JPEG");
    QCOMPARE(chart.size(), QSize(500, 300));
}

// The PDF report names each report with its path, its column ends, whether they were suggested,
// and its warnings; the summary line, and the table with its difference.
void TestCompareCommandLine::pdfReport()
{
    const Run result = run({"--ends", "auto", "--other-ends", "20,35", "--compare", "%IN%/both.txt", "--pdf",
                            "%OUT%/c.pdf", "%IN%/pond.txt"});
    QCOMPARE(result.exitCode, 0);
    const QStringList pages = PdfTools::pageTexts(m_out->filePath("c.pdf"));
    QCOMPARE(pages.size(), 1);
    const QStringList lines = pages[0].split('\n');
    qsizetype at = 0;
    for (const QString &line :
         {QStringLiteral("pond.txt against both.txt"), QDir::toNativeSeparators(m_in.filePath("pond.txt")),
          QStringLiteral("End Column 1: 18 End Column 2: 30 (suggested)"),
          QDir::toNativeSeparators(m_in.filePath("both.txt")), QStringLiteral("End Column 1: 20 End Column 2: 35"),
          QStringLiteral("\u2022 row 1 has both volumes (fill not counted)"),
          QStringLiteral("at 4.00: 16.1 against 8.0, difference 8.1 (50.4 %)"),
          QStringLiteral("Depth Volume Other Difference"), QStringLiteral("4.00 16.1 8.0 8.1"),
          QStringLiteral("5.00 18.6")}) {
        at = lines.indexOf(line, at);
        QVERIFY2(at >= 0, qPrintable(line + " in\n" + pages[0]));
    }
}

QTEST_MAIN(TestCompareCommandLine)
#include "tst_compare_commandline.moc"
