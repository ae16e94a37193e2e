/*
 * Cuts a report text into intervals with divideReport() and compares the result field by field.
 * The text is split at CR LF, each line is cut at two column ends, and the outcome is either a
 * Division, with the intervals and their source lines, or a refusal. Both lists start with a
 * placeholder and end with a closing record, so n intervals take n + 2 elements and interval k is
 * element k. The helpers at the top build fixed-column lines and turn records into text that puts
 * the cut before the fill. The last test changes and clears a list to show that its strings are
 * independent.
 */
#include "report/intervals.h"

#include <QTest>

// Division of the report text into the interval list at the two column ends.
class TestIntervals : public QObject
{
    Q_OBJECT

private slots:
    void divide_data();
    void divide();
    void namedFields();
    void sourceLines_data();
    void sourceLines();
    void refused_data();
    void refused();
    void lineLimit_data();
    void lineLimit();
    void refusalMessages();
    void tableRowOrder();
    void fieldsAreStringsOfTheirOwn();
};

// Makes a failed comparison of records readable.
char *toString(const IntervalRecord &r)
{
    // The parts follow the declared order, fill before cut, unlike describe() below. The returned
    // array is allocated by QTest::toString, and QCOMPARE frees it after printing.
    return QTest::toString(QStringList{r.InitialDepth, r.EndDepth, r.FillVolume, r.CutVolume}.join(u'|'));
}

namespace {

// A report line laid out in fixed columns: column 1 in 20 characters, column 2 in 15.
QString line20x15(const QString &c1, const QString &c2, const QString &c3)
{
    // leftJustified() only pads and does not shorten: a text longer than its column would push the
    // following columns to the right.
    return c1.leftJustified(20) + c2.leftJustified(15) + c3;
}

// A three-line report laid out for column ends 20 and 35: lines of 45, 45 and 35 characters.
QStringList sampleReportLines()
{
    const QStringList lines = {
        line20x15(QStringLiteral("  0.00 > 2.50"), QStringLiteral("     12.40"), QStringLiteral("   3.10   ")),
        line20x15(QStringLiteral(" 2.50 >  5.00 "), QString(), QStringLiteral("  6.20    ")),
        line20x15(QStringLiteral("   5.00 > 7.50"), QStringLiteral("  8.75"), QString()),
    };
    // The third line ends exactly at the second column end, which makes it the line without a fill
    // volume. A change to the texts above must keep these lengths.
    Q_ASSERT(lines[0].size() == 45 && lines[1].size() == 45 && lines[2].size() == 35);
    return lines;
}

// The elements after the placeholder, each as "initial|end|cut|fill" taken by field name.
QStringList describe(const Intervals &intervals)
{
    QStringList out;
    // Starting at 1 leaves the placeholder out, but the closing record stays in and appears as the
    // last text, such as "7.50|||".
    for (qsizetype k = 1; k < intervals.size(); ++k) {
        const IntervalRecord &r = intervals[k];
        out << QStringList{r.InitialDepth, r.EndDepth, r.CutVolume, r.FillVolume}.join(u'|');
    }
    return out;
}

Intervals divided(const QString &text, int colEnd1, int colEnd2)
{
    auto result = divideReport(text, colEnd1, colEnd2);
    // A refusal becomes an empty list. A successful division has at least two elements, so the
    // callers' size checks tell the two apart.
    if (!std::holds_alternative<Division>(result))
        return {};
    return std::get<Division>(std::move(result)).intervals;
}

QString repeatedLines(const QString &line, int count)
{
    // Every line gets its CR LF, the last one too, so count is exactly the number of complete
    // lines.
    return (line + QStringLiteral("\r\n")).repeated(count);
}

} // namespace

