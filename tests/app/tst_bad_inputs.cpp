// Bad input through the real main window: texts typed into a column box, report files that are
// huge, unreadable or odd, and volume texts that are not numbers or overflow. Each gives the
// one message its situation calls for (or none) and leaves the rest as it was.
#include "support/startedprogram.h"
#include "volume/ui/form_calculate.h"

#include <QFileInfo>
#include <QPointer>

namespace {

// The expected messages are spelled out here rather than taken from the program, so a change of
// wording there fails these tests.
const QString TooBig = QStringLiteral("Value to big: max.= 80");
const QString TooSmall = QStringLiteral("Value too small: min.= 0");
const QString OpenError = QStringLiteral("There is an error opening the file");
const QString NoData = QStringLiteral("No valid data in Grid !");

// One report line for the column ends 40 and 60.
QString line(const QString &depths, const QString &cut, const QString &fill)
{
    // The cut fills columns 41 to 60 and the fill starts at 61. leftJustified does not shorten, so
    // a cut of more than 20 characters would push the fill out of its column.
    return depths.leftJustified(40) + cut.leftJustified(20) + fill + QStringLiteral("\r\n");
}

} // namespace

// Each test takes its rows from the slot of the same name ending in _data, and each row starts a
// StartedProgram of its own, so no row sees what another left behind.
class TestBadInputs : public QObject
{
    Q_OBJECT

private slots:
    void settingsFile_data();
    void settingsFile();
    void columnBoxText_data();
    void columnBoxText();
    void reportFile_data();
    void reportFile();
    void volumeText_data();
    void volumeText();
};

// An end of 0 with an empty box means that no value was taken; an end of 0 with "0" in the box
// means that a value was read and came to zero.
void TestBadInputs::settingsFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<int>>("colEnds");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("loadError");

    const QByteArray good = ColumnSettings::format(25, 50);
    // A byte order mark is not a blank: the first item is no longer the quoted key.
    QTest::newRow("UTF-8 byte order mark hides the first key")
        << "\xef\xbb\xbf" + good << QList<int>{0, 50} << QStringList{"", "50"} << false;
    // UTF-16 little-endian made by hand: the mark FF FE, then each ASCII byte followed by a zero
    // byte, so "2" becomes 32 00.
    QByteArray utf16("\xff\xfe");
    for (const char c : good)
        utf16 += QByteArray(1, c) + '\0';
    QTest::newRow("UTF-16 file: no key recognised") << utf16 << QList<int>{0, 0} << QStringList{"", ""} << false;
    // The brackets alone are enough: the key is still found and its 25 taken.
    QTest::newRow("key without its quotes")
        << QByteArray("[ TextCol_1 ]\r\n25\r\n") << QList<int>{25, 0} << QStringList{"25", ""} << false;
    // The length is given because the array would otherwise end at the NUL: 16 bytes of key line,
    // 2 of line end and 4 of value line make 22.
    QTest::newRow("NUL inside the key's quotes")
        << QByteArray("\"[ TextCol_1 ]\0\"\r\n25\r\n", 22) << QList<int>{0, 0} << QStringList{"", ""} << false;
    // 80.5 lies midway between 80 and 81. Rounding half up would give 81, beyond the largest
    // column end of 80.
    QTest::newRow("80.5 rounds to the even 80")
        << QByteArray("\"[ TextCol_1 ]\"\r\n80.5\r\n") << QList<int>{80, 0} << QStringList{"80", ""} << false;
    // A value from the file may round to 0 from below, whereas the column box refuses -0.3.
    QTest::newRow("-0.4 rounds to 0") << QByteArray("\"[ TextCol_1 ]\"\r\n-0.4\r\n") << QList<int>{0, 0}
                                      << QStringList{"0", ""} << false;
    QTest::newRow("exponent") << QByteArray("\"[ TextCol_1 ]\"\r\n4e1\r\n") << QList<int>{40, 0}
                              << QStringList{"40", ""} << false;
    // What follows the number is ignored, so the unit does no harm.
    QTest::newRow("value with a unit") << QByteArray("\"[ TextCol_1 ]\"\r\n40 cm\r\n") << QList<int>{40, 0}
                                       << QStringList{"40", ""} << false;
    // 100000 lies beyond 32767. This is the one row that expects the load error, and the box stays
    // empty.
    QTest::newRow("1e5 overflows 16 bits")
        << QByteArray("\"[ TextCol_1 ]\"\r\n1e5\r\n") << QList<int>{0, 0} << QStringList{"", ""} << true;
}

