// The PDF report, read back with poppler's tools as a reader would: the heading, the warnings,
// the chart drawn as vectors, every row of the table once and in order over numbered pages, and
// a failed save that leaves the earlier file whole.
#include "draw/cellglyphs.h"
#include "draw/depthchart.h"
#include "draw/pdfreport.h"
#include "report/filledgrid.h"
#include "report/intervals.h"
#include "report/reportreader.h"
#include "support/failingsavefile.h"
#include "support/pdftools.h"
#include "support/testfiles.h"
#include "volume/charttable.h"
#include "volume/depthtables.h"
#include "volume/volumefactors.h"
#include "volume/volumeoutputs.h"
#include "volume/volumetable.h"

#include <QBuffer>
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QDate Day(2024, 3, 14);

// The coloured pixels of a page, where only the chart's series has colour: how many, and how far
// across the page they reach.
struct Colour
{
    int pixels = 0;
    int left = 0;
    int right = -1;
};

Colour colouredPixels(const QImage &page)
{
    Colour colour{0, page.width(), -1};
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (c.hsvSaturation() > 100 && c.value() > 60) {
                ++colour.pixels;
                colour.left = std::min(colour.left, x);
                colour.right = std::max(colour.right, x);
            }
        }
    }
    return colour;
}

// The example report divided at 20 and 35, as Calculate builds its table.
std::shared_ptr<const VolumeTable> exampleVolumes()
{
    const ReportRead read = readReportFile(TestFiles::example(QStringLiteral("cut-fill.txt")));
    auto filled = fillGrid(read.text, QString(), 20, 35, QLocale::c());
    if (!read.ok || !std::holds_alternative<FilledGrid>(filled))
        return {};
    const auto volumes = calculateVolumes(std::get<FilledGrid>(filled));
    const auto *table = std::get_if<std::shared_ptr<const VolumeTable>>(&volumes);
    return table ? *table : nullptr;
}

// Its cells, as the volume window shows them.
QList<QStringList> exampleTable()
{
    const std::shared_ptr<const VolumeTable> table = exampleVolumes();
    return table ? volumeCells(table->ledger) : QList<QStringList>{};
}

// The chart of the example, as the chart window builds it from its chart table, at the chart
// window's size; never shown. `table` is the example's cells, which the chart shows.
struct Chart
{
    explicit Chart(const QList<QStringList> &table)
    {
        const ChartTable chartTable(exampleVolumes());
        if (chartTable.rows() != table.size())
            qFatal("the chart table is not that of the example's cells");
        chart.setContent(chartTable.content(), QLocale::c());
        chart.resize(QSizeF(377, 313));
    }
    DepthChart chart;
};

PdfReport reportOf(const QString &path, const QList<QStringList> &table)
{
    PdfReport report;
    report.reportPath = path;
    report.colEnd1 = 20;
    report.colEnd2 = 35;
    report.date = Day;
    report.table = table;
    return report;
}

} // namespace

class TestPdfReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void exampleReport_data();
    void exampleReport();
    void largestTable();
    void longWarnings();
    void tableAsWideAsThePage();
    void cellsOfEveryKindInOrder();
    void plainCellsMeasuredAsText_data();
    void plainCellsMeasuredAsText();
    void warningsListed_data();
    void warningsListed();
    void failedSaveKeepsTheFile_data();
    void failedSaveKeepsTheFile();
    void paperOfTheLocale();
    void factorsAndBands();

private:
    QTemporaryDir m_dir;
};

// The tools come with poppler-utils, which the project's setup installs: without them the
// report is not checked at all, which must not pass.
void TestPdfReport::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString missing = PdfTools::missingTools();
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
}

void TestPdfReport::exampleReport_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("pageSizeName");
    QTest::addColumn<bool>("withChart");

    QTest::newRow("A4") << "A4"
                        << "(A4)" << true;
    QTest::newRow("Letter") << "Letter"
                            << "(letter)" << true;
    QTest::newRow("A4 without a chart") << "A4"
                                        << "(A4)" << false;
}

