// "Save as PDF..." in the volume window and the chart window, read back with poppler's tools: the
// heading, the warnings of the checks and the whole table of the example report; a cancelled
// dialog that writes nothing; a failed write that shows its message once and leaves what was
// there; and a chart window whose highlighted point stays on the screen.
#include "platform/chartcontrol.h"
#include "platform/tableexport.h"
#include "support/pdftools.h"
#include "support/startedprogram.h"
#include "volume/ui/form_calculate.h"
#include "volume/ui/form_graph.h"

#include <QAction>
#include <QDate>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>

#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace {

const QString SaveError = QStringLiteral("There is an error saving the file !");

QAction *findAction(const QList<QAction *> &actions, const QString &text)
{
    for (QAction *action : actions) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

QStringList textsOf(const QList<QAction *> &actions)
{
    QStringList texts;
    for (const QAction *action : actions)
        texts.append(action->text());
    return texts;
}

// What the folder holds, file by file; folders as "name/".
QMap<QString, QByteArray> contents(const QString &folder)
{
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    for (const QFileInfo &info : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        files.insert(info.isDir() ? info.fileName() + QLatin1Char('/') : info.fileName(),
                     info.isDir() ? QByteArray() : TestFiles::read(info.filePath()));
    return files;
}

// Files may grow to `bytes` only while it lives, as on a disk that is full: the next write fails
// instead of the process being stopped. Root too is held to it.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_before);
        rlimit limit = m_before;
        limit.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool set() const { return m_set; }

private:
    rlimit m_before{};
    void (*m_signal)(int) = nullptr;
    bool m_set = false;
};

// The example report at the column ends 20 and 35, in the windows of a started program.
struct Started : StartedProgram
{
    Started()
        : StartedProgram(ColumnSettings::format(20, 35))
        , reportPath(TestFiles::example(QStringLiteral("cut-fill.txt")))
        , out(dir.filePath(QStringLiteral("out")))
    {
        QDir().mkpath(out);
    }

    // Loaded, Fill Grid, Calculate: the volume window, active with its table.
    Form_Calculate *calculated()
    {
        if (!shown() || !window->openReport(reportPath))
            return nullptr;
        ComFillGrid()->click();
        Form_Calculate *volumes = calculate();
        return volumes && GridCalc(volumes)->rows() > 2 ? volumes : nullptr;
    }

    // And Graph: the chart window, active.
    Form_Graph *graphed()
    {
        Form_Calculate *volumes = calculated();
        if (!volumes)
            return nullptr;
        ComGraph(volumes)->click();
        Form_Graph *chart = program->graph.window();
        return chart && QTest::qWaitForWindowActive(chart) ? chart : nullptr;
    }

    // "Save as PDF..." of the volume window's table.
    void saveVolumesAsPdf(Form_Calculate *volumes)
    {
        const std::unique_ptr<QMenu> menu(GridCalc(volumes)->createContextMenu());
        QAction *save = findAction(menu->actions(), QStringLiteral("Save as PDF..."));
        QVERIFY(save);
        save->trigger();
    }

    // "Save as PDF..." of the chart window's chart.
    void saveChartAsPdf(Form_Graph *chart)
    {
        QAction *save = findAction(ChartCalc(chart)->actions(), QStringLiteral("Save as PDF..."));
        QVERIFY(save);
        QVERIFY(save->isEnabled());
        save->trigger();
    }

    QString reportPath;
    QString out;
};

// Where the PDF at `pdf` differs from what the example's report must hold: its heading with the
// summary of its table, the warnings of the checks, and the volume window's table, every row in order, on one page. Empty
// when it holds all of it.
QString exampleProblem(const QString &pdf, const QList<QStringList> &table)
{
    if (PdfTools::info(pdf, "Pages") != QLatin1String("1"))
        return QStringLiteral("not one page");
    const QStringList pages = PdfTools::pageTexts(pdf);
    if (pages.size() != 1)
        return QStringLiteral("no text");
    const QStringList lines = pages[0].split(QLatin1Char('\n'));
    const QString path = QDir::toNativeSeparators(QFileInfo(TestFiles::example("cut-fill.txt")).absoluteFilePath());
    const QString info = QStringLiteral("End Column 1: 20 End Column 2: 35 Date: %1 Tarvel 1.1.0")
                             .arg(QDate::currentDate().toString(Qt::ISODate));
    const QStringList heading{"cut-fill.txt",
                              path,
                              info,
                              "22 intervals from 100.00 to 132.00, total 314.7, cut 214.7, fill 127.6, net 87.1",
                              "Warnings",
                              "\u2022 row 4 has both volumes (fill not counted)",
                              "\u2022 row 10 has both volumes (fill not counted)",
                              "\u2022 row 17 has both volumes (fill not counted)"};
    if (lines.mid(0, heading.size()) != heading)
        return QStringLiteral("the heading and warnings are:\n") + lines.mid(0, heading.size()).join(u'\n');
    if (lines.filter(QRegularExpression(QStringLiteral("^\u2022"))).size() != 3)
        return QStringLiteral("not three warnings");
    if (pages[0].contains(QStringLiteral("not listed")))
        return QStringLiteral("warnings counted as not listed, while all three are");
    // The table as the window shows it, with the cut, fill and net totals beside it.
    const PdfTools::PageTable shown = PdfTools::pageTable(pages[0]);
    if (shown.headers != 1 || shown.rows.size() != table.size() - 1)
        return QStringLiteral("the table differs");
    for (qsizetype r = 0; r < shown.rows.size(); ++r) {
        if (shown.rows[r].size() != 5 || shown.rows[r].mid(0, 2) != table[r + 1])
            return QStringLiteral("the table differs");
    }
    if (shown.rows.constLast().mid(2) != QStringList{"214.7", "127.6", "87.1"})
        return QStringLiteral("the totals beside the table differ");
    if (shown.footer != QLatin1String("page 1 of 1"))
        return QStringLiteral("no page number");
    // The chart's point markers are its only images.
    if (PdfTools::imageSizes(pdf).isEmpty())
        return QStringLiteral("no chart");
    return {};
}

} // namespace