void TestIntervals::divide_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("colEnd1");
    QTest::addColumn<int>("colEnd2");
    QTest::addColumn<QStringList>("expected");

    const QStringList sample = sampleReportLines();
    const QString crlf = QStringLiteral("\r\n");

    // From "0.00 > 2.50" the first and last words become the depths, and the volumes lose the
    // blanks around them. The closing record repeats the last end depth, 7.50.
    QTest::newRow("three lines with cut and fill")
        << sample.join(crlf) + crlf << 20 << 35
        << QStringList{"0.00|2.50|12.40|3.10", "2.50|5.00||6.20", "5.00|7.50|8.75|", "7.50|||"};
    // Only CR LF completes a line. The third interval is lost, and the closing record takes its
    // depth from the second: 5.00.
    QTest::newRow("last line without CR LF is left out")
        << sample.join(crlf) << 20 << 35 << QStringList{"0.00|2.50|12.40|3.10", "2.50|5.00||6.20", "5.00|||"};
    // Even without any interval the closing record is there, with nothing in it.
    QTest::newRow("empty text") << QString() << 40 << 60 << QStringList{"|||"};
    QTest::newRow("one line without CR LF") << QStringLiteral("1.00 > 2.00   5.0") << 10 << 15 << QStringList{"|||"};

    QTest::newRow("line of at most E1 characters")
        << QStringLiteral("1.00 > 2.00\r\n") << 11 << 20 << QStringList{"1.00|2.00||", "2.00|||"};
    // The line has 10 + 4 = 14 characters, just the second column end, so no character is left for
    // the fill.
    QTest::newRow("line of E2 characters has no fill")
        << QStringLiteral("1 > 2     12.5\r\n") << 10 << 14 << QStringList{"1|2|12.5|", "2|||"};
    // Column 2 covers the five characters "12.5 " after the first ten, and the 7 is the sixteenth
    // character, the first of column 3.
    QTest::newRow("line one past E2 takes its last character as fill")
        << QStringLiteral("1 > 2     12.5 7\r\n") << 10 << 15 << QStringList{"1|2|12.5|7", "2|||"};
    QTest::newRow("column 3 of blanks") << QStringLiteral("1 > 2     12.5          \r\n") << 10 << 15
                                        << QStringList{"1|2|12.5|", "2|||"};
    QTest::newRow("column 2 of blanks, fill only")
        << QStringLiteral("1 > 2          3.3\r\n") << 10 << 15 << QStringList{"1|2||3.3", "2|||"};
    // The first 8 characters are column 1 and the next 4 are column 2. The digits are therefore
    // split into 1234 and 56789, with no regard for where a number ends.
    QTest::newRow("value across a column end is cut there")
        << QStringLiteral("1 > 2   123456789\r\n") << 8 << 12 << QStringList{"1|2|1234|56789", "2|||"};

    QTest::newRow("several blanks between two words")
        << QStringLiteral("1.00      2.00\r\n") << 20 << 30 << QStringList{"1.00|2.00||", "2.00|||"};
    QTest::newRow("three or more words give the first and the last")
        << QStringLiteral("from 1.00 > to 2.00\r\n") << 20 << 30 << QStringList{"from|2.00||", "2.00|||"};
    // One word is both the first and the last, so the interval starts and ends at 5.00.
    QTest::newRow("single word is both depths")
        << QStringLiteral("5.00      1.5\r\n") << 10 << 20 << QStringList{"5.00|5.00|1.5|", "5.00|||"};
    // A first end of 0 is allowed as long as the second is greater. The depth text then falls into
    // column 2 and is taken as the cut volume.
    QTest::newRow("column 1 of width 0 gives empty depths")
        << QStringLiteral("1 > 2 4.5\r\n") << 0 << 6 << QStringList{"||1 > 2|4.5", "|||"};

    // Only blanks separate and trim. The first word keeps its tab and the > sign, as there is no
    // blank between them, and the tab in column 3 counts as a fill.
    QTest::newRow("tab is neither trimmed nor a word separator")
        << QStringLiteral("1.0\t> 2.0\t     "
                          "\t4.5 "
                          " \t\r\n")
        << 15 << 20 << QStringList{"1.0\t>|2.0\t|\t4.5|\t", "2.0\t|||"};
    QTest::newRow("line of a tab alone is not blank")
        << QStringLiteral("\t\r\n") << 10 << 20 << QStringList{"\t|\t||", "\t|||"};

    // Skipped lines leave no empty interval behind, and the last of them does not disturb the
    // closing depth, 4.
    QTest::newRow("blank and empty lines are skipped")
        << QStringLiteral("\r\n    \r\n1 > 2   3\r\n\r\n3 > 4   5\r\n\r\n") << 7 << 10
        << QStringList{"1|2|3|", "3|4|5|", "4|||"};
    // In the second line the lone LF and CR form one word, which becomes both depths and then the
    // closing depth.
    QTest::newRow("lone CR and lone LF stay inside their line") << QStringLiteral("1 > 2\n3\rx\r\n\n\r\r\n") << 20 << 30
                                                                << QStringList{"1|2\n3\rx||", "\n\r|\n\r||", "\n\r|||"};
    // The line end is the last CR with its LF, so the CR before it stays attached to the last
    // word.
    QTest::newRow("CR CR LF keeps the first CR")
        << QStringLiteral("1 > 2\r\r\n") << 20 << 30 << QStringList{"1|2\r||", "2\r|||"};
}

