// The column ends suggested from a report's own text: the gap after the depth field and the gap
// between the two volume columns, over layouts as survey programs and people write them, and the
// lines named where no pair of ends divides every line.
#include "columns/columnsuggestion.h"
#include "common/decimals.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

using ColumnSuggestion::Result;

namespace {

// The ends a layout allows, both included. The default 0 to 0 fills the rows that expect a
// refusal, where it is not compared.
struct Range
{
    int from = 0;
    int to = 0;
};

// Reads "11-19" as 11 to 19. Both numbers have to be written even when they are equal: "15" alone
// gives 15 to 0, a range that no end can lie in.
Range range(const QString &text)
{
    const QStringList ends = text.split(u'-');
    return {ends.value(0).toInt(), ends.value(1).toInt()};
}

// Every line, the last one included, gets its CR LF, because suggest does not read a last line
// without one.
QString lines(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// TARVEL_LAYOUTS has to be a quoted string from the build, since it is joined to the "/" as
// adjacent literals when compiling.
QString layoutFile(const QString &name)
{
    return QStringLiteral(TARVEL_LAYOUTS "/") + name;
}

// The lines of a report file that loading keeps, those holding ">", as the text area holds them.
QString reportText(const QString &name)
{
    QFile report(QStringLiteral(TARVEL_FIXTURES "/reports/") + name);
    // A report that cannot be opened gives an empty text, which shows up as a wrong status text in
    // frenchReport and not as a failure here.
    if (!report.open(QIODevice::ReadOnly))
        return {};
    QStringList kept;
    for (const QString &line : QString::fromUtf8(report.readAll()).split(QStringLiteral("\r\n"))) {
        if (line.contains(u'>'))
            kept.append(line);
    }
    return lines(kept);
}

// A volume in hundredths; nullopt where it has more places.
std::optional<qint64> hundredths(const Decimal &volume)
{
    // The digits form a whole number scaled by a power of ten, so an exponent below -2 means
    // places finer than a hundredth. Zero is let through whatever its exponent, as it has no digit
    // to lose.
    if (!volume.isZero() && volume.exponent < -2)
        return std::nullopt;
    qint64 value = 0;
    for (int k = 0; k < volume.count; ++k)
        value = value * 10 + volume.digits[k];
    // Scales up to hundredths: 12.4 as the digits 124 with exponent -1 is multiplied once and
    // gives 1240. With exponent -2 the digits already are hundredths and the loop does not run.
    // The result has to fit a qint64.
    for (qint64 power = volume.exponent + 2; power > 0; --power)
        value *= 10;
    return volume.negative ? -value : value;
}

} // namespace

// The checks build on one another: layouts accepts each end anywhere in the range that divides the
// lines, statusText pins the exact ends chosen within such ranges together with their wording, and
// frenchReport cuts a real report at the suggested ends and adds up the volumes read there.
class TestColumnSuggestion : public QObject
{
    Q_OBJECT

private slots:
    void layouts_data();
    void layouts();
    void statusText_data();
    void statusText();
    void frenchReport();
};

// An end may stand from the last character of the field on its left up to the character before the
// next field. The rows come first from the shared table of layout files, then from texts written
// out here.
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
    // A missing table has to fail here: the loop would otherwise add no row, and the test would
    // pass on the small texts alone.
    QVERIFY(table.open(QIODevice::ReadOnly | QIODevice::Text));
    // File name, range of End Column 1 or "none", range of End Column 2 or the lines in the way,
    // and the rest of the line, blanks included, as the row's name.
    const QRegularExpression fields(QStringLiteral(R"(^(\S+)\s+(\S+)\s+(\S+)\s+(.*)$)"));
    while (!table.atEnd()) {
        const QString line = QString::fromUtf8(table.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QRegularExpressionMatch row = fields.match(line);
        QVERIFY2(row.hasMatch(), qPrintable(line));
        QFile report(layoutFile(row.captured(1)));
        // Opened without QIODevice::Text, unlike the table, because that mode turns CR LF into LF
        // and suggest needs the CR LF to find the lines.
        QVERIFY2(report.open(QIODevice::ReadOnly), qPrintable(row.captured(1)));
        const QString text = QString::fromUtf8(report.readAll());
        const QByteArray name = row.captured(4).toUtf8();
        if (row.captured(2) == u"none") {
            LineNumbers inTheWay;
            // The third field is a list such as "3,7" here, and each number is noted in the order
            // written.
            for (const QString &n : row.captured(3).split(u','))
                inTheWay.note(n.toInt());
            // The table has no column for the kind of refusal, so the file name carries it:
            // renaming a "past-" file changes what the row expects.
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
    // 2.50 ends at character 11 and 12.40 starts at 22, which allows 11 to 21; 12.40 ends at 26
    // and the fill volumes start at 37, which allows 26 to 36.
    QTest::newRow("README's worked example")
        << lines({"0.00 > 2.50          12.40          3.10", "2.50 > 5.00                         6.20",
                  "5.00 > 7.50           8.75"})
        << Range{11, 21} << Range{26, 36} << Result::Kind::Suggested << LineNumbers{};
    QTest::newRow("no line") << QString() << Range{} << Range{} << Result::Kind::NoLines << LineNumbers{};
    QTest::newRow("blank lines only") << lines({"", "   "}) << Range{} << Range{} << Result::Kind::NoLines
                                      << LineNumbers{};
    // The ranges are those of the first line alone: 12.40 fills characters 20-24 and 3.10 starts
    // at 34. The many words of the unfinished line would close these gaps if it were read.
    QTest::newRow("the last line without CR LF is not read")
        << lines({good}) + QStringLiteral("0.00 > 2.50 1 2 3 4 5 6 7 8 9") << Range{11, 19} << Range{24, 33}
        << Result::Kind::Suggested << LineNumbers{};
    // Without volumes nothing limits the ends on the right but column 80, and End Column 1 stops
    // at 79 to leave room for End Column 2 after it.
    QTest::newRow("only depths") << lines({"0.00 > 2.50", "2.50 > 5.00"}) << Range{11, 79} << Range{12, 80}
                                 << Result::Kind::Suggested << LineNumbers{};
    QTest::newRow("\">\" against the end depth") << lines({"0.00 >2.50   12.40", "2.50> 5.00   7.10"}) << Range{10, 13}
                                                 << Range{18, 80} << Result::Kind::Suggested << LineNumbers{};
    // Blank lines make no interval but count in the line numbers, as in the text area.
    QTest::newRow("lines named as the text area numbers them")
        << lines({"", "0.00 > 2.50   12.40", "   ", "2.50 > 5.000000 7.10", "5.00 > 7.50   8.75"}) << Range{} << Range{}
        << Result::Kind::NoGap << LineNumbers{1, {4}};
    // A number grouped by single blanks is one word; a word of one to three digits beside a
    // number that does not continue it as a group of three is not.
    QTest::newRow("thousands grouped by blanks")
        << lines({"0,00 > 0,50     1 112,14", "0,50 > 1,00                 7 204,8", "1,00 > 1,50       112,1",
                  "2,00 > 2,50    -12 345,90"})
        << Range{11, 15} << Range{25, 28} << Result::Kind::Suggested << LineNumbers{};
    // "8 123" could be read as one grouped number, but "5 12,5" and "7 1234,5" could not, so End
    // Column 2 is expected at 9 or 10, between the single digit and the number after it.
    QTest::newRow("one to three digits, a blank and a number of other groups")
        << lines({"0 > 1   5 12,5", "1 > 2   7 1234,5", "2 > 3   8 123"}) << Range{5, 7} << Range{9, 10}
        << Result::Kind::Suggested << LineNumbers{};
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
    // A refused text has no ends to compare; its kind and its lines have been checked above.
    if (kind != Result::Kind::Suggested)
        return;
    // Any end within the range divides the lines equally well, so a change in how the gap is split
    // does not fail here; the exact choice is held by statusText.
    QVERIFY2(end1.from <= result.end1 && result.end1 <= end1.to, qPrintable(QString::number(result.end1)));
    QVERIFY2(end2.from <= result.end2 && result.end2 <= end2.to, qPrintable(QString::number(result.end2)));
}

void TestColumnSuggestion::statusText_data()
{
    QTest::addColumn<Result>("result");
    QTest::addColumn<QString>("status");

    // Leaves the ends and the line count at their defaults, so these rows show that the text of a
    // refusal is made from the kind and the lines in the way alone.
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
    // The row above holds its own copy, so changing the count here does not touch it.
    suggested.lines = 1;
    QTest::newRow("from one line") << suggested << "Column ends suggested: 20 and 35, from 1 line";
    QTest::newRow("two lines in the way")
        << refused(Result::Kind::NoGap, {2, {4, 9}})
        << "No pair of column ends divides every line: lines 4 and 9 run across the gap";
    QTest::newRow("one line in the way") << refused(Result::Kind::NoGap, {1, {4}})
                                         << "No pair of column ends divides every line: line 4 runs across the gap";
    QTest::newRow("three lines") << refused(Result::Kind::NoGap, {3, {4, 9, 12}})
                                 << "No pair of column ends divides every line: lines 4, 9 and 12 run across the gap";
    QTest::newRow("more lines than are named")
        << refused(Result::Kind::NoGap, {7, {1, 2, 3, 4, 5}})
        << "No pair of column ends divides every line: lines 1, 2, 3, 4, 5, … run across the gap";
    QTest::newRow("past the last end") << refused(
        Result::Kind::PastEnd,
        {2, {3, 6}}) << "No pair of column ends divides every line: lines 3 and 6 run past character 80";
    // A default Result already stands for a text without lines.
    QTest::newRow("no line") << Result{} << "No line to suggest column ends from";

    // From report texts: what the status line tells of the volume columns, and the bounds.
    const auto fromLines = [](const QStringList &text) { return ColumnSuggestion::suggest(lines(text)); };
    const QString cut = QStringLiteral("one volume column, counted as cut volume");
    QTest::newRow("a cut and a fill column") << fromLines({"0.00 > 2.50   12.40   3.10", "2.50 > 5.00           6.20"})
                                             << "Column ends suggested: 12 and 20, from 2 lines";
    // With one volume column, End Column 2 stands on the last character of the volumes, here 19,
    // so that the whole column falls into the cut field.
    QTest::newRow("one volume column") << fromLines({"0.00 > 2.50   12.40", "2.50 > 5.00    6.20"})
                                       << "Column ends suggested: 12 and 19, from 2 lines; " + cut
                                              + ": move End Column 2 before it for fill";
    // Each tab counts as one character: 12.40 fills characters 13-17 after one tab and 6.20
    // characters 14-17 after two, hence 17. The status ends here without the advice to move End
    // Column 2.
    QTest::newRow("one volume column after tabs") << fromLines({"0.00 > 2.50\t12.40", "2.50 > 5.00\t\t6.20"})
                                                  << "Column ends suggested: 11 and 17, from 2 lines; " + cut;
    QTest::newRow("one volume column, a tab further on")
        << fromLines({"0.00 > 2.50   \t12.40", "2.50 > 5.00\t   6.20"})
        << "Column ends suggested: 13 and 20, from 2 lines; " + cut + ": move End Column 2 before it for fill";
    // The volume starts at character 82, beyond the last possible end, so it can only lie in the
    // fill field. End Column 1 is the middle of 11 to 79, which is 45.
    QTest::newRow("one volume column past the last end")
        << fromLines({"0.00 > 2.50" + QString(70, u' ') + "12.40"})
        << "Column ends suggested: 45 and 80, from 1 line; one volume column, counted as fill volume";
    // The fill field has no end of its own and takes in whatever follows End Column 2, so further
    // columns leave the suggested ends as they are and only add a remark.
    QTest::newRow("a third volume column")
        << fromLines({"0.00 > 2.50   12.40   3.10   9.30", "2.50 > 5.00           6.20  -6.20"})
        << "Column ends suggested: 12 and 20, from 2 lines; a third volume column falls into the fill field";
    QTest::newRow("a fourth volume column")
        << fromLines({"0.00 > 2.50   12.40   3.10   9.30   1", "2.50 > 5.00           6.20  -6.20   2"})
        << "Column ends suggested: 12 and 20, from 2 lines; 2 volume columns after the fill column fall into the "
           "fill field";
    QTest::newRow("only depths") << fromLines({"0.00 > 2.50"}) << "Column ends suggested: 11 and 12, from 1 line";
    // One position is left for End Column 1: the depth of the first line ends at character 15 and
    // the volume of the second starts at 16.
    QTest::newRow("a depth field that ends where another line's volume starts")
        << ColumnSuggestion::suggest(QStringLiteral("100.00 > 110.00 5.0\r\n1 > 2          7.5\r\n"))
        << "Column ends suggested: 15 and 19, from 2 lines; " + cut + ": move End Column 2 before it for fill";
    // Four characters and 75 digits end the depth at 79, the last place for End Column 1. One
    // digit more, in the next row, leaves no column for End Column 2 and the text is refused.
    QTest::newRow("a depth field reaching character 79")
        << fromLines({"1 > " + QString(75, u'2') + " 5.0"})
        << "Column ends suggested: 79 and 80, from 1 line; one volume column, counted as fill volume";
    QTest::newRow("a depth field reaching character 80")
        << fromLines({"1 > " + QString(76, u'2') + " 5.0"})
        << "No pair of column ends divides every line: line 1 runs past character 80";
    // A header with ">" reaches the text area: where its words break the columns, it is the
    // line named, by its own number, not the lines its words stand across.
    QTest::newRow("a header in the way") << fromLines(
        {"From > To      Cut volume   Fill", "0.00 > 2.50   12.40        3.10", "2.50 > 5.00                6.20"})
                                         << "No pair of column ends divides every line: line 1 runs across the gap";
}

void TestColumnSuggestion::statusText()
{
    QFETCH(Result, result);
    QFETCH(QString, status);
    QCOMPARE(ColumnSuggestion::statusText(result), status);
    // Every row is also put through hintText, which has to stay empty for each refusal, so that no
    // sign offers ends that were not found.
    QCOMPARE(ColumnSuggestion::hintText(QStringLiteral("Ctrl+E"), result),
             result.found() ? QStringLiteral("Ctrl+E suggests %1 and %2").arg(result.end1).arg(result.end2)
                            : QString());
}

// The French report with thousands grouped by the three kinds of blank: the ends suggested for it
// divide it where its columns are, and its volumes read there give the sums worked out by hand.
void TestColumnSuggestion::frenchReport()
{
    const QString text = reportText(QStringLiteral("french-grouped-thousands.txt"));
    const Result result = ColumnSuggestion::suggest(text);
    QCOMPARE(ColumnSuggestion::statusText(result), QStringLiteral("Column ends suggested: 17 and 29, from 9 lines"));

    // 1 112,14 + 2 045,60 + 12 300,06 + 158,22 + 1 105,38 of cut; 3 004,55 + 987,25 +
    // 1 100,00 + 2 113,00 of fill.
    const qint64 cut = 1672140;
    const qint64 fill = 720480;
    // The mark is given to the reader, so the sums have to be the same under a locale that writes
    // a comma and under one that writes a point.
    for (const QLocale &locale : {QLocale(QStringLiteral("fr_FR")), QLocale::c()}) {
        const DecimalReader reader(locale, DecimalMark::Comma);
        qint64 sums[2] = {0, 0};
        for (const QString &line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            // An end counts characters from 1, which makes it the offset from 0 of the next field:
            // with 17 and 29, the cut volume is characters 18-29 and the fill volume everything
            // from 30 on.
            const QStringView fields[2] = {QStringView(line).mid(result.end1, result.end2 - result.end1),
                                           QStringView(line).mid(result.end2)};
            for (int k = 0; k < 2; ++k) {
                Decimal volume;
                // A line may hold just one of the two volumes; the blank field adds nothing to its
                // sum.
                if (fields[k].trimmed().isEmpty())
                    continue;
                QVERIFY2(reader.read(fields[k], volume), qPrintable(line));
                const std::optional<qint64> value = hundredths(volume);
                QVERIFY2(value, qPrintable(line));
                sums[k] += *value;
            }
        }
        QCOMPARE(sums[0], cut);
        QCOMPARE(sums[1], fill);
    }
    // The readers above were told the mark. Here it has to come out of the same fields by itself,
    // the blank ones included, which are noted as empty texts.
    QCOMPARE(settledMark([&](auto note) {
                 for (const QString &line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
                     note(QStringView(line).mid(result.end1, result.end2 - result.end1).trimmed());
                     note(QStringView(line).mid(result.end2).trimmed());
                 }
             }),
             DecimalMark::Comma);
}

QTEST_MAIN(TestColumnSuggestion)
#include "tst_columnsuggestion.moc"