// The example report fits on one page: the heading, the chart, then the whole table.
void TestPdfReport::exampleReport()
{
    QFETCH(QString, paper);
    QFETCH(QString, pageSizeName);
    QFETCH(bool, withChart);

    const QString reportPath = TestFiles::example(QStringLiteral("cut-fill.txt"));
    const QList<QStringList> table = exampleTable();
    QCOMPARE(table.size(), 24);
    const Chart chart(table);
    const QSizeF chartSize = chart.chart.size();

    const QPageSize pageSize(paper == QLatin1String("A4") ? QPageSize::A4 : QPageSize::Letter);
    const std::optional<QByteArray> bytes = pdfReport(reportOf(reportPath, table), withChart ? &chart.chart : nullptr,
                                                      pageSize);
    QVERIFY(bytes);
    QCOMPARE(chart.chart.size(), chartSize);
    const QString pdf = m_dir.filePath(QStringLiteral("example.pdf"));
    QVERIFY(TestFiles::write(pdf, *bytes));

    QCOMPARE(PdfTools::info(pdf, "Pages"), QStringLiteral("1"));
    QVERIFY2(PdfTools::info(pdf, "Page size").endsWith(pageSizeName), qPrintable(PdfTools::info(pdf, "Page size")));
    QCOMPARE(PdfTools::info(pdf, "Title"), QStringLiteral("cut-fill.txt"));

    const QStringList pages = PdfTools::pageTexts(pdf);
    QCOMPARE(pages.size(), 1);
    const QString &text = pages[0];
    for (const QString &expected :
         {QStringLiteral("cut-fill.txt"), QDir::toNativeSeparators(QFileInfo(reportPath).absoluteFilePath()),
          QStringLiteral("End Column 1: 20"), QStringLiteral("End Column 2: 35"), QStringLiteral("Date: 2024-03-14"),
          QStringLiteral("Tarvel 1.1.0")})
        QVERIFY2(text.contains(expected), qPrintable(expected));
    QVERIFY(!text.contains(QStringLiteral("Warnings")));

    const PdfTools::PageTable page = PdfTools::pageTable(text);
    QCOMPARE(page.footer, QStringLiteral("page 1 of 1"));
    QCOMPARE(page.headers, 1);
    QCOMPARE(page.rows, table.mid(1));

    // Drawn as lines and text, not as a picture: the only images are the chart's point markers.
    // Its series, the one thing in colour, spans most of the page's width.
    for (const QSize &image : PdfTools::imageSizes(pdf))
        QVERIFY2(image.width() <= 64 && image.height() <= 64,
                 qPrintable(QStringLiteral("%1 x %2").arg(image.width()).arg(image.height())));
    const QImage rendered = PdfTools::renderPage(pdf, 1, m_dir.path());
    QVERIFY(!rendered.isNull());
    const Colour colour = colouredPixels(rendered);
    if (withChart) {
        QVERIFY2(colour.pixels > 100, qPrintable(QString::number(colour.pixels)));
        QVERIFY(colour.right - colour.left > rendered.width() / 2);
    } else {
        QCOMPARE(colour.pixels, 0);
    }
}

