// In a real window: after Calculate refuses with its message, the main window's status line says
// which row made it refuse, and that row is chosen in the interval table with its line in the
// text. The message box stays exactly the one of a refused Calculate.
#include "support/startedprogram.h"
#include "volume/volumetable.h"

namespace {

// A report line for the column ends 20 and 35.
QString line(const QString &depths, const QString &cut, const QString &fill)
{
    return depths.leftJustified(20) + cut.leftJustified(15) + fill;
}

} // namespace

class TestCalculateRefused : public QObject
{
    Q_OBJECT

private slots:
    void statusNamesTheRow_data();
    void statusNamesTheRow();
};

void TestCalculateRefused::statusNamesTheRow_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("status");

    QTest::newRow("cut not a number in row 1") << QStringList{line("1 > 2", "x", ""), line("2 > 3", "1", "")} << 1 << 1
                                               << "Calculate refused: row 1: Cut Volume is not a number";
    // A blank line makes no row: row 2 stands on line 3.
    QTest::newRow("fill with a unit in row 2") << QStringList{line("1 > 2", "1", ""), "", line("2 > 3", "", "5 m3")}
                                               << 2 << 3 << "Calculate refused: row 2: Fill Volume is not a number";
    QTest::newRow("no volume in row 3") << QStringList{line("1 > 2", "1", ""), line("2 > 3", "1", ""),
                                                       line("3 > 4", "", "")}
                                        << 3 << 3 << "Calculate refused: row 3 has no volume";
}

void TestCalculateRefused::statusNamesTheRow()
{
    QFETCH(QStringList, lines);
    QFETCH(int, row);
    QFETCH(int, line);
    QFETCH(QString, status);

    StartedProgram s(ColumnSettings::format(20, 35));
    QVERIFY(s.shown());
    s.TextEdit()->setText(lines.join("\r\n") + "\r\n");
    s.ComFillGrid()->click();
    // The header, the intervals and the closing record.
    QTRY_COMPARE(s.GridTarvel()->rows(), int(lines.size() - lines.count(QString())) + 2);
    s.Com_Calculate()->click();

    QTRY_COMPARE(s.Status()->status(), status);
    QCOMPARE(s.services.texts(), QStringList{QLatin1String(NoDataMessage)});
    QTRY_VERIFY(!s.window->calculateWindow());
    QCOMPARE(s.GridTarvel()->currentGridRow(), row);
    QCOMPARE(s.TextEdit()->textCursor().blockNumber() + 1, line);
}

QTEST_MAIN(TestCalculateRefused)
#include "tst_calculate_refused_x11.moc"
