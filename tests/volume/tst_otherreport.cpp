// Another report read, divided and calculated for a comparison: at the ends its lines suggest or
// at the ends given, with the decimal mark asked for; and every step's refusal, named by its file.
#include "volume/otherreport.h"

#include "support/testfiles.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// A report line: the depths up to character 20, the cut volume up to 35, then the fill volume.
QString line(const QString &depths, const QString &cut, const QString &fill = {})
{
    // Padding only lengthens a text: depths of more than 20 characters would push the volumes out
    // of their columns. Without a fill volume the line just ends in blanks after the cut column.
    return depths.leftJustified(20) + cut.leftJustified(15) + fill + QStringLiteral("\r\n");
}

// Given to each reading, so that DecimalMark::Locale means a decimal point on any machine.
const QLocale English(QLocale::English, QLocale::UnitedStates);

// The refusal where there is one, for a failure's message.
template<typename Result>
QByteArray refusalOf(const Result &result)
{
    // Works for any variant that can hold a QString, so readings and comparisons share it. An
    // empty result means there was no refusal.
    const QString *why = std::get_if<QString>(&result);
    return why ? why->toUtf8() : QByteArray();
}

} // namespace

class TestOtherReport : public QObject
{
    Q_OBJECT

private slots:
    void divided_data();
    void divided();
    void refused_data();
    void refused();
    void summedAlikeFromTheBottom();

private:
    // Every row of a test writes to the same name, because the expected texts contain it. The path
    // is returned for reading.
    QString written(const QString &name, const QString &text)
    {
        const QString path = m_dir.filePath(name);
        TestFiles::write(path, text.toUtf8());
        return path;
    }

    // One directory for all the tests, removed with its contents when the test object goes. Files
    // written by one row are still there for the next.
    QTemporaryDir m_dir;
};

void TestOtherReport::divided_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<ColumnEndPair>>("ends");
    QTest::addColumn<DecimalMark>("mark");
    QTest::addColumn<QStringList>("volumes");
    QTest::addColumn<QString>("endsText");

    // The last interval has both volumes, and its cut is the one that counts: 0.6 + 2 + 1.25 =
    // 3.85, shown as 3.9. The second has only a fill volume, which is taken instead.
    const QString report = QStringLiteral("Survey B\r\n") + line("7.0 > 8.0", "0.6") + line("8.0 > 9.0", "", "2")
                           + line("9.0 > 9.5", "1.25", "4");
    // The suggested ends stand in the middle of each gap.
    QTest::newRow("ends suggested by its lines")
        << report << std::optional<ColumnEndPair>() << DecimalMark::Locale << QStringList{"0.0", ".6", "2.6", "3.9"}
        << QStringLiteral("b.txt: column ends 14 and 29, suggested");
    QTest::newRow("ends given") << report << std::optional(ColumnEndPair{20, 35}) << DecimalMark::Locale
                                << QStringList{"0.0", ".6", "2.6", "3.9"}
                                << QStringLiteral("b.txt: column ends 20 and 35, the main window's");
    // The mark asked for goes before the English locale, which would not read 0,6 as six tenths.
    // The sum 0.6 + 1.5 is still shown with a point.
    const QString commas = line("7,0 > 8,0", "0,6") + line("8,0 > 9,0", "1,5");
    QTest::newRow("decimal comma asked for")
        << commas << std::optional(ColumnEndPair{20, 35}) << DecimalMark::Comma << QStringList{"0.0", ".6", "2.1"}
        << QStringLiteral("b.txt: column ends 20 and 35, the main window's");
}

void TestOtherReport::divided()
{
    QFETCH(QString, text);
    QFETCH(std::optional<ColumnEndPair>, ends);
    QFETCH(DecimalMark, mark);
    QFETCH(QStringList, volumes);
    QFETCH(QString, endsText);

    const auto read = readOtherReport(written("b.txt", text), ends, mark, English);
    QVERIFY2(std::holds_alternative<OtherReport>(read), refusalOf(read).constData());
    const OtherReport &other = std::get<OtherReport>(read);
    QCOMPARE(other.name, QStringLiteral("b.txt"));
    // The report must remember where its ends came from, since endsText words the two cases
    // differently.
    QCOMPARE(other.suggested, !ends.has_value());
    QStringList shown;
    // There is one row more than there are intervals: the first stands at the initial depth with a
    // volume of zero.
    for (int row = 0; row < other.table->rowCount(); ++row)
        shown.append(other.table->ledger.volumeText(row));
    QCOMPARE(shown, volumes);
    QCOMPARE(other.endsText(), endsText);
    QCOMPARE(other.compared().name, other.name);
    // Compares addresses, not contents: the comparison must be given the table's own ledger and
    // not a copy.
    QCOMPARE(other.compared().ledger.get(), &other.table->ledger);
}

