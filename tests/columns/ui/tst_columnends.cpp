// The column ends: the cascade of Change events between scroll bars and text boxes, the
// markers' places, and loading and saving "settings.ini".
#include "columns/columnsettings.h"
#include "columns/ui/columnends.h"
#include "platform/controls.h"
#include "support/columnsfixture.h"
#include "support/failingsavefile.h"
#include "support/scriptedservices.h"
#include "support/testfiles.h"

#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The whole settings file for the column ends 40 and 60, held as raw bytes and not built with
// ColumnSettings::format, so that saveWritesTheFileFormat checks the writer against something it
// did not produce itself.
const QByteArray Bytes4060 = QByteArray::fromHex(
    "225B2054657874436F6C5F31205D220D0A34300D0A225B2054657874436F6C5F32205D220D0A36300D0A");

// Left of the marker of column end c: the text area's Left 120, 45, and 120 per column.
float markerLeft(int c)
{
    // Column end 40 gives 120 + 45 + 4800 = 4965, and column end 0 gives 165.
    return float(120 + 45 + 120 * c);
}

// The marker's Left before any change reaches it. It differs from markerLeft(0), which is 165, so
// the load rows can tell a marker that was never moved from one moved to column end 0.
const float FirstPlace = 150;

} // namespace

// Each test builds a Columns fixture on a temporary folder of its own and works on the real scroll
// bars and text boxes. It then compares every place where a column end shows: ColEnd, the bar, the
// box, the marker, the changed flag and the messages. These may rightly disagree, because a
// refused text stays in its box while the end and the bar keep the last accepted value.
class TestColumnEnds : public QObject
{
    Q_OBJECT

private slots:
    void cascade_data();
    void cascade();
    void markerFollowsTheRenderedCharacters();
    void load_data();
    void load();
    void loadHugeValue();
    void loadFolderNamedSettings();
    void saveWritesTheFileFormat();
    void keyAsLastItemThenSaveWorks();
    void saveIntoAFolderThatCannotBeWritten();
    void failedWriteKeepsThePreviousFile();
};

