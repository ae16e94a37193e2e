// How the volume table runs over the pages of a PDF report, and which paper a locale uses.
#include "volume/pdfpages.h"

#include <QLocale>
#include <QTest>

using PdfPages::Column;
using PdfPages::Page;
using PdfPages::Room;

// The data tables hold these structs as columns, and QTest::addColumn and QFETCH store and fetch a
// column by its Qt metatype. A QList of a declared type needs no declaration of its own.
Q_DECLARE_METATYPE(Room)
Q_DECLARE_METATYPE(Column)
Q_DECLARE_METATYPE(PdfPages::Slot)

class TestPdfPages : public QObject
{
    Q_OBJECT

private slots:
    // QTest fills the table for a test from the slot of the same name with _data added, so the two
    // names have to be changed together.
    void groupsAcross_data();
    void groupsAcross();
    void layOut_data();
    void layOut();
    void largestTable();
    void slotsAcross_data();
    void slotsAcross();
    void cellRights_data();
    void cellRights();
    void tableSummary_data();
    void tableSummary();
    void paper_data();
    void paper();
};

void TestPdfPages::groupsAcross_data()
{
    // A page 1000 wide with a gap of 50 between neighbouring groups, none after the last.
    QTest::addColumn<qreal>("groupWidth");
    QTest::addColumn<int>("groups");
    QTest::newRow("one group as wide as the page") << qreal(1000) << 1;
    // n groups need n widths and n - 1 gaps: 2 * 475 + 50 = 1000.
    QTest::newRow("two fit exactly") << qreal(475) << 2;
    QTest::newRow("three fit exactly") << qreal(300) << 3;
    // Three would need 3 * 301 + 2 * 50 = 1003, which is over the page, so the answer drops to
    // two.
    QTest::newRow("three, a unit too wide") << qreal(301) << 2;
    QTest::newRow("two, a unit too wide") << qreal(476) << 1;
}

void TestPdfPages::groupsAcross()
{
    QFETCH(qreal, groupWidth);
    QFETCH(int, groups);
    QCOMPARE(PdfPages::groupsAcross(1000, groupWidth, 50), groups);
}

void TestPdfPages::layOut_data()
{
    // A Room is the number of columns on a page and the rows each can take; a Page lists its
    // columns, each as first row (from 0) and row count.
    QTest::addColumn<int>("rows");
    QTest::addColumn<Room>("first");
    QTest::addColumn<Room>("later");
    QTest::addColumn<QList<Page>>("expected");

    // Four rows fit into one column of 6, so the second column that the room allows is not opened.
    QTest::newRow("one column on page 1") << 4 << Room{2, 6} << Room{3, 20} << QList<Page>{{{0, 4}}};
    QTest::newRow("two columns on page 1, shared evenly")
        << 10 << Room{2, 6} << Room{3, 20} << QList<Page>{{{0, 5}, {5, 5}}};
    // The number of columns is settled first, as few as will hold the rows: 45 rows need two of
    // the three columns. Only then are the rows shared out.
    QTest::newRow("45 rows in columns of 43: 23 and 22, not 43 and 2")
        << 45 << Room{3, 43} << Room{3, 60} << QList<Page>{{{0, 23}, {23, 22}}};
    // 11 rows in columns of 3 need four columns; 11 = 4 * 2 + 3, so the first three columns take 3
    // rows and the last takes 2.
    QTest::newRow("an odd count: the first columns take one more")
        << 11 << Room{4, 3} << Room{4, 3} << QList<Page>{{{0, 3}, {3, 3}, {6, 3}, {9, 2}}};
    // Page 1 is full with 4 rows. The 6 left would fill a column of 4 and leave 2, but are split 3
    // and 3.
    QTest::newRow("the last page shares its rows evenly too")
        << 10 << Room{1, 4} << Room{3, 4} << QList<Page>{{{0, 4}}, {{4, 3}, {7, 3}}};
    QTest::newRow("runs on to pages 2 and 3")
        << 20 << Room{2, 5} << Room{2, 4} << QList<Page>{{{0, 5}, {5, 5}}, {{10, 4}, {14, 4}}, {{18, 2}}};
    QTest::newRow("pages filled exactly: no empty page after")
        << 8 << Room{2, 2} << Room{2, 2} << QList<Page>{{{0, 2}, {2, 2}}, {{4, 2}, {6, 2}}};
    // Page 1 stays in the list as an empty page, so a page's index still gives its number in the
    // report.
    QTest::newRow("no room on page 1: the table starts on page 2")
        << 3 << Room{3, 0} << Room{2, 2} << QList<Page>{{}, {{0, 2}, {2, 1}}};
    // The inner braces are one empty page, so the expected list has a size of 1, not 0.
    QTest::newRow("no rows: page 1 alone") << 0 << Room{2, 5} << Room{2, 5} << QList<Page>{{}};
    // With no room anywhere, each later page is still given one row; otherwise the rows left would
    // never get fewer.
    QTest::newRow("a later page without room still takes a row")
        << 2 << Room{0, 0} << Room{0, 0} << QList<Page>{{}, {{0, 1}}, {{1, 1}}};
}