// 32,766 rows: every row once and in order, each page with its header and its number "of n", n
// the document's page count, and every page but the last as full as the one before.
void TestPdfReport::largestTable()
{
    QList<QStringList> table{{QStringLiteral("Depth"), QStringLiteral("Volume")}};
    for (int i = 0; i < MaxVolumeRows; ++i)
        table.append({QString::number(1000 + i * 0.25, 'f', 2), QString::number(i * 1.5, 'f', 1)});
    const QString pdf = m_dir.filePath(QStringLiteral("largest.pdf"));
    QVERIFY(savePdfReport(pdf, reportOf(m_dir.filePath(QStringLiteral("largest.txt")), table), nullptr,
                          QPageSize(QPageSize::A4)));

    const int pageCount = PdfTools::info(pdf, "Pages").toInt();
    const QStringList pages = PdfTools::pageTexts(pdf);
    QCOMPARE(pages.size(), pageCount);
    QVERIFY(pageCount > 2);
    QList<QStringList> rows;
    QList<qsizetype> perPage;
    for (int p = 0; p < pageCount; ++p) {
        const PdfTools::PageTable page = PdfTools::pageTable(pages[p]);
        QCOMPARE(page.footer, QStringLiteral("page %1 of %2").arg(p + 1).arg(pageCount));
        QVERIFY(page.headers >= 1);
        QVERIFY(!page.rows.isEmpty());
        rows.append(page.rows);
        perPage.append(page.rows.size());
    }
    QCOMPARE(rows.size(), table.size() - 1);
    QCOMPARE(rows, table.mid(1));
    for (int p = 2; p < pageCount - 1; ++p)
        QCOMPARE(perPage[p], perPage[1]);
    QVERIFY(perPage.constLast() <= perPage[1]);
    QVERIFY(perPage[0] < perPage[1]);
}

// A long list of warnings is cut to its first ten, a long warning to two lines, and the rest is
// counted; the table still follows whole.
void TestPdfReport::longWarnings()
{
    QStringList warnings;
    for (int i = 1; i <= 12; ++i)
        warnings.append(QStringLiteral("Row %1 starts 0.50 below row %2").arg(i + 1).arg(i));
    warnings[1] = QStringLiteral("A long warning begins here") + QStringLiteral(" and goes on").repeated(60)
                  + QStringLiteral(" and ends here");
    const QList<QStringList> table = exampleTable();
    const Chart chart(table);
    PdfReport report = reportOf(TestFiles::example(QStringLiteral("cut-fill.txt")), table);
    report.warnings = warnings;
    const QString pdf = m_dir.filePath(QStringLiteral("warnings.pdf"));
    QVERIFY(savePdfReport(pdf, report, &chart.chart, QPageSize(QPageSize::Letter)));

    const QStringList pages = PdfTools::pageTexts(pdf);
    QVERIFY(!pages.isEmpty());
    const QString first = QString(pages[0]).replace(QLatin1Char('\n'), QLatin1Char(' '));
    QVERIFY(first.contains(QStringLiteral("Warnings")));
    for (int i = 0; i < 10; ++i) {
        if (i != 1)
            QVERIFY2(first.contains(warnings[i]), qPrintable(warnings[i]));
    }
    QVERIFY(first.contains(QStringLiteral("A long warning begins here and goes on")));
    QVERIFY(!first.contains(QStringLiteral("ends here")));
    QVERIFY(first.contains(QStringLiteral("\u2026")));
    QVERIFY(!first.contains(warnings[10]));
    QVERIFY(first.contains(QStringLiteral("2 more warnings, not listed")));

    QCOMPARE(PdfTools::tableRows(pages), table.mid(1));
}

// Cells too wide for the page: each column takes its share of the width, so the two columns and
// the gap between them span the page exactly, and the table still stands on page 1.
void TestPdfReport::tableAsWideAsThePage()
{
    QList<QStringList> table{{QStringLiteral("Depth"), QStringLiteral("Volume")}};
    for (int i = 1; i <= 3; ++i)
        table.append({QString(300, QChar(u'0' + i)), QString(300, QChar(u'5' + i))});
    const std::optional<QByteArray> bytes = pdfReport(reportOf({}, table), nullptr, QPageSize(QPageSize::A4));
    QVERIFY(bytes);
    const QStringList pages = PdfTools::pageTexts(*bytes, m_dir.path());
    QCOMPARE(pages.size(), 1);
    const PdfTools::PageTable page = PdfTools::pageTable(pages[0]);
    QCOMPARE(page.headers, 1);
    QCOMPARE(page.rows.size(), 3);
    QCOMPARE(page.footer, QStringLiteral("page 1 of 1"));
}