void TestColumnEnds::cascade_data()
{
    QTest::addColumn<int>("column");
    // A verb, a blank and its argument, taken apart in cascade(); "empty" has no argument.
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("colEnd");
    // What the box shows afterwards. It is a column of its own because the box may hold a refused
    // text, or an accepted one that is not the plain number.
    QTest::addColumn<QString>("text");
    // The flag starts false after the load and turns true with an accepted value, even one that
    // leaves the end where it was, as in the rows 40.2 and 040. A refusal alone leaves it false.
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QStringList>("messages");

    const QStringList none;
    const QStringList tooBig{QStringLiteral("Value to big: max.= 80")};
    // Every row starts from a loaded file with the column ends 40 and 60.
    QTest::newRow("scroll bar moved to 35") << 1 << "scroll 35" << 35 << "35" << true << none;
    // The 8 replaces the selected 60 and is accepted, which sets the flag. The 1 then makes 81,
    // which is refused with one message, so the end stays 8 under a box that reads 81.
    QTest::newRow("typed 8 then 1: 81 refused, 8 stays") << 2 << "type 81" << 8 << "81" << true << tooBig;
    QTest::newRow("80 accepted") << 2 << "type 80" << 80 << "80" << true << none;
    // The limit applies to the number before rounding: 80.4 would round to 80 and still is
    // refused. The end is 80 because the keystrokes passed through 8 and 80 first.
    QTest::newRow("80.4 refused") << 2 << "type 80.4" << 80 << "80.4" << true << tooBig;
    // Pasted as one change, the text never passes through an accepted value, so the end stays 40
    // and the flag stays false.
    QTest::newRow("80.5 refused") << 1 << "paste 80.5" << 40 << "80.5" << false << tooBig;
    // The 4 sets the end to 4, then 4.6 rounds to 5. The end moves, so the box is rewritten as 5.
    QTest::newRow("4.6 becomes 5") << 1 << "type 4.6" << 5 << "5" << true << none;
    // Halves round to the even neighbour: 2.5 goes down to 2 and, in the next row, 3.5 goes up to
    // 4.
    QTest::newRow("2.5 gives 2") << 1 << "paste 2.5" << 2 << "2" << true << none;
    QTest::newRow("3.5 gives 4") << 1 << "paste 3.5" << 4 << "4" << true << none;
    // 40.2 rounds to 40, the end already held, so nothing moves and the box is not rewritten.
    // Rewriting it here would take away the fraction while the user is still typing.
    QTest::newRow("40.2 kept while the end stays 40") << 1 << "append .2" << 40 << "40.2" << true << none;
    QTest::newRow("040 kept") << 1 << "paste 040" << 40 << "040" << true << none;
    QTest::newRow("emptied box gives 0") << 1 << "empty" << 0 << "0" << true << none;
    // The zeros right after the point count: 0.06 is no 0.6, which would round to 1.
    QTest::newRow("typed 0.06 gives 0, the box keeps it") << 1 << "type 0.06" << 0 << "0.06" << true << none;
    // Unlike the typed 0.06, this paste moves the end from 60 to 0 in one step, so the box is
    // rewritten as 0. When typing, the first 0 had already moved the end, and the later keys
    // changed nothing.
    QTest::newRow(".06 gives 0") << 2 << "paste .06" << 0 << "0" << true << none;
    QTest::newRow("0.05 gives 0") << 1 << "paste 0.05" << 0 << "0" << true << none;
    QTest::newRow("negative refused") << 1 << "paste -5" << 40 << "-5" << false
                                      << QStringList{QStringLiteral("Value too small: min.= 0")};
    QTest::newRow("below -32768.5 refused")
        << 2 << "paste -40000" << 60 << "-40000" << false << QStringList{QStringLiteral("Value too small: min.= 0")};
    // The exponent is read as part of the number. Were reading to stop at the e, the value would
    // be 1 and accepted.
    QTest::newRow("far above refused") << 2 << "paste 1e9" << 60 << "1e9" << false << tooBig;
}

void TestColumnEnds::cascade()
{
    QFETCH(int, column);
    QFETCH(QString, action);
    QFETCH(int, colEnd);
    QFETCH(QString, text);
    QFETCH(bool, changed);
    QFETCH(QStringList, messages);

    QTemporaryDir dir;
    QVERIFY(TestFiles::write(dir.filePath("settings.ini"), Bytes4060));
    Columns c(dir.path());
    c.ends->LoadColumnSettings();
    // The load must leave the flag false, or the check of "changed" below could not show what the
    // action did.
    QVERIFY(!c.ends->SettingsChanged());
    QCOMPARE(c.ends->ColEnd(1), 40);

    const QString verb = action.section(QLatin1Char(' '), 0, 0);
    // Everything after the first blank; an empty string when the action is a verb alone.
    const QString argument = action.section(QLatin1Char(' '), 1);
    TextBox *box = c.box(column);
    if (verb == QLatin1String("scroll")) {
        c.bar(column)->setValue(argument.toInt());
    } else if (verb == QLatin1String("type")) {
        // Each keystroke over the selected text is one change.
        box->selectAll();
        QTest::keyClicks(box, argument);
    } else if (verb == QLatin1String("append")) {
        // Moves the cursor to the end without selecting, so the keys add to the 40 and do not
        // replace it.
        box->end(false);
        QTest::keyClicks(box, argument);
    } else if (verb == QLatin1String("paste")) {
        box->selectAll();
        // insert() replaces the selection in one change, so no shorter text is judged on the way,
        // as it would be with keystrokes.
        box->insert(argument);
    } else if (verb == QLatin1String("empty")) {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
    }

    QCOMPARE(c.ends->ColEnd(column), colEnd);
    QCOMPARE(c.bar(column)->value(), colEnd);
    QCOMPARE(box->text(), text);
    // The marker follows the accepted end, not the text: after 81 is refused it stands at
    // markerLeft(8), which is 1125.
    QCOMPARE(c.ends->FrameLeft(column), markerLeft(colEnd));
    QCOMPARE(c.ends->SettingsChanged(), changed);
    QCOMPARE(c.services.texts(), messages);
    // The other column end is untouched.
    const int other = 3 - column;
    QCOMPARE(c.ends->ColEnd(other), other == 1 ? 40 : 60);
}

