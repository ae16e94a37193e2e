// The column ends that start-up leaves from a settings file, as the command line takes them
// when it is given no --ends.
#include "columns/columnsettings.h"

#include <QTest>

namespace {

QByteArray key(int i, const QByteArray &value)
{
    return "\"[ TextCol_" + QByteArray::number(i) + " ]\"\r\n" + value + "\r\n";
}

} // namespace

class TestColumnSettings : public QObject
{
    Q_OBJECT

private slots:
    void startUpEnds_data();
    void startUpEnds();
};

void TestColumnSettings::startUpEnds_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("colEnd1");
    QTest::addColumn<int>("colEnd2");
    QTest::addColumn<bool>("loadError");
    QTest::addColumn<QString>("set"); // the column ends that a key set: "12", "2", ...

    QTest::newRow("written for 40 and 60") << ColumnSettings::format(40, 60) << 40 << 60 << false << "12";
    QTest::newRow("empty: nothing applied") << QByteArray() << 0 << 0 << false << "";
    // The scroll bar already stands at 1, so no Change event sets the column end.
    QTest::newRow("stored 1 leaves 0") << key(1, "1") + key(2, "35") << 0 << 35 << false << "2";
    QTest::newRow("1 after another value applies") << key(1, "5") + key(1, "1") << 1 << 0 << false << "1";
    QTest::newRow("the last of a repeated key wins") << key(2, "10") + key(2, "30") << 0 << 30 << false << "2";
    QTest::newRow("0 applies") << key(1, "0") << 0 << 0 << false << "1";
    QTest::newRow("80 applies") << key(2, "80") << 0 << 80 << false << "2";
    QTest::newRow("81 stops loading, the key before stays")
        << key(1, "25") + key(2, "81") + key(1, "3") << 25 << 0 << true << "1";
    QTest::newRow("-1 stops loading") << key(2, "-1") << 0 << 0 << true << "";
    QTest::newRow("overflow stops loading") << key(2, "20") + key(1, "99999") << 0 << 20 << true << "2";
    QTest::newRow("key as the last item") << key(1, "25") + "\"[ TextCol_2 ]\"\r\n" << 25 << 0 << true << "1";
}

void TestColumnSettings::startUpEnds()
{
    QFETCH(QByteArray, file);
    QFETCH(int, colEnd1);
    QFETCH(int, colEnd2);
    QFETCH(bool, loadError);
    QFETCH(QString, set);

    const ColumnSettings::StartUpEnds ends = ColumnSettings::startUpEnds(ColumnSettings::parse(file));
    QCOMPARE(ends.colEnd1, colEnd1);
    QCOMPARE(ends.colEnd2, colEnd2);
    QCOMPARE(ends.loadError, loadError);
    QCOMPARE(ends.set1, set.contains('1'));
    QCOMPARE(ends.set2, set.contains('2'));
}

QTEST_MAIN(TestColumnSettings)
#include "tst_columnsettings.moc"