// Plain numbers go into runs of glyphs, other cells are drawn as text in between: read back, the
// rows stand in their order, each cell in its place.
void TestPdfReport::cellsOfEveryKindInOrder()
{
    const QList<QStringList> table{{QStringLiteral("Depth"), QStringLiteral("Volume")},
                                   {QStringLiteral("100.00"), QStringLiteral("0.0")},
                                   {QStringLiteral("101.50"), QStringLiteral("\u22121.5")},
                                   {QStringLiteral("\u00d8102.75"), QStringLiteral("2.5")},
                                   {QStringLiteral("104.00"), QStringLiteral("3,5")},
                                   {QStringLiteral("105.00\u00b0"), QStringLiteral("\u00bd")},
                                   {QStringLiteral("106.00"), QStringLiteral("4.5")}};
    const std::optional<QByteArray> bytes = pdfReport(reportOf({}, table), nullptr, QPageSize(QPageSize::A4));
    QVERIFY(bytes);
    QCOMPARE(PdfTools::tableRows(PdfTools::pageTexts(*bytes, m_dir.path())), table.mid(1));
}

void TestPdfReport::plainCellsMeasuredAsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("plain");
    QTest::newRow("depth") << "100.00" << true;
    QTest::newRow("volume with a comma") << "1234,5" << true;
    QTest::newRow("negative, exponent") << "-1.5e+38" << true;
    QTest::newRow("a word and a blank") << "no data" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("a minus sign") << "\u22123.0" << false;
    QTest::newRow("a letter beyond ASCII") << "\u00d8 12" << false;
    QTest::newRow("a tab") << "1\t2" << false;
}

// A plain text's glyphs take the room that the text takes, so that a run of them stands where the
// text would; any other text is left to be drawn as text.
void TestPdfReport::plainCellsMeasuredAsText()
{
    QFETCH(QString, text);
    QFETCH(bool, plain);
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    QFont font;
    font.setPointSizeF(9);
    font.setStyleStrategy(QFont::PreferNoShaping);
    const CellGlyphs glyphs(font, &writer);
    const std::optional<qreal> advance = glyphs.advance(text);
    QCOMPARE(advance.has_value(), plain);
    QList<quint32> indexes;
    QList<QPointF> positions;
    QCOMPARE(glyphs.append(text, QPointF(10, 20), indexes, positions), plain);
    if (!plain) {
        QVERIFY(indexes.isEmpty() && positions.isEmpty());
        return;
    }
    QVERIFY(std::abs(*advance - QFontMetricsF(font, &writer).horizontalAdvance(text)) < 0.01);
    QCOMPARE(indexes.size(), text.size());
    QCOMPARE(positions.size(), text.size());
    if (!text.isEmpty())
        QCOMPARE(positions.constFirst(), QPointF(10, 20));
}

void TestPdfReport::warningsListed_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("notListed");
    QTest::newRow("one warning") << 1 << "";
    QTest::newRow("ten warnings, all listed") << 10 << "";
    QTest::newRow("eleven: one counted") << 11 << "1 more warning, not listed";
}

// Up to ten warnings are all listed, one to a line, and nothing is said of more.
void TestPdfReport::warningsListed()
{
    QFETCH(int, count);
    QFETCH(QString, notListed);
    PdfReport report = reportOf(TestFiles::example(QStringLiteral("cut-fill.txt")), exampleTable());
    for (int i = 1; i <= count; ++i)
        report.warnings.append(QStringLiteral("row %1 has both volumes (fill not counted)").arg(i));
    const std::optional<QByteArray> bytes = pdfReport(report, nullptr, QPageSize(QPageSize::A4));
    QVERIFY(bytes);
    const QStringList pages = PdfTools::pageTexts(*bytes, m_dir.path());
    QVERIFY(!pages.isEmpty());
    const QStringList lines = pages[0].split(QLatin1Char('\n'));
    const QStringList listed = lines.filter(QRegularExpression(QStringLiteral("^\u2022 ")));
    QCOMPARE(listed.size(), std::min(count, 10));
    for (qsizetype i = 0; i < listed.size(); ++i)
        QCOMPARE(listed[i], QStringLiteral("\u2022 ") + report.warnings[i]);
    QCOMPARE(lines.filter(QStringLiteral("not listed")), notListed.isEmpty() ? QStringList{} : QStringList{notListed});
}