void TestColumnEnds::markerFollowsTheRenderedCharacters()
{
    QTemporaryDir dir;
    QVERIFY(TestFiles::write(dir.filePath("settings.ini"), Bytes4060));
    Columns c(dir.path());
    // A wide marker: one that is not centred on its place misses it by far more than rounding.
    for (ColourBar *frame : c.frames)
        frame->resize(10, frame->height());
    c.ends->LoadColumnSettings();
    // FrameLeft is checked elsewhere; this test looks at the widgets' real pixel positions, which
    // come from the width of the rendered characters.
    c.ends->placeMarkers();
    const double width = c.edit->characterWidth();
    // With a width of 0 all boundaries would fall on the text's origin, and the checks below would
    // prove nothing.
    QVERIFY(width > 0);
    // The middle of the marker is the pixel nearest to the boundary.
    const auto middle = [&](int i) { return c.frames[i - 1]->x() + 5; };
    const double boundary40 = c.edit->textOriginX() + 40 * width;
    const double boundary60 = c.edit->textOriginX() + 60 * width;
    // A widget stands on whole pixels while the boundary may fall between two, so the nearest
    // pixel can be up to half a pixel off.
    QVERIFY2(qAbs(middle(1) - boundary40) <= 0.5, qPrintable(QString::number(middle(1) - boundary40)));
    QVERIFY2(qAbs(middle(2) - boundary60) <= 0.5, qPrintable(QString::number(middle(2) - boundary60)));
    // Moving the bar must be enough to move the marker, with no call of placeMarkers here.
    c.bar(1)->setValue(7);
    const double boundary7 = c.edit->textOriginX() + 7 * width;
    QVERIFY2(qAbs(middle(1) - boundary7) <= 0.5, qPrintable(QString::number(middle(1) - boundary7)));
}

