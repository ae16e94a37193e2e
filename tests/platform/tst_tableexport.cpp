// A grid's cells as text for other programs: the block of cells a selection gives, tab-separated
// text for the clipboard, and CSV files with their quoting.
#include "common/tabletext.h"
#include "platform/flexgrid.h"
#include "platform/tableexport.h"
#include "support/testfiles.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

using Rows = QList<QStringList>;

// The volume window's table with three data rows, as a decimal-comma locale shows it.
void fillVolumes(FlexGridModel &grid)
{
    // Row 0 becomes the header and the three data rows are model rows 0 to 2. Two volumes hold a
    // comma, which needs quotes in CSV but not in tab-separated text.
    grid.setCols(2);
    grid.setRows(1);
    grid.setTextMatrix(0, 0, QStringLiteral("Depth"));
    grid.setTextMatrix(0, 1, QStringLiteral("Volume"));
    grid.addRows({{"100.0", "0.0"}, {"101.5", "12,2"}, {"103.0", "16,7"}});
}

} // namespace

// Follows the cells from a grid to text and then to a file: first the block a selection gives,
// then the quoting of single fields, whole records, and at last saving and its failures.
class TestTableExport : public QObject
{
    Q_OBJECT

private slots:
    void cellsOfASelection_data();
    void cellsOfASelection();
    void fields_data();
    void fields();
    void recordsAndLineEnds();
    void saveCsvReadsBack();
    void failedSaveKeepsTheFileThere();
};

void TestTableExport::cellsOfASelection_data()
{
    QTest::addColumn<QList<QPoint>>("selected"); // (model row, column)
    QTest::addColumn<Rows>("expected");

    // An empty selection stands for the whole table, header included.
    QTest::newRow("nothing selected: the whole table")
        << QList<QPoint>{} << Rows{{"Depth", "Volume"}, {"100.0", "0.0"}, {"101.5", "12,2"}, {"103.0", "16,7"}};
    // Model row 1 is the second data row, "12,2". The header of its column comes along although it
    // was not selected.
    QTest::newRow("one cell: with its header") << QList<QPoint>{{1, 1}} << Rows{{"Volume"}, {"12,2"}};
    // The cells come out in the table's order of rows and columns, not in the order of the
    // selection.
    QTest::newRow("a block, given in any order") << QList<QPoint>{{2, 1}, {1, 0}, {2, 0}, {1, 1}}
                                                 << Rows{{"Depth", "Volume"}, {"101.5", "12,2"}, {"103.0", "16,7"}};
    QTest::newRow("one column") << QList<QPoint>{{0, 0}, {1, 0}, {2, 0}}
                                << Rows{{"Depth"}, {"100.0"}, {"101.5"}, {"103.0"}};
}

void TestTableExport::cellsOfASelection()
{
    QFETCH(QList<QPoint>, selected);
    QFETCH(Rows, expected);

    FlexGridModel grid;
    fillVolumes(grid);
    // In each point x is the model row and y the column, which is the order index() takes them in.
    QModelIndexList selection;
    for (const QPoint &cell : selected)
        selection.append(grid.index(cell.x(), cell.y()));
    QCOMPARE(TableExport::cells(grid, selection), expected);
}

void TestTableExport::fields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("csv");
    QTest::addColumn<QString>("tabSeparated");

    QTest::newRow("plain number") << "12.40"
                                  << "12.40"
                                  << "12.40";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    // A comma parts fields only in CSV, so only there does the field need quotes.
    QTest::newRow("decimal comma is quoted, kept") << "12,4"
                                                   << "\"12,4\""
                                                   << "12,4";
    QTest::newRow("quote doubled") << "5\" pipe"
                                   << "\"5\"\" pipe\""
                                   << "\"5\"\" pipe\"";
    // One quote becomes four: it is doubled, and the field is then enclosed in a pair.
    QTest::newRow("only a quote") << "\""
                                  << "\"\"\"\""
                                  << "\"\"\"\"";
    // A CR on its own could be read as a line end, so it is quoted like LF and CR LF.
    QTest::newRow("lone CR") << "a\rb"
                             << "\"a\rb\""
                             << "\"a\rb\"";
    QTest::newRow("lone LF") << "a\nb"
                             << "\"a\nb\""
                             << "\"a\nb\"";
    QTest::newRow("CR LF") << "a\r\nb"
                           << "\"a\r\nb\""
                           << "\"a\r\nb\"";
    // The reverse of the decimal comma: a tab parts fields only in the tab-separated text.
    QTest::newRow("tab is plain in CSV") << "a\tb"
                                         << "a\tb"
                                         << "\"a\tb\"";
    QTest::newRow("blanks kept, unquoted") << " 7.50 "
                                           << " 7.50 "
                                           << " 7.50 ";
    QTest::newRow("greater-than sign") << "0.00 > 2.50"
                                       << "0.00 > 2.50"
                                       << "0.00 > 2.50";
    QTest::newRow("non-ASCII in UTF-8") << QStringLiteral("Tiefe m\u00b3") << QStringLiteral("Tiefe m\u00b3")
                                        << QStringLiteral("Tiefe m\u00b3");
}

