// What the signs beside the column ends find: the lines whose words an end cuts in two, and a box
// whose text is not the end in effect.
#include "columns/columnchecks.h"

#include <QTest>

using ColumnChecks::Cuts;

namespace {

// The last line gets its CR LF too, because findCuts reads a line only once its CR LF is there;
// without it the last line of each row would not be counted.
QString lines(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

} // namespace

// Each "_data" slot fills the table that Qt Test feeds row by row to the slot of the same name, so
// the name and type in a QFETCH must match an addColumn. The functions are checked one by one on
// plain strings; signText gets ready-made texts, not the output of the others.
class TestColumnChecks : public QObject
{
    Q_OBJECT

private slots:
    void cuts_data();
    void cuts();
    void cutRun_data();
    void cutRun();
    void cutWarning_data();
    void cutWarning();
    void notApplied_data();
    void notApplied();
    void signText();
};

// An end of n cuts a line where characters n and n + 1 both exist and neither is a blank or a tab.
// In "ab cd" an end of 3 stands on the blank and cuts nothing, while 4 parts "c" from "d".
void TestColumnChecks::cuts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("colEnd1");
    QTest::addColumn<int>("colEnd2");
    QTest::addColumn<Cuts>("cuts1");
    QTest::addColumn<Cuts>("cuts2");

    const Cuts none;
    // "  100.00 >  101.50         14.31" : depths in 1-20, the cut volume in 21-35.
    const QString good = QStringLiteral("  100.00 >  101.50         14.31          3.10");
    QTest::newRow("ends between the fields") << lines({good, good}) << 20 << 35 << none << none;
    QTest::newRow("an end inside a number")
        << lines({good, good, good}) << 31 << 44 << Cuts{3, {1, 2, 3}} << Cuts{3, {1, 2, 3}};
    QTest::newRow("a cut in the depth words") << lines({good}) << 5 << 35 << Cuts{1, {1}} << none;
    QTest::newRow("a blank just before the end") << lines({"ab cd"}) << 3 << 4 << none << Cuts{1, {1}};
    QTest::newRow("a blank just after the end") << lines({"ab cd"}) << 2 << 4 << none << Cuts{1, {1}};
    QTest::newRow("a line shorter than the end") << lines({"abcdef"}) << 6 << 20 << none << none;
    QTest::newRow("the end on the last character") << lines({"abcdef"}) << 5 << 6 << Cuts{1, {1}} << none;
    QTest::newRow("a tab parts words as a blank does")
        << lines({"a\tb\t\tc", "ab\tc"}) << 1 << 4 << Cuts{1, {2}} << none;
    QTest::newRow("column 0 cuts nothing") << lines({"abc"}) << 0 << 1 << none << Cuts{1, {1}};
    // Only the first line has a word on both sides of 80: the second stops at character 80, and
    // the third has a blank there.
    QTest::newRow("column 80") << lines({QString(81, u'x'), QString(80, u'x'), QString(79, u'x') + "  x"}) << 0 << 80
                               << none << Cuts{1, {1}};
    QTest::newRow("blank and empty lines count as lines")
        << lines({"", "   ", "abcd", "", "abcd"}) << 2 << 3 << Cuts{2, {3, 5}} << Cuts{2, {3, 5}};
    QTest::newRow("CR LF text: the last line without CR LF is not divided")
        << QStringLiteral("abcd\r\nabcd") << 2 << 3 << Cuts{1, {1}} << Cuts{1, {1}};
    // A lone LF counts as part of a word: it is character 3 of the first line, so an end of 3 cuts
    // between it and "c". The second line has three characters, too few for either end to cut.
    QTest::newRow("CR LF text: a lone LF or CR stays inside its line")
        << QStringLiteral("ab\ncd\r\nx\ry\r\n") << 3 << 4 << Cuts{1, {1}} << Cuts{1, {1}};
    QTest::newRow("an empty text") << QString() << 20 << 35 << none << none;

    // Odd k holds text, which makes the even line numbers; doubled, the list has 16 lines, of
    // which 2 to 16 are cut: eight counted, five named.
    QStringList many;
    for (int k = 0; k < 8; ++k)
        many.append(k % 2 ? good : QString());
    QTest::newRow("the first five lines are named")
        << lines(many + many) << 31 << 35 << Cuts{8, {2, 4, 6, 8, 10}} << none;
}

void TestColumnChecks::cuts()
{
    QFETCH(QString, text);
    QFETCH(int, colEnd1);
    QFETCH(int, colEnd2);
    QFETCH(Cuts, cuts1);
    QFETCH(Cuts, cuts2);

    const std::array<Cuts, 2> found = ColumnChecks::findCuts(text, colEnd1, colEnd2);
    QCOMPARE(found[0].count, cuts1.count);
    QCOMPARE(found[0].firstLines, cuts1.firstLines);
    QCOMPARE(found[1].count, cuts2.count);
    QCOMPARE(found[1].firstLines, cuts2.firstLines);

    // The run marked in the text is there exactly on the lines counted.
    const QStringList split = text.split(QStringLiteral("\r\n"));
    int marked = 0;
    // The piece after the last CR LF is left out, as findCuts leaves it out, so both count the
    // same lines. An empty text splits into one piece and the loop does not run.
    for (qsizetype k = 0; k + 1 < split.size(); ++k)
        marked += ColumnChecks::cutRun(split[k], colEnd1) ? 1 : 0;
    QCOMPARE(marked, cuts1.count);
}