void TestColumnEnds::load_data()
{
    QTest::addColumn<QByteArray>("file"); // "missing" for no file
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<int>>("colEnds");
    QTest::addColumn<QList<int>>("bars");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<float>>("lefts");
    // True after a load that found no file, since the defaults are not saved yet, and after one
    // that failed when a value was already applied. A load that reaches the end of the file leaves
    // it false.
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QStringList>("messages");

    const QString settings = QStringLiteral("settings.ini");
    const QStringList none;
    const QStringList error{QStringLiteral("There is an error in the ...\\settings.ini file ")};
    const QList<int> untouched{0, 0};
    // The bars start at 1 although the column ends start at 0, so a bar at 1 beside an empty box
    // means that no value has arrived.
    const QList<int> startBars{1, 1};
    const QStringList empty{QString(), QString()};
    const QList<float> firstPlaces{FirstPlace, FirstPlace};
    const QList<float> at4060{markerLeft(40), markerLeft(60)};

    QTest::newRow("missing") << QByteArray("missing") << settings << QList<int>{40, 60} << QList<int>{40, 60}
                             << QStringList{"40", "60"} << at4060 << true << QStringList{"No settings file !"};
    // The name is matched with its letter case, so this file counts as missing and the defaults 40
    // and 60 apply.
    QTest::newRow("present only as Settings.ini")
        << Bytes4060 << QStringLiteral("Settings.ini") << QList<int>{40, 60} << QList<int>{40, 60}
        << QStringList{"40", "60"} << at4060 << true << QStringList{"No settings file !"};
    // A file that exists but holds no keys is no error and brings no defaults, unlike a missing
    // one.
    QTest::newRow("empty") << QByteArray() << settings << untouched << startBars << empty << firstPlaces << false
                           << none;
    QTest::newRow("written for 40 and 60") << Bytes4060 << settings << QList<int>{40, 60} << QList<int>{40, 60}
                                           << QStringList{"40", "60"} << at4060 << false << none;
    // The bar already stands at 1, so the stored 1 sets off no change: the end stays 0, the box
    // stays empty and the marker keeps its first place.
    QTest::newRow("stored 1 equals the start value") << QByteArray("\"[ TextCol_1 ]\"\r\n1\r\n") << settings
                                                     << untouched << startBars << empty << firstPlaces << false << none;
    QTest::newRow("40.5 gives 40") << QByteArray("\"[ TextCol_2 ]\"\r\n40.5\r\n") << settings << QList<int>{0, 40}
                                   << QList<int>{1, 40} << QStringList{"", "40"}
                                   << QList<float>{FirstPlace, markerLeft(40)} << false << none;
    // The 0 moves the bar away from its start value 1, so this end counts as set: the box reads 0
    // and the marker goes to 165, not 150.
    QTest::newRow("value with no number gives 0")
        << QByteArray("\"[ TextCol_1 ]\"\r\nabc\r\n") << settings << QList<int>{0, 0} << QList<int>{0, 1}
        << QStringList{"0", ""} << QList<float>{markerLeft(0), FirstPlace} << false << none;
    // A value out of range in the file gives the one load error, not the message that the text
    // boxes give.
    QTest::newRow("81 refused") << QByteArray("\"[ TextCol_1 ]\"\r\n81\r\n") << settings << untouched << startBars
                                << empty << firstPlaces << false << error;
    QTest::newRow("-1 refused") << QByteArray("\"[ TextCol_1 ]\"\r\n-1\r\n") << settings << untouched << startBars
                                << empty << firstPlaces << false << error;
    QTest::newRow("overflow") << QByteArray("\"[ TextCol_1 ]\"\r\n99999\r\n") << settings << untouched << startBars
                              << empty << firstPlaces << false << error;
    // The 30 is applied before the missing value is found. The load then stops with the flag still
    // set, since only a complete load clears it.
    QTest::newRow("key as the last item, the key before stays applied")
        << QByteArray("\"[ TextCol_1 ]\"\r\n30\r\n\"[ TextCol_2 ]\"\r\n") << settings << QList<int>{30, 0}
        << QList<int>{30, 1} << QStringList{"30", ""} << QList<float>{markerLeft(30), FirstPlace} << true << error;
    QTest::newRow("error after a change leaves the change")
        << QByteArray("\"[ TextCol_2 ]\"\r\n20\r\n\"[ TextCol_1 ]\"\r\n90\r\n") << settings << QList<int>{0, 20}
        << QList<int>{1, 20} << QStringList{"", "20"} << QList<float>{FirstPlace, markerLeft(20)} << true << error;
    QTest::newRow("keys repeated, the last wins")
        << QByteArray("\"[ TextCol_1 ]\"\r\n10\r\n\"[ TextCol_1 ]\"\r\n20\r\n") << settings << QList<int>{20, 0}
        << QList<int>{20, 1} << QStringList{"20", ""} << QList<float>{markerLeft(20), FirstPlace} << false << none;
    // A comma parts items just as a line end does, and the blank before 50 is skipped.
    QTest::newRow("key and value on one line")
        << QByteArray("\"[ TextCol_1 ]\",25\r\n\"[ TextCol_2 ]\", 50\r\n") << settings << QList<int>{25, 50}
        << QList<int>{25, 50} << QStringList{"25", "50"} << QList<float>{markerLeft(25), markerLeft(50)} << false
        << none;
    // Keys are matched with their letter case, so "[ textcol_1 ]" is no key, and the 10 after it
    // is passed over like the noise.
    QTest::newRow("other letter case and other items skipped")
        << QByteArray("\"[ textcol_1 ]\"\r\n10\r\nnoise\r\n\"[ TextCol_2 ]\"\r\n70\r\n") << settings
        << QList<int>{0, 70} << QList<int>{1, 70} << QStringList{"", "70"} << QList<float>{FirstPlace, markerLeft(70)}
        << false << none;
    const QByteArray keys4060 = Bytes4060 + ' ';
    // The keys are padded with blanks to exactly MaxFileBytes, which is still read; a file one
    // byte longer is a load error.
    QTest::newRow("a file of 4 KiB, the most that is read")
        << keys4060.leftJustified(ColumnSettings::MaxFileBytes, ' ') << settings << QList<int>{40, 60}
        << QList<int>{40, 60} << QStringList{"40", "60"} << at4060 << false << none;
    QTest::newRow("LF line ends") << QByteArray("\"[ TextCol_1 ]\"\n12\n\"[ TextCol_2 ]\"\n34\n") << settings
                                  << QList<int>{12, 34} << QList<int>{12, 34} << QStringList{"12", "34"}
                                  << QList<float>{markerLeft(12), markerLeft(34)} << false << none;
    // The length is given because the data begins with a NUL byte, where a constructor without a
    // length would stop.
    QTest::newRow("binary with NUL bytes") << QByteArray("\x00\xff\xfe\"\x01,\r\x80\x00", 10) << settings << untouched
                                           << startBars << empty << firstPlaces << false << none;
    QTest::newRow("invalid text after a key")
        << QByteArray("\"[ TextCol_1 ]\"\r\n\xff\xfe"
                      "33\r\n")
        << settings << QList<int>{0, 0} << QList<int>{0, 1} << QStringList{"0", ""}
        << QList<float>{markerLeft(0), FirstPlace} << false << none;
}