void TestPdfReport::failedSaveKeepsTheFile_data()
{
    QTest::addColumn<qint64>("failAfter");
    QTest::newRow("the first write fails") << qint64(0);
    QTest::newRow("the disk fills up after 4 KB") << qint64(4096);
}

void TestPdfReport::failedSaveKeepsTheFile()
{
    QFETCH(qint64, failAfter);
    const QString path = m_dir.filePath(QStringLiteral("kept.pdf"));
    const QByteArray earlier = "%PDF-1.4 the report saved before\n";
    QVERIFY(TestFiles::write(path, earlier));
    const PdfReport report = reportOf(TestFiles::example(QStringLiteral("cut-fill.txt")), exampleTable());

    FailingSaveFile file(path, failAfter);
    QVERIFY(!savePdfReport(file, report, nullptr, QPageSize(QPageSize::A4)));
    QCOMPARE(TestFiles::read(path), earlier);
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("kept.pdf*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("kept.pdf")});

    QVERIFY(savePdfReport(path, report, nullptr, QPageSize(QPageSize::A4)));
    QVERIFY(TestFiles::read(path).startsWith("%PDF-"));
    QCOMPARE(PdfTools::info(path, "Pages"), QStringLiteral("1"));
}

void TestPdfReport::paperOfTheLocale()
{
    QCOMPARE(pageSizeFor(QLocale(QStringLiteral("en_US"))).id(), QPageSize::Letter);
    QCOMPARE(pageSizeFor(QLocale(QStringLiteral("de_DE"))).id(), QPageSize::A4);
}

// The factors are stated after the totals in the summary, and the bands follow the volume table
// on a page of their own, counted in every footer.
void TestPdfReport::factorsAndBands()
{
    const std::shared_ptr<const VolumeTable> table = exampleVolumes();
    QVERIFY(table);
    const VolumeFactors factors{{}, std::get<VolumeFactor>(readVolumeFactor(QStringLiteral("1.25"), QLocale::c()))};
    const FactoredTotals factored = std::get<FactoredTotals>(FactoredTotals::build(table->ledger, factors));
    BandLayout layout;
    layout.step = readDepthValue(QStringLiteral("10"), DecimalReader(QLocale::c()), true);
    const BandTable bands = std::get<BandTable>(BandTable::build(table->ledger, layout));
    const PdfReport report = pdfReportOf(*table, Day, {&factored, &bands});
    QCOMPARE(report.factors, QStringLiteral("fill \u00d7 1.25: cut 214.7, fill 159.5, net 55.2"));
    QCOMPARE(report.bands, bands.cells());
    QCOMPARE(report.table, volumeCells(table->ledger, true));

    const std::optional<QByteArray> bytes = pdfReport(report, nullptr, QPageSize(QPageSize::A4));
    QVERIFY(bytes);
    const QStringList pages = PdfTools::pageTexts(*bytes, m_dir.path());
    QCOMPARE(pages.size(), 2);
    QVERIFY(
        pages[0].simplified().contains(QStringLiteral("net 87.1; fill \u00d7 1.25: cut 214.7, fill 159.5, net 55.2")));
    QVERIFY(pages[0].contains(QStringLiteral("page 1 of 2")));
    const QString second = pages[1].simplified();
    for (const QString &expected :
         {QStringLiteral("Volumes by band Band from Band to Cut Fill Net Volume"), QStringLiteral("100.00 110.00 "),
          QStringLiteral("130.00 132.00 "), QStringLiteral("page 2 of 2")})
        QVERIFY2(second.contains(expected), qPrintable(expected));
}

QTEST_MAIN(TestPdfReport)
#include "tst_pdfreport.moc"