// The offsets count from 0 and "last" is excluded: an end of 4 in "  14.31  " gives 2 and 7, the
// five characters of the number.
void TestColumnChecks::cutRun_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("first"); // -1: no cut
    QTest::addColumn<int>("last");

    QTest::newRow("inside a number") << "  14.31  " << 4 << 2 << 7;
    QTest::newRow("the run reaches the line's ends") << "abc" << 1 << 0 << 3;
    QTest::newRow("between two words") << "ab cd" << 2 << -1 << -1;
    QTest::newRow("a tab ends the run") << "x\tab\ty" << 3 << 2 << 4;
    QTest::newRow("beyond the line") << "ab" << 2 << -1 << -1;
}

void TestColumnChecks::cutRun()
{
    QFETCH(QString, line);
    QFETCH(int, end);
    QFETCH(int, first);
    QFETCH(int, last);

    const auto run = ColumnChecks::cutRun(line, end);
    // A row without a cut must return here, since there is no run to take offsets from.
    if (first < 0) {
        QVERIFY(!run);
        return;
    }
    QVERIFY(run);
    QCOMPARE(run->first, first);
    QCOMPARE(run->second, last);
}

// The ellipsis appears where the count exceeds the numbers held, as 32765 does against five; three
// lines with three numbers get none. No cut gives an empty text.
void TestColumnChecks::cutWarning_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("end");
    QTest::addColumn<Cuts>("cuts");
    QTest::addColumn<QString>("warning");

    QTest::newRow("none") << 1 << 20 << Cuts{} << "";
    QTest::newRow("one line") << 2 << 8 << Cuts{1, {7}} << "End Column 2 at 8 cuts 1 line: 7";
    QTest::newRow("three lines") << 1 << 20 << Cuts{3, {7, 12, 40}} << "End Column 1 at 20 cuts 3 lines: 7, 12, 40";
    QTest::newRow("more than are named") << 1 << 5 << Cuts{32765, {1, 2, 3, 4, 5}}
                                         << "End Column 1 at 5 cuts 32765 lines: 1, 2, 3, 4, 5, …";
}

void TestColumnChecks::cutWarning()
{
    QFETCH(int, index);
    QFETCH(int, end);
    QFETCH(Cuts, cuts);
    QFETCH(QString, warning);

    QCOMPARE(ColumnChecks::cutWarning(index, end, cuts), warning);
}

// A box that rounds to the end in effect is not enough: 80.4 still warns at 80, being above the
// last column, while 40.2 passes at 40.
void TestColumnChecks::notApplied_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("colEnd");
    QTest::addColumn<QString>("warning");

    QTest::newRow("the end") << "8" << 8 << "";
    QTest::newRow("a refused 81") << "81" << 8 << "81 is not applied: End Column 2 is 8";
    QTest::newRow("a refused 80.4") << "80.4" << 80 << "80.4 is not applied: End Column 2 is 80";
    QTest::newRow("a refused -1") << "-1" << 3 << "-1 is not applied: End Column 2 is 3";
    QTest::newRow("40.2 stands for 40") << "40.2" << 40 << "";
    QTest::newRow("040 stands for 40") << "040" << 40 << "";
    QTest::newRow("empty at 0, before any end is set") << "" << 0 << "";
    QTest::newRow("a long paste is named by its start")
        << QString(10'000, u'9') << 8 << "99999999999… is not applied: End Column 2 is 8";
}

void TestColumnChecks::notApplied()
{
    QFETCH(QString, box);
    QFETCH(int, colEnd);
    QFETCH(QString, warning);

    QCOMPARE(ColumnChecks::notAppliedWarning(2, box, colEnd), warning);
}

// Empty parts are dropped without leaving a blank line, and the rest keep the order in which they
// are passed.
void TestColumnChecks::signText()
{
    const QString cut = QStringLiteral("End Column 2 at 8 cuts 1 line: 7");
    const QString refused = QStringLiteral("81 is not applied: End Column 2 is 8");
    const QString tabs = QStringLiteral("1 line holds tabs, each counted as one character: 7");
    QCOMPARE(ColumnChecks::signText({{}, {}}), QString());
    QCOMPARE(ColumnChecks::signText({cut, {}}), cut);
    QCOMPARE(ColumnChecks::signText({{}, refused}), refused);
    QCOMPARE(ColumnChecks::signText({cut, refused}), cut + "\n" + refused);
    QCOMPARE(ColumnChecks::signText({cut, {}, tabs, refused}), cut + "\n" + tabs + "\n" + refused);
}

// The functions under test work on strings alone, so a QCoreApplication is enough and no display
// is needed; a test that creates widgets could not run under this main.
QTEST_GUILESS_MAIN(TestColumnChecks)
#include "tst_columnchecks.moc"