void TestPdfPages::layOut()
{
    QFETCH(int, rows);
    QFETCH(Room, first);
    QFETCH(Room, later);
    QFETCH(QList<Page>, expected);
    QCOMPARE(PdfPages::layOut(rows, first, later), expected);
}

// The largest volume table: every row once and in order, every page but the last one full.
void TestPdfPages::largestTable()
{
    const int rows = 32766;
    const Room first{4, 30};
    const Room later{5, 70};
    const QList<Page> pages = PdfPages::layOut(rows, first, later);
    // Page 1 takes 120 rows and leaves 32646; adding 5 * 70 - 1 before the division rounds it up,
    // giving 94 later pages and 95 in all.
    QCOMPARE(pages.size(), 1 + (rows - 4 * 30 + 5 * 70 - 1) / (5 * 70));
    // The row at which the next column has to start, carried over from page to page, so that a
    // gap, a repeat or a swapped column fails at once.
    int next = 0;
    for (qsizetype p = 0; p < pages.size(); ++p) {
        int onPage = 0;
        for (const Column &column : pages[p]) {
            QCOMPARE(column.firstRow, next);
            next += column.rows;
            onPage += column.rows;
        }
        // The last page is left out, as it holds only what remains: 32646 - 93 * 350 = 96 rows.
        if (p + 1 < pages.size())
            QCOMPARE(onPage, p == 0 ? 4 * 30 : 5 * 70);
    }
    // The loop alone would not notice rows missing after the last column; this does.
    QCOMPARE(next, rows);
}

void TestPdfPages::slotsAcross_data()
{
    // A page 1000 wide with a gap of 50 between neighbouring column groups.
    using Slots = QList<PdfPages::Slot>;
    QTest::addColumn<int>("count");
    QTest::addColumn<Slots>("expected");
    QTest::newRow("one group takes the whole width") << 1 << Slots{{0, 1000}};
    // A slot is its left edge and its width. The gap comes off first, (1000 - 50) / 2 = 475, and
    // the second slot starts at 475 + 50 = 525.
    QTest::newRow("two share it") << 2 << Slots{{0, 475}, {525, 475}};
    // Each is (1000 - 3 * 50) / 4 = 212.5 wide, and the last ends at 787.5 + 212.5 = 1000, the
    // page's right edge.
    QTest::newRow("four share it") << 4 << Slots{{0, 212.5}, {262.5, 212.5}, {525, 212.5}, {787.5, 212.5}};
    QTest::newRow("none") << 0 << Slots{};
}

void TestPdfPages::slotsAcross()
{
    QFETCH(int, count);
    QFETCH(QList<PdfPages::Slot>, expected);
    QCOMPARE(PdfPages::slotsAcross(1000, count, 50), expected);
}

void TestPdfPages::cellRights_data()
{
    // Depth and Volume columns of 60 and 80, 10 apart.
    QTest::addColumn<PdfPages::Slot>("slot");
    QTest::addColumn<QList<qreal>>("rights");
    // The right edges of the two cells: 60, then 60 + 10 + 80 = 150.
    QTest::newRow("a slot just wide enough") << PdfPages::Slot{0, 150} << QList<qreal>{60, 150};
    // The columns need 150 of the 350, and each gets half of the 200 to spare: 100 + 60 + 100 =
    // 260, then 260 + 10 + 80 + 100 = 450, the slot's right edge.
    QTest::newRow("a wider slot: the room shared") << PdfPages::Slot{100, 350} << QList<qreal>{260, 450};
    // The second edge lies at 150, beyond the slot's 100: columns are never squeezed below their
    // widths.
    QTest::newRow("a narrower slot: the widths kept") << PdfPages::Slot{0, 100} << QList<qreal>{60, 150};
}

void TestPdfPages::cellRights()
{
    QFETCH(PdfPages::Slot, slot);
    QFETCH(QList<qreal>, rights);
    QCOMPARE(PdfPages::cellRights(slot, {60, 80}, 10), rights);
}

