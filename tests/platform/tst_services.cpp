// The dialogs' filters as the file dialog shows them.
#include "platform/services.h"

#include <QTest>

// Checks how a filter string of labels and patterns separated by bars becomes the list of name
// filters for Qt's file dialog. The test runs once for each row of the table and opens no dialog.
class TestServices : public QObject
{
    Q_OBJECT

private slots:
    void nameFilters_data();
    void nameFilters();
};

void TestServices::nameFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("one pair") << "Text (.txt)|*.txt" << QStringList{"Text (.txt) (*.txt)"};
    // Four pieces make two filters. The second label already ends in its pattern, "(*)", so it is
    // not added again.
    QTest::newRow("the open button's two, in order")
        << "Text (.txt)|*.txt|All files (*)|*" << QStringList{"Text (.txt) (*.txt)", "All files (*)"};
    QTest::newRow("several patterns") << "Reports|*.txt *.rpt" << QStringList{"Reports (*.txt *.rpt)"};
    QTest::newRow("no pattern") << "All files (*)" << QStringList{"All files (*)"};
}

void TestServices::nameFilters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, shown);
    QCOMPARE(qtNameFilters(filter), shown);
}

QTEST_MAIN(TestServices)
#include "tst_services.moc"