void TestColumnEnds::load()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, name);
    QFETCH(QList<int>, colEnds);
    QFETCH(QList<int>, bars);
    QFETCH(QStringList, texts);
    QFETCH(QList<float>, lefts);
    QFETCH(bool, changed);
    QFETCH(QStringList, messages);

    QTemporaryDir dir;
    if (file != "missing")
        QVERIFY(TestFiles::write(dir.filePath(name), file));
    Columns c(dir.path());
    c.ends->LoadColumnSettings();

    for (int i : {1, 2}) {
        QCOMPARE(c.ends->ColEnd(i), colEnds[i - 1]);
        QCOMPARE(c.bar(i)->value(), bars[i - 1]);
        QCOMPARE(c.box(i)->text(), texts[i - 1]);
        QCOMPARE(c.ends->FrameLeft(i), lefts[i - 1]);
    }
    QCOMPARE(c.ends->SettingsChanged(), changed);
    QCOMPARE(c.services.texts(), messages);

    // The command line without --ends takes the same column ends, fails where this failed, and
    // knows a column end as unset where its box stayed empty.
    if (ColumnSettings::exists(dir.path())) {
        const std::optional<ColumnSettings::Contents> read = ColumnSettings::read(dir.path());
        QVERIFY(read);
        // The file exists in this branch, so a message can only mean a failed load. The last two
        // fields tell an end set to 0 from one never set: "abc" gives 0 and set, a stored 1 gives
        // 0 and unset. The extra parentheses keep the commas within one macro argument.
        QCOMPARE(ColumnSettings::startUpEnds(*read),
                 (ColumnSettings::StartUpEnds{c.ends->ColEnd(1), c.ends->ColEnd(2), !messages.isEmpty(),
                                              !texts[0].isEmpty(), !texts[1].isEmpty()}));
    }
}

void TestColumnEnds::loadHugeValue()
{
    // 100 MB of digits after a key: far beyond what a settings file holds, loading reports it.
    QTemporaryDir dir;
    QByteArray bytes("\"[ TextCol_1 ]\"\r\n");
    bytes.append(QByteArray(100 * 1024 * 1024, '7'));
    QVERIFY(TestFiles::write(dir.filePath("settings.ini"), bytes));
    Columns c(dir.path());
    c.ends->LoadColumnSettings();
    QCOMPARE(c.services.texts(), QStringList{"There is an error in the ...\\settings.ini file "});
    // Nothing of the long value is applied, so the end keeps its start value.
    QCOMPARE(c.ends->ColEnd(1), 0);
}

