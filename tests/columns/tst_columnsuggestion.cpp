// The column ends suggested from a report's own text: the gap after the depth field and the gap
// between the two volume columns, over layouts as survey programs and people write them, and the
// lines named where no pair of ends divides every line.
#include "columns/columnsuggestion.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

using ColumnSuggestion::Result;

namespace {

// Feeds report texts to ColumnSuggestion::suggest and checks the kind of result, the lines in the
// way and, where ends are suggested, that both fall inside the gaps. The rows come from a table of
// layout files and from small texts built in place. A row allows a range for each end, since any
// place within a gap divides the lines equally well. The status and hint texts are checked apart,
// on results filled in by hand, so those rows do not depend on what suggest finds.
struct Range
{
    int from = 0;
    int to = 0;
};

// Takes "11-19" apart into 11 and 19. A missing second number reads as 0: "11" becomes 11 to 0, a
// range that holds no number, so such a row fails.
Range range(const QString &text)
{
    const QStringList ends = text.split(u'-');
    return {ends.value(0).toInt(), ends.value(1).toInt()};
}

// The last line gets its CR LF too, because suggest leaves out a last line that has none.
QString lines(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString layoutFile(const QString &name)
{
    // TARVEL_LAYOUTS has to be a string literal, as it is joined to the "/" beside it at compile
    // time.
    return QStringLiteral(TARVEL_LAYOUTS "/") + name;
}

} // namespace

class TestColumnSuggestion : public QObject
{
    Q_OBJECT

private slots:
    void layouts_data();
    void layouts();
    void statusText_data();
    void statusText();
};

void TestColumnSuggestion::layouts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Range>("end1"); // from..to, both included
    QTest::addColumn<Range>("end2");
    QTest::addColumn<Result::Kind>("kind");
    QTest::addColumn<LineNumbers>("inTheWay");