void TestBadInputs::settingsFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<int>, colEnds);
    QFETCH(QStringList, boxes);
    QFETCH(bool, loadError);

    StartedProgram s(bytes);
    QCOMPARE(s.services.texts(),
             loadError ? QStringList{"There is an error in the ...\\settings.ini file "} : QStringList{});
    // Column ends count from 1, the lists of expected values from 0.
    for (int i : {1, 2}) {
        QCOMPARE(s.columns().ColEnd(i), colEnds[i - 1]);
        QCOMPARE(s.TextCol(i)->text(), boxes[i - 1]);
    }
    // Loading does not count as a change, even where the value was rounded or refused.
    QCOMPARE(s.columns().SettingsChanged(), false);
}

// Where a message is expected, the column end stays at 40 while the box keeps the refused text.
// Where none is, the box is rewritten to the number that was read.
void TestBadInputs::columnBoxText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("colEnd");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("messages");

    const QStringList none;
    // Pasted over the box of End Column 1, which stands at 40.
    QTest::newRow("word reads as 0") << "abc" << 0 << "0" << none;
    QTest::newRow("NaN is no number: 0") << "NaN" << 0 << "0" << none;
    QTest::newRow("inf is no number: 0") << "inf" << 0 << "0" << none;
    QTest::newRow("two minus signs: 0") << "--5" << 0 << "0" << none;
    QTest::newRow("number then text") << "12abc" << 12 << "12" << none;
    // The blank is skipped rather than ending the number, so the result is 45 and not 4.
    QTest::newRow("blank inside the number") << "4 5" << 45 << "45" << none;
    QTest::newRow("non-ASCII letter: 0") << QStringLiteral("\u00e4") << 0 << "0" << none;
    // A number too large for a double is still a number, so it is too big; the word "inf" above is
    // no number and reads as 0.
    QTest::newRow("beyond the double range") << "1e400" << 40 << "1e400" << QStringList{TooBig};
    QTest::newRow("below the double range") << "-1e400" << 40 << "-1e400" << QStringList{TooSmall};
    // The text is held against the minimum before any rounding: -0.3 would round to 0, yet it is
    // refused.
    QTest::newRow("just below zero") << "-0.3" << 40 << "-0.3" << QStringList{TooSmall};
    QTest::newRow("10,000 digits") << QString(10'000, u'9') << 40 << QString(10'000, u'9') << QStringList{TooBig};
    // The box takes at most 32,767 characters; the rest of a longer paste is dropped.
    QTest::newRow("40,000 digits, cut to the box's length")
        << QString(40'000, u'1') << 40 << QString(32'767, u'1') << QStringList{TooBig};
}

void TestBadInputs::columnBoxText()
{
    QFETCH(QString, text);
    QFETCH(int, colEnd);
    QFETCH(QString, shown);
    QFETCH(QStringList, messages);

    StartedProgram s;
    TextBox *box = s.TextCol(1);
    // With everything selected, insert replaces the 40 as a paste would; otherwise the text would
    // be joined to it.
    box->selectAll();
    box->insert(text);
    QCOMPARE(s.services.texts(), messages);
    QCOMPARE(s.columns().ColEnd(1), colEnd);
    // The scroll bar shows the same column end as the box, so it must follow an accepted value and
    // stay put on a refused one.
    QCOMPARE(s.HScrollCol(1)->value(), colEnd);
    QCOMPARE(box->text(), shown);
    // None of the accepted texts gives 40, the end at the start, so each of them is a real change;
    // a refused text must not mark the settings as changed.
    QCOMPARE(s.columns().SettingsChanged(), messages.isEmpty());
    QCOMPARE(s.columns().ColEnd(2), 60);
}

