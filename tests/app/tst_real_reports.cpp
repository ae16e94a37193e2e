// Reports laid out as survey programs write them, from the file to the volume table through the
// real windows: grouped volumes, decimal commas under a German locale, right-aligned depths,
// other encodings and tabs. Each reads right, says how it was read, and leaves no warning that
// is not there in the report.
#include "support/startedprogram.h"
#include "support/surveyreports.h"

#include "volume/ui/form_calculate.h"

#include <QLocale>
#include <QMenu>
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
    void decimalMarkChosen();
    void answersAcrossAGapAndElevations_data();
    void answersAcrossAGapAndElevations();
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
        << SurveyReports::German << "de_DE" << 12 << 30
        << QStringLiteral("0,00 > 0,50                        32,75\r\n0,50 > 2,00       366,07\r\n"
                          "2,00 > 2,50       1.161,99\r\n")
        << "r.txt: 3 of 4 items kept, read as Windows-1252" << QStringList{"0,00", "0,50", "2,00", "2,50"}
        << QStringList{"0.0", "32,8", "398,8", "1560,8"};
    // The decimal mark is the report's own, whatever the desktop's language.
    QTest::newRow("German, Windows-1252, under the C locale")
        << SurveyReports::German << "C" << 12 << 30
        << QStringLiteral("0,00 > 0,50                        32,75\r\n0,50 > 2,00       366,07\r\n"
                          "2,00 > 2,50       1.161,99\r\n")
        << "r.txt: 3 of 4 items kept, read as Windows-1252" << QStringList{"0,00", "0,50", "2,00", "2,50"}
        << QStringList{"0.0", "32.8", "398.8", "1560.8"};
    QTest::newRow("French, thousands grouped by blanks, under the C locale")
        // The text area shows a no-break space as a blank, which groups here as well.
        << SurveyReports::French << "C" << 17 << 29
        << QString::fromUtf8(SurveyReports::French.mid(SurveyReports::French.indexOf('\n') + 1))
               .replace(u'\u00a0', u' ')
        << "r.txt: 5 of 6 items kept" << QStringList{"0,00", "2,50", "5,00", "7,50", "10,00", "12,50"}
        << QStringList{"0.0", "1112.1", "4116.7", "6162.3", "7149.5", "19449.6"};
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

// The text area's menu chooses the decimal mark, kept for the session: "Decimal point" reads the
// German report's commas as no decimal point, and Calculate refuses; "As the report shows" reads
// them as the report writes them, and the status line says so.
void TestRealReports::decimalMarkChosen()
{
    StartedProgram s(ColumnSettings::format(12, 30));
    const QString path = s.dir.filePath("german.txt");
    QVERIFY(TestFiles::write(path, SurveyReports::German));
    QVERIFY(s.shown());
    QVERIFY(s.window->openReport(path));
    const auto choose = [&](const QString &text) {
        const std::unique_ptr<QMenu> menu(s.TextEdit()->createContextMenu());
        for (QAction *action : menu->actions()) {
            if (action->text() == text) {
                QVERIFY(action->isCheckable());
                action->trigger();
                return;
            }
        }
        QFAIL(qPrintable(text));
    };
    choose(QStringLiteral("Decimal point"));
    QVERIFY(
        s.Status()->status().startsWith(QStringLiteral("The next Fill Grid reads the numbers with a decimal point")));
    s.ComFillGrid()->click();
    settle();
    QVERIFY(s.Status()->status().contains(QStringLiteral("Fill Volume is not a number")));

    choose(QStringLiteral("As the report shows"));
    s.ComFillGrid()->click();
    settle();
    QVERIFY2(s.Status()->status().contains(QStringLiteral("numbers read with a decimal comma")),
             qPrintable(s.Status()->status()));
    Form_Calculate *volumes = s.calculate();
    QVERIFY(volumes);
    QCOMPARE(GridCalc(volumes)->textMatrix(4, 1), QStringLiteral("1560.8"));
    // Kept for the session: the menu shows the choice again.
    const std::unique_ptr<QMenu> menu(s.TextEdit()->createContextMenu());
    for (QAction *action : menu->actions()) {
        if (action->text() == QLatin1String("As the report shows"))
            QVERIFY(action->isChecked());
    }
}

void TestRealReports::answersAcrossAGapAndElevations_data()
{
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<int>("colEnd1");
    QTest::addColumn<int>("colEnd2");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("answer");

    const QByteArray gap = "0.00 > 1.00  10.00\r\n1.50 > 2.00  10.00\r\n";
    const QByteArray elevations = "120.00 > 119.75   10.0\r\n119.75 > 119.50   20.0\r\n";
    // Nothing is added in a gap between intervals.
    QTest::newRow("inside a gap") << gap << 11 << 20 << "Volume at depth..."
                                  << "1.25"
                                  << "at 1.25: 10.0";
    QTest::newRow("the first depth that reaches it, before a gap") << gap << 11 << 20 << "Depth of volume..."
                                                                   << "10"
                                                                   << "10.0 reached at 1.00";
    // Elevations that fall are answered the way the report runs.
    QTest::newRow("an elevation") << elevations << 16 << 25 << "Volume at depth..."
                                  << "119.6"
                                  << "at 119.60: 22.0";
    QTest::newRow("the elevation of a volume") << elevations << 16 << 25 << "Depth of volume..."
                                               << "20"
                                               << "20.0 reached at 119.63";
}

// The answers between the depths in the real windows, as the command line gives them.
void TestRealReports::answersAcrossAGapAndElevations()
{
    QFETCH(QByteArray, report);
    QFETCH(int, colEnd1);
    QFETCH(int, colEnd2);
    QFETCH(QString, entry);
    QFETCH(QString, typed);
    QFETCH(QString, answer);

    StartedProgram s(ColumnSettings::format(colEnd1, colEnd2));
    const QString path = s.dir.filePath("r.txt");
    QVERIFY(TestFiles::write(path, report));
    QVERIFY(s.shown());
    QVERIFY(s.window->openReport(path));
    s.ComFillGrid()->click();
    settle();
    Form_Calculate *volumes = s.calculate();
    QVERIFY(volumes);
    s.services.enterText(typed);
    const std::unique_ptr<QMenu> menu(GridCalc(volumes)->createContextMenu());
    QAction *ask = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->text() == entry)
            ask = action;
    }
    QVERIFY(ask);
    ask->trigger();
    QVERIFY2(VolumeStatus(volumes)->status().startsWith(answer), qPrintable(VolumeStatus(volumes)->status()));
    QVERIFY(s.services.messages.isEmpty());
}

QTEST_MAIN(TestRealReports)
#include "tst_real_reports.moc"