void TestTableExport::fields()
{
    QFETCH(QString, field);
    QFETCH(QString, csv);
    QFETCH(QString, tabSeparated);

    // The field between two plain ones, so that a separator or quote slipping out shows.
    const Rows rows{{"x", field, "y"}};
    // A decimal comma gives x,"12,4",y here. CSV records end in CR LF and are compared as UTF-8
    // bytes; the tab-separated text is a string whose lines end in LF.
    QCOMPARE(TableText::csv(rows), QStringLiteral("x,%1,y\r\n").arg(csv).toUtf8());
    QCOMPARE(TableText::tabSeparated(rows), QStringLiteral("x\t%1\ty\n").arg(tabSeparated));
}

void TestTableExport::recordsAndLineEnds()
{
    FlexGridModel grid;
    fillVolumes(grid);
    const Rows all = TableExport::cells(grid);
    QCOMPARE(TableText::csv(all), QByteArray("Depth,Volume\r\n100.0,0.0\r\n101.5,\"12,2\"\r\n103.0,\"16,7\"\r\n"));
    QCOMPARE(TableText::tabSeparated(all), QStringLiteral("Depth\tVolume\n100.0\t0.0\n101.5\t12,2\n103.0\t16,7\n"));

    // An empty last cell still ends its record: the closing row of the interval table.
    QCOMPARE(TableText::csv({{"7.50", "", "", ""}}), QByteArray("7.50,,,\r\n"));
    QCOMPARE(TableText::tabSeparated({{"7.50", "", "", ""}}), QStringLiteral("7.50\t\t\t\n"));

    // A grid with no cells gives no bytes at all, not even the line end of an empty header.
    FlexGridModel empty;
    QVERIFY(TableText::csv(TableExport::cells(empty)).isEmpty());
}

void TestTableExport::saveCsvReadsBack()
{
    // The folder and what was saved in it are deleted when this object goes out of scope.
    QTemporaryDir dir;
    FlexGridModel grid;
    fillVolumes(grid);
    const QString path = dir.filePath("volumes.csv");
    QVERIFY(TableExport::saveCsv(grid, path));
    // Read back as bytes, so a line end changed on the way to the disk would show.
    QCOMPARE(TestFiles::read(path), QByteArray("Depth,Volume\r\n100.0,0.0\r\n101.5,\"12,2\"\r\n103.0,\"16,7\"\r\n"));
}

void TestTableExport::failedSaveKeepsTheFileThere()
{
    QTemporaryDir dir;
    FlexGridModel grid;
    fillVolumes(grid);
    // The parent folder does not exist. Saving reports the failure through its return value and
    // leaves it to the caller to tell the user.
    QVERIFY(!TableExport::saveCsv(grid, dir.filePath("missing folder/volumes.csv")));

    // A folder in place of the file: the write fails and the folder stays.
    const QString blocked = dir.filePath("blocked.csv");
    QVERIFY(QDir(dir.path()).mkdir("blocked.csv"));
    QVERIFY(!TableExport::saveCsv(grid, blocked));
    // Still a folder: the failed save has neither removed nor replaced what stood under that name.
    QVERIFY(QFileInfo(blocked).isDir());
}

QTEST_MAIN(TestTableExport)
#include "tst_tableexport.moc"