// textSize is what the text box holds afterwards, in characters and with line ends. It is 0 where
// the load fails before the first item is complete.
void TestBadInputs::reportFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("opens"); // false: the open error, and the title stays
    QTest::addColumn<qsizetype>("textSize");
    QTest::addColumn<QString>("textStart");

    const QByteArray huge(50 * 1024 * 1024, 'x');
    // An item beyond 1 MiB fails the load like a read error, keeping the items before it: laying
    // out a line of many megabytes would freeze the window for many seconds, and one that never
    // ends would take all the memory there is.
    QTest::newRow("one 50 MB line without >") << "huge.txt" << huge + "\r\n" << false << qsizetype(0) << QString();
    // "1 > 2" with its line end makes the 7 characters that remain; "3 > 4" behind the long line
    // is never reached.
    QTest::newRow("one 50 MB line with >, after a good line") << "long.txt"
                                                              << "1 > 2\r\n" + huge + ">\r\n3 > 4\r\n"
                                                              << false << qsizetype(7) << QStringLiteral("1 > 2\r\n");
    // One byte short of 1 MiB, so that the ">" added below brings the item to exactly 1 MiB, the
    // largest that still loads.
    const QByteArray mebibyte((1 << 20) - 1, 'x');
    // The 3 added to the size are the ">", the carriage return and the line feed.
    QTest::newRow("one 1 MiB line with > at its end, kept whole")
        << "mebibyte.txt" << mebibyte + ">\r\n"
        << true << qsizetype(mebibyte.size() + 3) << QStringLiteral("xxxx");
    // The quote mark itself is dropped and the comma kept: 8 characters and a line end, then 5 and
    // a line end, make 17.
    QTest::newRow("unclosed quote ends at its line end") << "quote.txt" << QByteArray("\"1 > 2, 3\r\n4 > 5\r\n") << true
                                                         << qsizetype(17) << QStringLiteral("1 > 2, 3\r\n4 > 5\r\n");
    // As above, the length is given so that the NUL does not end the bytes; it counts as one of
    // the 6 characters.
    QTest::newRow("NUL bytes kept") << "nul.txt" << QByteArray("1\0>2\r\n", 6) << true << qsizetype(6)
                                    << QString::fromLatin1("1\0>2\r\n", 6);
    // The byte FF never occurs in UTF-8. Read as Windows-1252 each byte is one character, hence 8
    // for the 8 bytes.
    QTest::newRow("bytes that are not UTF-8 read as Windows-1252")
        << "invalid.txt" << QByteArray("1 > \xff\xc3\r\n") << true << qsizetype(8)
        << QStringLiteral(u"1 > \u00ff\u00c3\r\n");
    // Two bytes of mark and 14 of text; the mark is not part of the 7 characters expected.
    QByteArray utf16("\xff\xfe");
    for (const char c : QByteArray("1 > 2\r\n"))
        utf16 += QByteArray(1, c) + '\0';
    QTest::newRow("UTF-16 report") << "utf16.txt" << utf16 << true << qsizetype(7) << QStringLiteral("1 > 2\r\n");
    // Listed as a file and opened, but its first read fails.
    QTest::newRow("reads fail") << "/proc/self/mem" << QByteArray() << false << qsizetype(0) << QString();
}

void TestBadInputs::reportFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, opens);
    QFETCH(qsizetype, textSize);
    QFETCH(QString, textStart);

    StartedProgram s;
    QString path = name;
    // A relative name is written into the test's own folder. An absolute one is opened as it
    // stands and must not be written; where it does not exist, the row is skipped.
    if (QFileInfo(name).isRelative()) {
        path = s.dir.filePath(name);
        QVERIFY(TestFiles::write(path, bytes));
    } else if (!QFileInfo::exists(name)) {
        QSKIP("no such file here");
    }
    // A text put there beforehand shows that even a failed load replaces it, with the items read
    // so far or with nothing.
    s.TextEdit()->setText(QStringLiteral("before\r\n"));
    // The answer to the file dialog must be in place before the click that asks for it.
    s.services.chooseFile(path);
    QTest::mouseClick(s.ComOpen(), Qt::LeftButton);

    const QString text = s.TextEdit()->text();
    QCOMPARE(text.size(), textSize);
    QVERIFY(text.startsWith(textStart));
    // Checked ahead of the branch, so that a failed load must also leave the normal cursor.
    QCOMPARE(s.window->cursor().shape(), Qt::ArrowCursor);
    if (!opens) {
        QCOMPARE(s.services.texts(), QStringList{OpenError});
        QCOMPARE(s.window->windowTitle(), QStringLiteral("Tarvel v:1.1.0"));
        return;
    }
    QVERIFY(s.services.messages.isEmpty());
    QCOMPARE(s.window->windowTitle(), QStringLiteral("Tarvel v:1.1.0 => ") + path);
}