class TestSaveAsPdf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void volumeWindow();
    void cancelWritesNothing();
    void failedWriteKeepsWhatWasThere_data();
    void failedWriteKeepsWhatWasThere();
    void chartWindow();
};

void TestSaveAsPdf::initTestCase()
{
    const QString missing = PdfTools::missingTools();
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
}

// The volume window's menu has the entry after the CSV; the dialog proposes the report's name in
// its folder;
// the PDF holds the table exactly as the window shows it, with its chart drawn offscreen while
// no chart window is open, and the column ends the list was divided at, not those moved since.
void TestSaveAsPdf::volumeWindow()
{
    Started s;
    Form_Calculate *volumes = s.calculated();
    QVERIFY(volumes);
    s.HScrollCol(1)->setValue(22);
    QCOMPARE(s.columns().ColEnd(1), 22);
    QVERIFY(activate(volumes));
    const std::unique_ptr<QMenu> menu(GridCalc(volumes)->createContextMenu());
    QCOMPARE(textsOf(menu->actions()),
             (QStringList{"Copy", "Save as CSV...", "Save cut and fill as CSV...", "Volume at depth...",
                          "Depth of volume...", "Sum from the bottom", "Factors...", "Volumes by band...",
                          "Save stage-storage as CSV...", "Show compared volumes", "Save as PDF..."}));

    const QString pdf = s.out + QStringLiteral("/volumes.pdf");
    s.services.chooseSaveFile(pdf);
    s.saveVolumesAsPdf(volumes);
    QVERIFY(!s.program->graph.window());
    QCOMPARE(s.services.saveDialogs.size(), 1);
    const FileSaveRequest &asked = s.services.saveDialogs[0];
    QCOMPARE(asked.title, QStringLiteral("Save as PDF"));
    QCOMPARE(asked.filter, QStringLiteral("PDF document|*.pdf"));
    QCOMPARE(asked.fileName, QFileInfo(s.reportPath).absolutePath() + QStringLiteral("/cut-fill.pdf"));
    QCOMPARE(asked.defaultSuffix, QStringLiteral("pdf"));
    QVERIFY(s.services.messages.isEmpty());

    const QList<QStringList> table = TableExport::cells(GridCalc(volumes)->gridModel());
    QCOMPARE(table.size(), 24);
    QCOMPARE(table[1], (QStringList{"100.00", "0.0"}));
    const QString problem = exampleProblem(pdf, table);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestSaveAsPdf::cancelWritesNothing()
{
    Started s;
    Form_Calculate *volumes = s.calculated();
    QVERIFY(volumes);
    s.services.cancelSaveDialog();
    s.saveVolumesAsPdf(volumes);
    QCOMPARE(s.services.saveDialogs.size(), 1);
    QVERIFY(contents(s.out).isEmpty());
    QVERIFY(s.services.messages.isEmpty());
}

void TestSaveAsPdf::failedWriteKeepsWhatWasThere_data()
{
    QTest::addColumn<QString>("target"); // in the output folder
    QTest::addColumn<bool>("diskFull");
    QTest::newRow("a folder that is a plain file") << "plain/report.pdf" << false;
    QTest::newRow("a full disk, over the report saved before") << "kept.pdf" << true;
}

void TestSaveAsPdf::failedWriteKeepsWhatWasThere()
{
    QFETCH(QString, target);
    QFETCH(bool, diskFull);
    Started s;
    Form_Calculate *volumes = s.calculated();
    QVERIFY(volumes);
    QVERIFY(TestFiles::write(s.out + "/plain", "a plain file"));
    QVERIFY(TestFiles::write(s.out + "/kept.pdf", "%PDF-1.4 the report saved before\n"));
    const QMap<QString, QByteArray> before = contents(s.out);

    s.services.chooseSaveFile(s.out + "/" + target);
    {
        std::unique_ptr<FileSizeLimit> limit;
        if (diskFull) {
            limit = std::make_unique<FileSizeLimit>(4096);
            QVERIFY(limit->set());
        }
        s.saveVolumesAsPdf(volumes);
    }
    QCOMPARE(s.services.texts(), QStringList{SaveError});
    QCOMPARE(s.services.messages[0].buttons, MessageButtons::Ok);
    QCOMPARE(contents(s.out), before);
}

// The chart window's menu ends in the entry; its PDF holds what the volume window's holds, and
// the point highlighted on the screen is in neither. A cancel writes nothing, a failed write
// shows the message once.
void TestSaveAsPdf::chartWindow()
{
    Started s;
    Form_Graph *chart = s.graphed();
    QVERIFY(chart);
    Form_Calculate *volumes = s.window->calculateWindow();
    QCOMPARE(textsOf(ChartCalc(chart)->actions()),
             (QStringList{"Save as PNG...", "Save as SVG...", "Save as PDF...", "Show cut and fill",
                          "Compare with another report...", "Add report to chart...", "Stop comparing"}));
    volumes->followRow(5);
    QCOMPARE(ChartCalc(chart)->highlightedRow(), 5);

    const QString highlighted = s.out + QStringLiteral("/chart.pdf");
    s.services.chooseSaveFile(highlighted);
    s.saveChartAsPdf(chart);
    QCOMPARE(s.services.saveDialogs.size(), 1);
    QCOMPARE(s.services.saveDialogs[0].title, QStringLiteral("Save as PDF"));
    QCOMPARE(s.services.saveDialogs[0].fileName,
             QFileInfo(s.reportPath).absolutePath() + QStringLiteral("/cut-fill.pdf"));
    QVERIFY(s.services.messages.isEmpty());
    const QList<QStringList> table = TableExport::cells(GridCalc(volumes)->gridModel());
    const QString problem = exampleProblem(highlighted, table);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // The volume window draws the chart window's chart, which shows its table.
    const QString fromVolumes = s.out + QStringLiteral("/volumes.pdf");
    s.services.chooseSaveFile(fromVolumes);
    s.saveVolumesAsPdf(volumes);
    QCOMPARE(PdfTools::pageTexts(fromVolumes), PdfTools::pageTexts(highlighted));

    chart->highlightRow(-1);
    const QString plain = s.out + QStringLiteral("/plain.pdf");
    s.services.chooseSaveFile(plain);
    s.saveChartAsPdf(chart);
    const QImage page = PdfTools::renderPage(highlighted, 1, s.dir.path(), 60);
    QVERIFY(!page.isNull());
    QCOMPARE(page, PdfTools::renderPage(plain, 1, s.dir.path(), 60));
    QCOMPARE(ChartCalc(chart)->highlightedRow(), -1);

    const QMap<QString, QByteArray> before = contents(s.out);
    s.services.cancelSaveDialog();
    s.saveChartAsPdf(chart);
    QVERIFY(TestFiles::write(s.out + "/plain", "a plain file"));
    s.services.chooseSaveFile(s.out + "/plain/chart.pdf");
    s.saveChartAsPdf(chart);
    QCOMPARE(s.services.texts(), QStringList{SaveError});
    QMap<QString, QByteArray> after = contents(s.out);
    QCOMPARE(after.take("plain"), QByteArray("a plain file"));
    QCOMPARE(after, before);
}

QTEST_MAIN(TestSaveAsPdf)
#include "tst_save_as_pdf.moc"