void TestPdfPages::tableSummary_data()
{
    QTest::addColumn<QList<QStringList>>("table");
    QTest::addColumn<bool>("fromBottom");
    QTest::addColumn<QString>("summary");
    const QStringList header{"Depth", "Volume"};
    // Summed from the bottom, the total stands in the first row below the header instead of the
    // last. The depths are still named from first to last, and three rows make two intervals.
    QTest::newRow("summed from the bottom, the total first")
        << QList<QStringList>{header, {"100.00", "314.7"}, {"101.50", "300.4"}, {"132.00", "0.0"}} << true
        << "2 intervals from 100.00 to 132.00, total 314.7, summed from the bottom";
    QTest::newRow("the example report") << QList<QStringList>{header,
                                                              {"100.00", "0.0"},
                                                              {"101.50", "14.3"},
                                                              {"132.00", "314.7"}}
                                        << false << "2 intervals from 100.00 to 132.00, total 314.7";
    QTest::newRow("one interval") << QList<QStringList>{header, {"0.00", "0.0"}, {"2.50", "12.4"}} << false
                                  << "1 interval from 0.00 to 2.50, total 12.4";
    // A single row closes no interval, so the summary leaves the depths out and gives only the
    // total.
    QTest::newRow("no interval: the first row alone")
        << QList<QStringList>{header, {"", "0.0"}} << false << "0 intervals, total 0.0";
    QTest::newRow("the header alone") << QList<QStringList>{header} << false << "";
    QTest::newRow("no table") << QList<QStringList>{} << false << "";
    QTest::newRow("a decimal comma, as the table shows it")
        << QList<QStringList>{header, {"0,00", "0,0"}, {"1,00", "1,5"}} << false
        << "1 interval from 0,00 to 1,00, total 1,5";
    // Only the depths are shortened, to 15 characters and an ellipsis; the total is kept whole
    // however long it is.
    QTest::newRow("depths of many digits cut short")
        << QList<QStringList>{header,
                              {QString(40, u'1'), "0.0"},
                              {QString(40, u'2'), "123456789012345678901234567890.0"}}
        << false
        << "1 interval from 111111111111111\u2026 to 222222222222222\u2026, total 123456789012345678901234567890.0";
    QTest::newRow("depths of 15 characters stand whole")
        << QList<QStringList>{header, {"123456789012345", "0.0"}, {"0.5", "1.5"}} << false
        << "1 interval from 123456789012345 to 0.5, total 1.5";
    QTest::newRow("a depth of 16 characters cut to 15")
        << QList<QStringList>{header, {"1234567890123456", "0.0"}, {"0.5", "1.5"}} << false
        << "1 interval from 123456789012345\u2026 to 0.5, total 1.5";
}

void TestPdfPages::tableSummary()
{
    QFETCH(QList<QStringList>, table);
    QFETCH(bool, fromBottom);
    QFETCH(QString, summary);
    QCOMPARE(PdfPages::tableSummary(table, fromBottom), summary);
}

// The territory decides, not the language: es_US and es_MX take letter paper but es_ES does not,
// and fr_CA does but fr_FR does not.
void TestPdfPages::paper_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("letter");

    QTest::newRow("en_US") << "en_US" << true;
    QTest::newRow("es_US") << "es_US" << true;
    QTest::newRow("en_CA") << "en_CA" << true;
    QTest::newRow("fr_CA") << "fr_CA" << true;
    QTest::newRow("es_MX") << "es_MX" << true;
    QTest::newRow("fil_PH") << "fil_PH" << true;
    QTest::newRow("en_GB") << "en_GB" << false;
    QTest::newRow("de_DE") << "de_DE" << false;
    QTest::newRow("fr_FR") << "fr_FR" << false;
    QTest::newRow("es_ES") << "es_ES" << false;
    QTest::newRow("en_AU") << "en_AU" << false;
    QTest::newRow("ja_JP") << "ja_JP" << false;
    // The C locale names no territory and falls to the side that is not letter.
    QTest::newRow("C") << "C" << false;
}

void TestPdfPages::paper()
{
    QFETCH(QString, locale);
    QFETCH(bool, letter);
    QCOMPARE(PdfPages::usesLetterPaper(QLocale(locale)), letter);
}

// The tests need only numbers, strings and locales, so a core application without a display is
// enough.
QTEST_GUILESS_MAIN(TestPdfPages)
#include "tst_pdfpages.moc"