void TestBadInputs::volumeText_data()
{
    QTest::addColumn<QString>("cut");
    QTest::addColumn<QString>("fill");
    QTest::addColumn<QString>("total"); // empty: the table is refused

    QTest::newRow("beyond the single range") << "1e39"
                                             << ""
                                             << "";
    QTest::newRow("NaN") << "NaN"
                         << ""
                         << "";
    QTest::newRow("inf") << "inf"
                         << ""
                         << "";
    QTest::newRow("two minus signs") << "--5"
                                     << ""
                                     << "";
    // Given as the fill because the last column has no width limit; as a cut it would run past
    // column 60.
    QTest::newRow("10,000 digits") << "" << QString(10'000, u'9') << "";
    QTest::newRow("decimal comma under the C locale") << "3,5"
                                                      << ""
                                                      << "";
    QTest::newRow("number with a unit") << "12 m3"
                                        << ""
                                        << "";
    QTest::newRow("empty cut, fill not a number") << ""
                                                  << "x"
                                                  << "";
    // buildVolumeTotals refuses such a fill, but that must not cost the volume table its rows.
    QTest::newRow("cut wins, a bad fill is never read") << "2.5"
                                                        << "NaN"
                                                        << "2.5";
    // No double holds this number exactly, so a sum kept in doubles would show other digits.
    QTest::newRow("largest single, read exactly") << "3.4028234e38"
                                                  << ""
                                                  << "340282340000000000000000000000000000000.0";
    QTest::newRow("exponent, read exactly") << "1e3"
                                            << ""
                                            << "1000.0";
    QTest::newRow("30 digits, read exactly") << ""
                                             << "123456789012345678901234567890"
                                             << "123456789012345678901234567890.0";
    // The digit stands in the 101st decimal place, one beyond what the sum takes, so the table is
    // refused rather than the digit dropped.
    QTest::newRow("a digit beyond the 100th decimal place") << "1e-101"
                                                            << ""
                                                            << "";
    // Within 100 places, so it is accepted and added, but no tenth of it shows. The text is ".0",
    // unlike the "0.0" of the first row.
    QTest::newRow("below the single range gives zero") << "1e-50"
                                                       << ""
                                                       << ".0";
    QTest::newRow("tab before the number") << "\t7"
                                           << ""
                                           << "7.0";
}

void TestBadInputs::volumeText()
{
    // One interval with the volume under test, then Calculate.
    QFETCH(QString, cut);
    QFETCH(QString, fill);
    QFETCH(QString, total);

    StartedProgram s;
    s.TextEdit()->setText(line("1.0 > 2.0", cut, fill));
    QTest::mouseClick(s.ComFillGrid(), Qt::LeftButton);
    // Filling the grid accepts any volume text; a bad one is reported only by Calculate.
    QVERIFY(s.services.messages.isEmpty());
    s.window->show();
    QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
    QTest::mouseClick(s.Com_Calculate(), Qt::LeftButton);
    // The pointer turns null when the window is deleted, which is how the refused case below sees
    // it close.
    const QPointer<Form_Calculate> calc = s.window->calculateWindow();
    QVERIFY(calc);
    if (total.isEmpty()) {
        // The message and the closing may come after the click has returned, so both are waited
        // for.
        QTRY_COMPARE(s.services.texts(), QStringList{NoData});
        QTRY_VERIFY(!calc);
        return;
    }
    // The header, the first depth and the second depth; the volume under test shows in the last
    // row.
    QTRY_COMPARE(GridCalc(calc)->rows(), 3);
    QVERIFY(s.services.messages.isEmpty());
    QCOMPARE(GridCalc(calc)->textMatrix(1, 1), QStringLiteral("0.0"));
    QCOMPARE(GridCalc(calc)->textMatrix(2, 0), QStringLiteral("2.0"));
    QCOMPARE(GridCalc(calc)->textMatrix(2, 1), total);
}

QTEST_MAIN(TestBadInputs)
#include "tst_bad_inputs.moc"