    // The layouts shared with the comparison against pandas: a file, the range of each end that
    // divides every line right, or "none" and the lines in the way.
    QFile table(layoutFile(QStringLiteral("layouts.txt")));
    QVERIFY(table.open(QIODevice::ReadOnly | QIODevice::Text));
    // Three fields without blanks, then the row's name, which may contain blanks.
    const QRegularExpression fields(QStringLiteral(R"(^(\S+)\s+(\S+)\s+(\S+)\s+(.*)$)"));
    while (!table.atEnd()) {
        const QString line = QString::fromUtf8(table.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QRegularExpressionMatch row = fields.match(line);
        // A malformed row fails here instead of dropping out of the table unnoticed.
        QVERIFY2(row.hasMatch(), qPrintable(line));
        QFile report(layoutFile(row.captured(1)));
        // Opened without the Text flag, unlike the table: the flag would turn each CR LF into LF
        // before suggest sees the text.
        QVERIFY2(report.open(QIODevice::ReadOnly), qPrintable(row.captured(1)));
        const QString text = QString::fromUtf8(report.readAll());
        const QByteArray name = row.captured(4).toUtf8();
        // With "none", the third field holds line numbers such as "4,9" in place of a range.
        if (row.captured(2) == u"none") {
            LineNumbers inTheWay;
            for (const QString &n : row.captured(3).split(u','))
                inTheWay.note(n.toInt());
            // The table has no field for the kind of refusal, so the start of the report's file
            // name decides it.
            const Result::Kind kind = row.captured(1).startsWith(u"past-") ? Result::Kind::PastEnd
                                                                           : Result::Kind::NoGap;
            QTest::newRow(name.constData()) << text << Range{} << Range{} << kind << inTheWay;
        } else {
            QTest::newRow(name.constData())
                << text << range(row.captured(2)) << range(row.captured(3)) << Result::Kind::Suggested << LineNumbers{};
        }
    }

    // Small texts for what the layouts do not show.
    const QString good = QStringLiteral("0.00 > 2.50        12.40         3.10");
    // The depth field takes 11 characters and 12.40 starts after 21, so the first end may be 11 to
    // 21. 12.40 and 8.75 both end at 26 and the last column starts after 36, which gives 26 to 36.
    QTest::newRow("README's worked example")
        << lines({"0.00 > 2.50          12.40          3.10", "2.50 > 5.00                         6.20",
                  "5.00 > 7.50           8.75"})
        << Range{11, 21} << Range{26, 36} << Result::Kind::Suggested << LineNumbers{};
    QTest::newRow("no line") << QString() << Range{} << Range{} << Result::Kind::NoLines << LineNumbers{};
    QTest::newRow("blank lines only") << lines({"", "   "}) << Range{} << Range{} << Result::Kind::NoLines
                                      << LineNumbers{};
    // The finished line alone gives 11 to 19 and 24 to 33. The digits of the unfinished one would
    // stand in both gaps if it were read.
    QTest::newRow("the last line without CR LF is not read")
        << lines({good}) + QStringLiteral("0.00 > 2.50 1 2 3 4 5 6 7 8 9") << Range{11, 19} << Range{24, 33}
        << Result::Kind::Suggested << LineNumbers{};
    // With no volumes, only the 11 characters of depths and the limit of 80 bound the ends. The
    // ranges are one apart, which leaves room for a second end after the first.
    QTest::newRow("only depths") << lines({"0.00 > 2.50", "2.50 > 5.00"}) << Range{11, 79} << Range{12, 80}
                                 << Result::Kind::Suggested << LineNumbers{};
    QTest::newRow("\">\" against the end depth") << lines({"0.00 >2.50   12.40", "2.50> 5.00   7.10"}) << Range{10, 13}
                                                 << Range{18, 80} << Result::Kind::Suggested << LineNumbers{};
    // Blank lines make no interval but count in the line numbers, as in the text area.
    QTest::newRow("lines named as the text area numbers them")
        << lines({"", "0.00 > 2.50   12.40", "   ", "2.50 > 5.000000 7.10", "5.00 > 7.50   8.75"}) << Range{} << Range{}
        << Result::Kind::NoGap << LineNumbers{1, {4}};
    QStringList crossing;
    for (int k = 0; k < 8; ++k)
        crossing.append(QStringLiteral("0.00 > 2.50   12.40         3.10"));
    for (int k = 0; k < 7; ++k)
        crossing.append(QStringLiteral("0.00 > 2.50   12.4000000000000000"));
    QTest::newRow("the first five lines in the way are named")
        << lines(crossing) << Range{} << Range{} << Result::Kind::NoGap << LineNumbers{7, {9, 10, 11, 12, 13}};
}

void TestColumnSuggestion::layouts()
{
    QFETCH(QString, text);
    QFETCH(Range, end1);
    QFETCH(Range, end2);
    QFETCH(Result::Kind, kind);
    QFETCH(LineNumbers, inTheWay);

    const Result result = ColumnSuggestion::suggest(text);
    QCOMPARE(result.kind, kind);
    QCOMPARE(result.inTheWay, inTheWay);
    // A refused result has no ends to compare; its row carries empty ranges.
    if (kind != Result::Kind::Suggested)
        return;
    QVERIFY2(end1.from <= result.end1 && result.end1 <= end1.to, qPrintable(QString::number(result.end1)));
    QVERIFY2(end2.from <= result.end2 && result.end2 <= end2.to, qPrintable(QString::number(result.end2)));
}

void TestColumnSuggestion::statusText_data()
{
    QTest::addColumn<Result>("result");
    QTest::addColumn<QString>("status");

    // Sets only what a refusal needs and leaves the ends and the line count as Result starts them.
    const auto refused = [](Result::Kind kind, LineNumbers lines) {
        Result result;
        result.kind = kind;
        result.inTheWay = lines;
        return result;
    };
    Result suggested;
    suggested.kind = Result::Kind::Suggested;
    suggested.end1 = 20;
    suggested.end2 = 35;
    suggested.lines = 22;
    QTest::newRow("suggested") << suggested << "Column ends suggested: 20 and 35, from 22 lines";
    // The row above holds its own copy, so the same result can be changed and used again.
    suggested.lines = 1;
    QTest::newRow("from one line") << suggested << "Column ends suggested: 20 and 35, from 1 line";
    QTest::newRow("two lines in the way")
        << refused(Result::Kind::NoGap, {2, {4, 9}})
        << "No pair of column ends divides every line: lines 4 and 9 run across the gap";
    QTest::newRow("one line in the way") << refused(Result::Kind::NoGap, {1, {4}})
                                         << "No pair of column ends divides every line: line 4 runs across the gap";
    QTest::newRow("three lines") << refused(Result::Kind::NoGap, {3, {4, 9, 12}})
                                 << "No pair of column ends divides every line: lines 4, 9 and 12 run across the gap";
    // Seven lines with five named: the list ends in "…" instead of "and" before the last number.
    QTest::newRow("more lines than are named")
        << refused(Result::Kind::NoGap, {7, {1, 2, 3, 4, 5}})
        << "No pair of column ends divides every line: lines 1, 2, 3, 4, 5, … run across the gap";
    QTest::newRow("past the last end") << refused(
        Result::Kind::PastEnd,
        {2, {3, 6}}) << "No pair of column ends divides every line: lines 3 and 6 run past character 80";
    QTest::newRow("no line") << Result{} << "No line to suggest column ends from";
}

void TestColumnSuggestion::statusText()
{
    QFETCH(Result, result);
    QFETCH(QString, status);
    QCOMPARE(ColumnSuggestion::statusText(result), status);
    // The expected hint is fixed to 20 and 35, so a row with other suggested ends needs this line
    // changed too. A result without ends gives an empty hint.
    QCOMPARE(ColumnSuggestion::hintText(QStringLiteral("Ctrl+E"), result),
             result.found() ? QStringLiteral("Ctrl+E suggests 20 and 35") : QString());
}

QTEST_MAIN(TestColumnSuggestion)
#include "tst_columnsuggestion.moc"
