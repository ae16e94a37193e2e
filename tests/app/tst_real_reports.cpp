// Reports laid out as survey programs write them, from the file to the volume table through the
// real windows: grouped volumes, decimal commas under a German locale, right-aligned depths,
// other encodings and tabs. Each reads right, says how it was read, and leaves no warning that
// is not there in the report.
#include "support/startedprogram.h"

#include "volume/ui/form_calculate.h"

#include <QLocale>
#include <QStringEncoder>

namespace {

// Right-aligned depths across 9.50 to 10.00, a grouped cut volume, a fill volume: 1,669.9 in all.
const QString RightAligned = QStringLiteral("EARTHWORKS VOLUME REPORT   (m3)\r\n"
                                            "\r\n"
                                            "   9.00 >    9.50       153.88\r\n"
                                            "   9.50 >   10.00                       311.24\r\n"
                                            "  10.00 >   10.50    1,204.780\r\n");
// Read, the lines keep their alignment: only the two blanks all three start with are gone.
const QString RightAlignedText = QStringLiteral(" 9.00 >    9.50       153.88\r\n"
                                                " 9.50 >   10.00                       311.24\r\n"
                                                "10.00 >   10.50    1,204.780\r\n");

// A German program's report, in Windows-1252 with "m³" in its header.
const QByteArray German = "Tiefe von - bis   Abtrag m\xb3   Auftrag m\xb3\r\n"
                          "0,00 > 0,50                        32,75\r\n"
                          "0,50 > 2,00       366,07\r\n"
                          "2,00 > 2,50       1.161,99\r\n";

QByteArray utf16(const QString &text)
{
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

void settle()
{
    QCoreApplication::processEvents();
}

} // namespace

class TestRealReports : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void readRight_data();
    void readRight();
    void tabsAreNamed();
};

void TestRealReports::cleanup()
{
    QLocale::setDefault(QLocale::c());
}

void TestRealReports::readRight_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("colEnd1");
    QTest::addColumn<int>("colEnd2");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<QStringList>("depths");
    QTest::addColumn<QStringList>("volumes");

    const QStringList rightDepths{"9.00", "9.50", "10.00", "10.50"};
    const QStringList rightVolumes{"0.0", "153.9", "465.1", "1669.9"};
    QTest::newRow("right-aligned, grouped") << RightAligned.toUtf8() << "en_US" << 16 << 32 << RightAlignedText
                                            << "r.txt: 3 of 5 items kept" << rightDepths << rightVolumes;
    QTest::newRow("the same in UTF-16") << utf16(RightAligned) << "en_US" << 16 << 32 << RightAlignedText
                                        << "r.txt: 3 of 5 items kept, read as UTF-16 LE" << rightDepths << rightVolumes;
    QTest::newRow("German, Windows-1252")
        << German << "de_DE" << 12 << 30
        << QStringLiteral("0,00 > 0,50                        32,75\r\n0,50 > 2,00       366,07\r\n"
                          "2,00 > 2,50       1.161,99\r\n")
        << "r.txt: 3 of 4 items kept, read as Windows-1252" << QStringList{"0,00", "0,50", "2,00", "2,50"}
        << QStringList{"0.0", "32,8", "398,8", "1560,8"};
    QTest::newRow("a byte order mark before the first line")
        << QByteArray("\xef\xbb\xbf"
                      "100.00 > 101.00     21.95\r\n101.00 > 102.00     11.55\r\n")
        << "en_US" << 16 << 30 << QStringLiteral("100.00 > 101.00     21.95\r\n101.00 > 102.00     11.55\r\n")
        << "r.txt: 2 of 2 items kept" << QStringList{"100.00", "101.00", "102.00"}
        << QStringList{"0.0", "22.0", "33.5"};
}

void TestRealReports::readRight()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, locale);
    QFETCH(int, colEnd1);
    QFETCH(int, colEnd2);
    QFETCH(QString, text);
    QFETCH(QString, loaded);
    QFETCH(QStringList, depths);
    QFETCH(QStringList, volumes);

    QLocale::setDefault(QLocale(locale));
    StartedProgram s(ColumnSettings::format(colEnd1, colEnd2));
    const QString path = s.dir.filePath("r.txt");
    QVERIFY(TestFiles::write(path, bytes));
    QVERIFY(s.shown());
    QVERIFY(s.window->openReport(path));
    settle();
    QCOMPARE(s.TextEdit()->text(), text);
    QCOMPARE(s.Status()->status(),
             loaded + QStringLiteral(" \u2014 The interval table is older than the text: press Fill Grid"));
    // No column end cuts a number.
    QCOMPARE(s.SignCol(1)->warning(), QString());
    QCOMPARE(s.SignCol(2)->warning(), QString());

    s.ComFillGrid()->click();
    settle();
    QVERIFY(s.services.messages.isEmpty());
    // Every row follows on from the one above, each with one volume that Calculate reads.
    QVERIFY2(!s.Status()->status().contains(QStringLiteral("warning")), qPrintable(s.Status()->status()));

    Form_Calculate *volumes_ = s.calculate();
    QVERIFY(volumes_);
    const FlexGrid &grid = *GridCalc(volumes_);
    QCOMPARE(grid.rows(), depths.size() + 1);
    for (int row = 1; row < grid.rows(); ++row) {
        QCOMPARE(grid.textMatrix(row, 0), depths[row - 1]);
        QCOMPARE(grid.textMatrix(row, 1), volumes[row - 1]);
    }
    QVERIFY(s.services.messages.isEmpty());
}

// A report typed by hand with tabs between its columns: each tab is one character of the
// division, and the sign of End Column 1 says which lines hold one.
void TestRealReports::tabsAreNamed()
{
    StartedProgram s(ColumnSettings::format(12, 25));
    const QString path = s.dir.filePath("tabs.txt");
    QVERIFY(TestFiles::write(path, "50.0 > 51.0 \t 16.7\r\n51.0 > 52.0   86.1\r\n52.0 > 53.0 \t 15.9\r\n"));
    QVERIFY(s.shown());
    QVERIFY(s.window->openReport(path));
    settle();
    QCOMPARE(s.SignCol(1)->warning(), QStringLiteral("2 lines hold tabs, each counted as one character: 1, 3"));
    QCOMPARE(s.SignCol(2)->warning(), QString());
    s.ComFillGrid()->click();
    settle();
    // The tab is the 13th character, the first of the cut volume's column; a tab is no blank.
    QCOMPARE(s.program->model.intervals()[1].CutVolume, QStringLiteral("\t 16.7"));
    QCOMPARE(s.program->model.intervals()[2].CutVolume, QStringLiteral("86.1"));
}

QTEST_MAIN(TestRealReports)
#include "tst_real_reports.moc"
