// In a real X window, with real glyphs: the bands behind the report text change colour on the
// boundary after the characters of the column ends, where the markers stand; and a row chosen in
// the interval table selects its line in the text.
#include "support/pixels.h"
#include "support/startedprogram.h"

#include <QTextBlock>

class TestBands : public QObject
{
    Q_OBJECT

private slots:
    void bandEdgesOnTheMarkers();
    void chosenRowSelectsItsLine();
};

void TestBands::bandEdgesOnTheMarkers()
{
    StartedProgram s; // the column ends 40 and 60
    Form_Tarvel &window = *s.window;
    // Full blocks fill their whole character cell, so the ink ends on the cell boundary; the
    // blanks of the third line show the bands.
    const QChar block(0x2588);
    s.TextEdit()->setText(QString(40, block) + "\r\n" + QString(60, block) + "\r\n" + QString(80, u' ') + "\r\n");
    window.show();

    const QImage withMarkers = Pixels::shown(window);
    QVERIFY(!withMarkers.isNull());
    QCOMPARE(withMarkers.devicePixelRatio(), 1.0);
    const QRect edit = s.TextEdit()->geometry();
    const auto lineMiddle = [&](int number) { return Pixels::lineMiddle(s.TextEdit(), &window, number); };
    const int after40 = Pixels::span(withMarkers, lineMiddle(0), edit.left(), edit.right(), Pixels::isInk).second;
    const int after60 = Pixels::span(withMarkers, lineMiddle(1), edit.left(), edit.right(), Pixels::isInk).second;
    QVERIFY2(after40 > 0 && after60 > after40, "the text is drawn");
    const int below = edit.bottom() - 20;
    const double red = Pixels::middle(Pixels::span(withMarkers, below, edit.left(), edit.right(), Pixels::isRed));
    const double blue = Pixels::middle(Pixels::span(withMarkers, below, edit.left(), edit.right(), Pixels::isBlue));
    QVERIFY2(red > 0 && blue > 0, "both markers are drawn");

    // Without the markers over it, the line of blanks shows where each band gives way to the next.
    s.FrameCol(1)->hide();
    s.FrameCol(2)->hide();
    const QImage bands = Pixels::shown(window);
    const QList<TextArea::Band> shown = s.TextEdit()->bands();
    QCOMPARE(shown.size(), 3);
    const int y = lineMiddle(2);
    const QRgb depths = s.TextEdit()->bandColour(shown[0]).rgb();
    const QRgb cuts = s.TextEdit()->bandColour(shown[1]).rgb();
    const auto same = [](QRgb a, QRgb b) {
        return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b)) <= 3;
    };
    const int depthsEnd = Pixels::span(bands, y, edit.left(), edit.right(), [&](QRgb p) {
                              return same(p, depths);
                          }).second;
    const int cutsEnd = Pixels::span(bands, y, edit.left(), edit.right(), [&](QRgb p) { return same(p, cuts); }).second;
    QVERIFY2(depthsEnd > 0 && cutsEnd > depthsEnd, "the bands are drawn");
    QVERIFY2(qAbs(depthsEnd - after40) <= 1,
             qPrintable(QStringLiteral("depth band ends at %1, character 40 at %2").arg(depthsEnd).arg(after40)));
    QVERIFY2(qAbs(cutsEnd - after60) <= 1,
             qPrintable(QStringLiteral("cut band ends at %1, character 60 at %2").arg(cutsEnd).arg(after60)));
    QVERIFY2(qAbs(depthsEnd - red) <= 1.5,
             qPrintable(QStringLiteral("depth band ends at %1, red marker at %2").arg(depthsEnd).arg(red)));
    QVERIFY2(qAbs(cutsEnd - blue) <= 1.5,
             qPrintable(QStringLiteral("cut band ends at %1, blue marker at %2").arg(cutsEnd).arg(blue)));
}

void TestBands::chosenRowSelectsItsLine()
{
    StartedProgram s;
    const QString first = QStringLiteral("1.00 > 2.00").leftJustified(40) + "3.5";
    const QString second = QStringLiteral("2.00 > 3.00").leftJustified(60) + "4.5";
    QStringList lines{first};
    for (int k = 0; k < 40; ++k)
        lines.append(QString()); // far down, out of view at first
    lines.append(second);
    s.TextEdit()->setText(lines.join("\r\n") + "\r\n");
    QVERIFY(s.shown());
    s.ComFillGrid()->click();
    FlexGrid *grid = s.GridTarvel();
    QCOMPARE(grid->rows(), 4);

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 1)).center());
    QCOMPARE(s.TextEdit()->textCursor().selectedText(), second);
    const QRect cursor = s.TextEdit()->cursorRect();
    QVERIFY2(s.TextEdit()->viewport()->rect().contains(cursor), "the line is scrolled into view");

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 1)).center());
    QCOMPARE(s.TextEdit()->textCursor().selectedText(), first);
    QVERIFY(s.services.messages.isEmpty());
}

QTEST_MAIN(TestBands)
#include "tst_bands_x11.moc"