void TestColumnEnds::loadFolderNamedSettings()
{
    // The folder's listing of ordinary files does not show a folder: the file counts as missing.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("settings.ini"));
    Columns c(dir.path());
    c.ends->LoadColumnSettings();
    QCOMPARE(c.services.texts(), QStringList{"No settings file !"});
    QCOMPARE(c.ends->ColEnd(1), 40);
    QCOMPARE(c.ends->ColEnd(2), 60);
}

void TestColumnEnds::saveWritesTheFileFormat()
{
    QTemporaryDir dir;
    Columns c(dir.path());
    c.ends->LoadColumnSettings(); // no file: 40 and 60, changed
    // Drops the "No settings file !" of the load, so that the check below sees only what saving
    // reports.
    c.services.messages.clear();
    c.ends->SaveColumnSettings();
    QCOMPARE(TestFiles::read(dir.filePath("settings.ini")), Bytes4060);
    QCOMPARE(TestFiles::read(dir.filePath("settings.ini")).size(), 42);
    QVERIFY(c.services.messages.isEmpty());
    QVERIFY(c.ends->SettingsChanged()); // saving leaves the flag as it was

    // Loading the file written gives the same column ends and clears the flag.
    Columns again(dir.path());
    // A second fixture starts with column ends 0, so the 40 and 60 can come only from the file.
    again.ends->LoadColumnSettings();
    QCOMPARE(again.ends->ColEnd(1), 40);
    QCOMPARE(again.ends->ColEnd(2), 60);
    QVERIFY(!again.ends->SettingsChanged());
}

void TestColumnEnds::keyAsLastItemThenSaveWorks()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    // Here the file ends right after the key, without even a line end.
    QVERIFY(TestFiles::write(path, "\"[ TextCol_1 ]\"\r\n30\r\n\"[ TextCol_2 ]\""));
    Columns c(dir.path());
    c.ends->LoadColumnSettings();
    QCOMPARE(c.services.messages.size(), 1);
    // The file was closed: it can be replaced at once.
    c.ends->SaveColumnSettings();
    // Still the one message from the load: the save succeeded and added none.
    QCOMPARE(c.services.messages.size(), 1);
    // Column 2 never got a value, so its start value 0 is written.
    QCOMPARE(TestFiles::read(path), ColumnSettings::format(30, 0));
}

void TestColumnEnds::saveIntoAFolderThatCannotBeWritten()
{
    // The program's folder is a file here, so nothing can be created in it.
    QTemporaryDir dir;
    const QString notAFolder = dir.filePath("plain-file");
    QVERIFY(TestFiles::write(notAFolder, "x"));
    Columns c(notAFolder);
    // Nothing is loaded first, since that would add a message of its own; the bar alone gives the
    // end to be saved.
    c.bar(1)->setValue(12);
    c.ends->SaveColumnSettings();
    QCOMPARE(c.services.texts(), QStringList{"There is an error saving the file !"});
    QCOMPARE(c.ends->ColEnd(1), 12);
    // After a failed save the new end and the flag both stay, so the change still counts as
    // unsaved.
    QVERIFY(c.ends->SettingsChanged());
    QCOMPARE(TestFiles::read(notAFolder), QByteArray("x"));
}

void TestColumnEnds::failedWriteKeepsThePreviousFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    QVERIFY(TestFiles::write(path, Bytes4060));
    // Fails after each byte count from 0 up to one less than the full length. At the full length
    // every byte fits and the write would succeed.
    for (qint64 failAfter = 0; failAfter < ColumnSettings::format(7, 8).size(); ++failAfter) {
        FailingSaveFile file(path, failAfter);
        QVERIFY(!ColumnSettings::write(file, 7, 8));
        QCOMPARE(TestFiles::read(path), Bytes4060);
    }
    // After all the failures an ordinary save to the same path still works, so none of them left
    // anything in its way.
    QSaveFile file(path);
    QVERIFY(ColumnSettings::write(file, 7, 8));
    QCOMPARE(TestFiles::read(path), ColumnSettings::format(7, 8));
}

// The bars, boxes and markers are widgets and need a GUI application object, which
// QTEST_GUILESS_MAIN would not create.
QTEST_MAIN(TestColumnEnds)
#include "tst_columnends.moc"