void TestIntervals::divide()
{
    QFETCH(QString, text);
    QFETCH(int, colEnd1);
    QFETCH(int, colEnd2);
    QFETCH(QStringList, expected);

    auto result = divideReport(text, colEnd1, colEnd2);
    QVERIFY(std::holds_alternative<Division>(result));
    const Intervals intervals = std::get<Division>(result).intervals;
    // value() gives an empty record for an empty list as well. The next comparison rules that out,
    // since each expected list has at least the closing record.
    QCOMPARE(intervals.value(0), IntervalRecord{});
    QCOMPARE(describe(intervals), expected);
}

// The declared order puts the fill volume before the cut volume; the division must still put
// each value into the field of its name.
void TestIntervals::namedFields()
{
    const QStringList sample = sampleReportLines();
    const Intervals intervals = divided(sample.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), 20, 35);
    // Three intervals, the placeholder and the closing record make five.
    QCOMPARE(intervals.size(), 5);
    QCOMPARE(intervals[1].InitialDepth, QStringLiteral("0.00"));
    QCOMPARE(intervals[1].EndDepth, QStringLiteral("2.50"));
    QCOMPARE(intervals[1].CutVolume, QStringLiteral("12.40"));
    QCOMPARE(intervals[1].FillVolume, QStringLiteral("3.10"));
    QCOMPARE(intervals[4], (IntervalRecord{QStringLiteral("7.50"), {}, {}, {}}));
}

void TestIntervals::sourceLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("lines"); // of each element, the placeholder and closing record 0

    QTest::newRow("empty text") << QString() << QList<int>{0, 0};
    QTest::newRow("one line per interval") << QStringLiteral("1 > 2  3\r\n2 > 3  4\r\n") << QList<int>{0, 1, 2, 0};
    QTest::newRow("blank lines count but make no interval")
        << QStringLiteral("\r\n1 > 2  3\r\n   \r\n\r\n2 > 3  4\r\n\r\n") << QList<int>{0, 2, 5, 0};
    QTest::newRow("a lone LF or CR does not end a line")
        << QStringLiteral("1 > 2\n3\r\n4 > 5\r6\r\n7 > 8\r\n") << QList<int>{0, 1, 2, 3, 0};
    QTest::newRow("the last line without CR LF has no interval")
        << QStringLiteral("1 > 2  3\r\n2 > 3  4") << QList<int>{0, 1, 0};
}

void TestIntervals::sourceLines()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, lines);

    const auto result = divideReport(text, 6, 8);
    QVERIFY(std::holds_alternative<Division>(result));
    const Division &division = std::get<Division>(result);
    QCOMPARE(division.sourceLines, lines);
    // Both lists are read with the same index, so they must have the same length.
    QCOMPARE(division.sourceLines.size(), division.intervals.size());
}

void TestIntervals::refused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("colEnd1");
    QTest::addColumn<int>("colEnd2");

    const QString report = QStringLiteral("1 > 2   3\r\n");
    // The second end must be strictly greater, so equal ends are refused just like reversed ones.
    QTest::newRow("equal column ends") << report << 40 << 40;
    QTest::newRow("column 1 after column 2") << report << 60 << 40;
    QTest::newRow("both at 0") << report << 0 << 0;
    QTest::newRow("empty text, ends out of order") << QString() << 2 << 1;
    // Both reasons for a refusal apply here, and the column ends are the one reported.
    QTest::newRow("too many lines, ends out of order")
        << repeatedLines(QStringLiteral("1 > 2"), MaxProcessedLines + 1) << 10 << 5;
}

void TestIntervals::refused()
{
    QFETCH(QString, text);
    QFETCH(int, colEnd1);
    QFETCH(int, colEnd2);

    const auto result = divideReport(text, colEnd1, colEnd2);
    // Each row expects the same reason, so the data needs no column for it.
    QVERIFY(std::holds_alternative<FillGridRefusal>(result));
    QCOMPARE(std::get<FillGridRefusal>(result), FillGridRefusal::ColumnsOutOfOrder);
}

void TestIntervals::lineLimit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("intervals"); // -1: refused

    // With ends 10 and 15 the line divides into "1.0 > 2.0 ", " 3.5 " and " 1.2", giving a cut of
    // 3.5 and a fill of 1.2.
    const QString line = QStringLiteral("1.0 > 2.0  3.5  1.2");
    QTest::newRow("exactly the limit") << repeatedLines(line, MaxProcessedLines) << MaxProcessedLines;
    // The line without CR LF makes no interval, so it does not push the count over the limit.
    QTest::newRow("exactly the limit, last line without CR LF")
        << repeatedLines(line, MaxProcessedLines) + line << MaxProcessedLines;
    QTest::newRow("one over the limit") << repeatedLines(line, MaxProcessedLines + 1) << -1;
    // Skipped blank lines take no element of the list, so they do not count.
    QTest::newRow("the limit plus blank lines")
        << repeatedLines(line, MaxProcessedLines) + QStringLiteral("\r\n   \r\n") << MaxProcessedLines;
}