void TestOtherReport::refused_data()
{
    QTest::addColumn<QString>("text"); // null: no file at all
    QTest::addColumn<std::optional<ColumnEndPair>>("ends");
    QTest::addColumn<DecimalMark>("mark");
    QTest::addColumn<QString>("refusal");

    const std::optional<ColumnEndPair> suggested;
    const std::optional ends = ColumnEndPair{20, 35};
    // This row has to stay first. The later rows write c.txt into the shared directory, where it
    // would then be found.
    QTest::newRow("no file") << QString() << suggested << DecimalMark::Locale
                             << QStringLiteral("c.txt: cannot be read: No such file or directory");
    QTest::newRow("no line with >") << QStringLiteral("Survey C\r\nno intervals\r\n") << suggested
                                    << DecimalMark::Locale << QStringLiteral("c.txt: no line holds \">\"");
    // The first line has its gap after five characters, and its volume starts at the eighth, where
    // the second line is still writing its first depth. No column can divide both.
    QTest::newRow("no gap to suggest") << QStringLiteral("7 > 8  0.6\r\n8.0000000 > 9.0000000  2\r\n") << suggested
                                       << DecimalMark::Locale
                                       << QStringLiteral("c.txt: No pair of column ends divides every line: line 2 "
                                                         "runs across the gap");
    // The ends are given in the wrong order. The refusal of that step is passed on word for word,
    // with only the file's name put in front.
    QTest::newRow("Fill Grid refuses the ends")
        << line("7.0 > 8.0", "0.6") << std::optional(ColumnEndPair{35, 20}) << DecimalMark::Locale
        << QStringLiteral("c.txt: Value cols NOK : Column 1 is bigger then Column 2 !");
    // The second line has neither a cut nor a fill volume. The columns divide it without trouble,
    // so the refusal comes only when the volumes are summed.
    QTest::newRow("Calculate refuses an interval without volume")
        << line("7.0 > 8.0", "0.6") + line("8.0 > 9.0", "") << ends << DecimalMark::Locale
        << QStringLiteral("c.txt: no volume table: row 2 has no volume");
    // A decimal point read alone: the comma groups nothing here, so "1,5" is no number.
    QTest::newRow("decimal point asked for, commas written")
        << line("7 > 8", "1,5") << ends << DecimalMark::Point
        << QStringLiteral("c.txt: no volume table: row 1: Cut Volume is not a number");
}

void TestOtherReport::refused()
{
    QFETCH(QString, text);
    QFETCH(std::optional<ColumnEndPair>, ends);
    QFETCH(DecimalMark, mark);
    QFETCH(QString, refusal);

    // Only a null text means that no file is written; an empty one would still create an empty
    // file.
    const QString path = text.isNull() ? m_dir.filePath("c.txt") : written("c.txt", text);
    const auto read = readOtherReport(path, ends, mark, English);
    QVERIFY(std::holds_alternative<QString>(read));
    QCOMPARE(std::get<QString>(read), refusal);
}

// A table summed from the bottom is compared with the others summed so too: at the first depth,
// all that lies below it in each report.
void TestOtherReport::summedAlikeFromTheBottom()
{
    const QString own = line("0 > 1", "3") + line("1 > 2", "5");
    const QString other = line("0 > 1", "1") + line("1 > 2", "1");
    const auto ownRead = readOtherReport(written("own.txt", own), ColumnEndPair{20, 35}, DecimalMark::Locale, English);
    const auto otherRead = readOtherReport(written("other.txt", other), ColumnEndPair{20, 35}, DecimalMark::Locale,
                                           English);
    const std::shared_ptr<const VolumeTable> ownTable = std::get<OtherReport>(ownRead).table;
    // Shares the source of the table that was read and replaces only its ledger. The other report
    // is left summed from the top, so compareReports has to turn it round itself.
    const auto fromBottom = std::make_shared<const VolumeTable>(
        VolumeTable{ownTable->source, ownTable->ledger.summedFromBottom()});

    const auto built = compareReports(fromBottom, {std::get<OtherReport>(otherRead)}, Comparison::Depths::FirstTable);
    QVERIFY2(std::holds_alternative<Comparison>(built), refusalOf(built).constData());
    const Comparison &comparison = std::get<Comparison>(built);
    QCOMPARE(comparison.name(0), QStringLiteral("own.txt"));
    QCOMPARE(comparison.name(1), QStringLiteral("other.txt"));
    // Row 0 is the header, so row 1 is the first depth: 3 + 5 = 8 against 1 + 1 = 2. At the last
    // depth nothing lies below and all is zero. For a missing row value() gives an empty list,
    // which fails the comparison without reading out of range.
    QCOMPARE(comparison.cells().value(1), (QStringList{"0", "8.0", "2.0", "6.0"}));
    QCOMPARE(comparison.cells().value(3), (QStringList{"2", "0.0", "0.0", "0.0"}));
}

// Unlike the guiless form, this main function starts a GUI application when the test is built with
// Qt's GUI modules.
QTEST_MAIN(TestOtherReport)
#include "tst_otherreport.moc"