void TestIntervals::lineLimit()
{
    QFETCH(QString, text);
    QFETCH(int, intervals);

    const auto result = divideReport(text, 10, 15);
    if (intervals < 0) {
        QVERIFY(std::holds_alternative<FillGridRefusal>(result));
        QCOMPARE(std::get<FillGridRefusal>(result), FillGridRefusal::TooManyLines);
        // A refused result holds no list, so the checks below must not be reached.
        return;
    }
    QVERIFY(std::holds_alternative<Division>(result));
    const Intervals &list = std::get<Division>(result).intervals;
    QCOMPARE(list.size(), intervals + 2);
    // Element number intervals is the last interval, which shows that the division ran to the end
    // of the text. The record is written with the fill 1.2 before the cut 3.5.
    QCOMPARE(list[intervals], (IntervalRecord{"1.0", "2.0", "1.2", "3.5"}));
    QCOMPARE(list.last(), (IntervalRecord{"2.0", {}, {}, {}}));
}

void TestIntervals::refusalMessages()
{
    // The messages are compared letter by letter, spacing included, so any change of wording has
    // to be made here too.
    QCOMPARE(refusalMessage(FillGridRefusal::ColumnsOutOfOrder),
             QStringLiteral("Value cols NOK : Column 1 is bigger then Column 2 !"));
    QCOMPARE(refusalMessage(FillGridRefusal::TooManyLines), QStringLiteral("Too many lines: max.= 32765"));
}

void TestIntervals::tableRowOrder()
{
    const IntervalRecord record{QStringLiteral("i"), QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("c")};
    // The table shows the cut before the fill, the reverse of the record's order, so c comes
    // before f. The letters differ to make a swap visible.
    QCOMPARE(intervalTableRow(record), (QStringList{"i", "e", "c", "f"}));
    QCOMPARE(intervalTableRow(IntervalRecord{}), (QStringList{"", "", "", ""}));
}

void TestIntervals::fieldsAreStringsOfTheirOwn()
{
    // The fields of a large report share their memory. Each must still behave as a string of its
    // own: complete and NUL-terminated, untouched by changes to the others, alive after the list.
    const int lines = 5000; // far more text than one block of the division holds
    QString report;
    // Line k becomes interval k + 1, from depth k to k + 1, with the cut k % 97 and the fill k %
    // 89 + 1000. The differing remainders let a value from a wrong line or field stand out.
    for (int k = 0; k < lines; ++k) {
        report += line20x15(QStringLiteral("%1 > %2").arg(k).arg(k + 1), QString::number(k % 97),
                            QString::number(k % 89 + 1000))
                  + QStringLiteral("\r\n");
    }
    Intervals list = divided(report, 20, 35);
    QCOMPARE(list.size(), lines + 2);
    for (int k = 0; k < lines; ++k) {
        const IntervalRecord &r = list[k + 1];
        // The record is built in declared order, so the fill formula comes before the cut formula.
        QCOMPARE(r, (IntervalRecord{QString::number(k), QString::number(k + 1), QString::number(k % 89 + 1000),
                                    QString::number(k % 97)}));
        // Looking one past the length checks the terminator that C functions rely on. A bare slice
        // of a larger text would have the next character there.
        for (const QString *field : {&r.InitialDepth, &r.EndDepth, &r.FillVolume, &r.CutVolume})
            QCOMPARE(field->utf16()[field->size()], u'\0');
    }

    // Interval 21 (line 20) ends where interval 22 starts: the two fields are one string.
    QString cut = list[21].CutVolume;
    cut.append(QStringLiteral("x"));
    // Writing through the list changes "21" to "Z1" in this field alone; the next interval must
    // still start at 21 although both came from one string.
    list[21].EndDepth[0] = u'Z';
    QCOMPARE(cut, QStringLiteral("20x"));
    QCOMPARE(list[21].CutVolume, QStringLiteral("20"));
    QCOMPARE(list[21].EndDepth, QStringLiteral("Z1"));
    QCOMPARE(list[22].InitialDepth, QStringLiteral("21"));
    QCOMPARE(list[22].CutVolume, QStringLiteral("21"));

    QString last = list[lines].FillVolume;
    list.clear();
    QCOMPARE(last, QString::number((lines - 1) % 89 + 1000));
    // Growing at the front and then by 100 characters at the back must not depend on any room
    // around the text in the memory it once shared.
    last.prepend(QStringLiteral("p"));
    last.append(QString(100, u'y'));
    QCOMPARE(last, QStringLiteral("p") + QString::number((lines - 1) % 89 + 1000) + QString(100, u'y'));
}

QTEST_GUILESS_MAIN(TestIntervals)
#include "tst_intervals.moc"
