// In a real X window, with real glyphs: the red and blue markers stand on the boundary after
// the characters of their column ends, also after a tab, which takes one character cell as the
// division counts it, and the ruler's digits stand above the text's columns. The set-up runs it
// once for each fixed-pitch font that fontconfig may give the text area.
#include "platform/fonts.h"
#include "support/pixels.h"
#include "support/startedprogram.h"

#include <QFontInfo>
#include <QTemporaryDir>
#include <QTextBlock>

namespace {

bool inkIn(const QImage &image, int y0, int y1, int x0, int x1)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (Pixels::isInk(image.pixel(x, y)))
                return true;
    return false;
}

// The darkest channel of the darkest pixel in the rectangle: 255 for white.
int darkest(const QImage &image, const QRect &rect)
{
    int dark = 255;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            dark = qMin(dark, qMax(qMax(qRed(p), qGreen(p)), qBlue(p)));
        }
    return dark;
}

} // namespace

class TestMarkers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void markersAndRulerLineUpWithTheText();
    void aTabTakesOneCell();

private:
    // What the window shows, saved under `name` for a look should the case fail.
    QImage picture(QWidget &window, const QString &name);

    QTemporaryDir m_pictures; // of this run alone; kept when a case failed
    bool m_failed = false;
};

void TestMarkers::initTestCase()
{
    QVERIFY(m_pictures.isValid());
    // The set-up names the font that it has fontconfig prefer: the text area must show that one,
    // or the run would test another font than it says.
    const QString wanted = qEnvironmentVariable("TARVEL_TEST_MONOSPACE");
    const QString shown = QFontInfo(Fonts::fixedPitch()).family();
    QVERIFY2(wanted.isEmpty() || shown == wanted,
             qPrintable(QStringLiteral("the text area shows %1, not %2: is %2 installed? (scripts/install-deps)")
                            .arg(shown, wanted)));
}

void TestMarkers::cleanup()
{
    m_failed = m_failed || QTest::currentTestFailed();
}

void TestMarkers::cleanupTestCase()
{
    if (!m_failed)
        return;
    m_pictures.setAutoRemove(false);
    qInfo("The windows as the failed cases saw them are in %s", qPrintable(m_pictures.path()));
}

QImage TestMarkers::picture(QWidget &window, const QString &name)
{
    const QImage image = Pixels::shown(window);
    image.save(m_pictures.filePath(name + QStringLiteral(".png")));
    return image;
}

void TestMarkers::markersAndRulerLineUpWithTheText()
{
    StartedProgram s; // the column ends 40 and 60
    Form_Tarvel &window = *s.window;
    // Full blocks fill their whole character cell, so the ink ends on the cell boundary.
    const QChar block(0x2588);
    s.TextEdit()->setText(QString(40, block) + "\r\n" + QString(60, block) + "\r\n");
    window.show();

    const QImage image = picture(window, QStringLiteral("markers"));
    QVERIFY(!image.isNull());
    const qreal ratio = image.devicePixelRatio();
    QCOMPARE(ratio, 1.0);

    const QRect edit = s.TextEdit()->geometry();
    const auto lineMiddle = [&](TextArea *area, int block) { return Pixels::lineMiddle(area, &window, block); };

    const auto line40 = Pixels::span(image, lineMiddle(s.TextEdit(), 0), edit.left(), edit.right(), Pixels::isInk);
    const auto line60 = Pixels::span(image, lineMiddle(s.TextEdit(), 1), edit.left(), edit.right(), Pixels::isInk);
    QVERIFY2(line40.first >= 0 && line60.first >= 0, "the text is drawn");
    const double charWidth = (line60.second - line40.second) / 20.0;
    QVERIFY(charWidth >= 4);

    // Below the text lines only the markers are drawn.
    const int below = edit.bottom() - 20;
    const auto red = Pixels::span(image, below, edit.left(), edit.right(), Pixels::isRed);
    const auto blue = Pixels::span(image, below, edit.left(), edit.right(), Pixels::isBlue);
    QVERIFY2(red.first >= 0 && blue.first >= 0, "both markers are drawn over the text area");
    const double redMiddle = (red.first + red.second) / 2.0;
    const double blueMiddle = (blue.first + blue.second) / 2.0;
    QVERIFY2(
        qAbs(redMiddle - line40.second) <= 1.5,
        qPrintable(
            QStringLiteral("red marker at %1, boundary after character 40 at %2").arg(redMiddle).arg(line40.second)));
    QVERIFY2(
        qAbs(blueMiddle - line60.second) <= 1.5,
        qPrintable(
            QStringLiteral("blue marker at %1, boundary after character 60 at %2").arg(blueMiddle).arg(line60.second)));

    // Ruler digit 4 stands in character 40: ink inside that cell, none in the blank cells beside it.
    const QRect ruler = s.TextRuler()->geometry();
    const int rulerLine = lineMiddle(s.TextRuler(), 0);
    const int top = qMax(ruler.top(), rulerLine - 5);
    const int bottom = rulerLine + 5;
    const int cell40 = int(std::lround(line40.second - charWidth));
    const int cell39 = int(std::lround(line40.second - 2 * charWidth));
    const int cell41 = int(std::lround(line40.second + charWidth));
    QVERIFY2(inkIn(image, top, bottom, cell40, line40.second), "digit 4 above character 40");
    QVERIFY2(!inkIn(image, top, bottom, cell39 + 1, cell40 - 1), "character 39 of the ruler is blank");
    QVERIFY2(!inkIn(image, top, bottom, line40.second + 1, cell41 - 1), "character 41 of the ruler is blank");
}

void TestMarkers::aTabTakesOneCell()
{
    StartedProgram s; // the column ends 40 and 60
    Form_Tarvel &window = *s.window;
    TextArea *const text = s.TextEdit();
    const QChar block(0x2588);
    // A tab, then 39 characters: 40 as the division counts them, like the 40 of the line below;
    // then tabs after one, two and three characters of other widths of ink.
    text->setText(u'\t' + QString(39, block) + "\r\n" + QString(40, block) + "\r\n" + u'\t' + u'\t' + QString(38, block)
                  + "\r\n" + "a\tb" + "\r\n" + "il\t\tW" + "\r\n" + "mWi\tx\t|" + "\r\n");
    window.show();

    const QImage image = picture(window, QStringLiteral("tabs"));
    QVERIFY(!image.isNull());

    const QRect edit = text->geometry();
    const auto lineInk = [&](int line) {
        return Pixels::span(image, Pixels::lineMiddle(text, &window, line), edit.left(), edit.right(), Pixels::isInk);
    };
    const auto afterTab = lineInk(0);
    const auto plain = lineInk(1);
    const auto afterTwoTabs = lineInk(2);
    QVERIFY2(afterTab.first >= 0 && plain.first >= 0 && afterTwoTabs.first >= 0, "the text is drawn");
    const double charWidth = (plain.second - plain.first) / 40.0;
    QVERIFY(charWidth >= 4);

    // Each tab is one cell: the text after it starts a cell in, and ends where 40 characters end.
    QVERIFY2(qAbs(afterTab.first - (plain.first + charWidth)) <= 1,
             qPrintable(QStringLiteral("after a tab the text starts at %1, one cell in is %2")
                            .arg(afterTab.first)
                            .arg(plain.first + charWidth)));
    QVERIFY2(qAbs(afterTwoTabs.first - (plain.first + 2 * charWidth)) <= 1,
             qPrintable(QStringLiteral("after two tabs the text starts at %1, two cells in is %2")
                            .arg(afterTwoTabs.first)
                            .arg(plain.first + 2 * charWidth)));
    QVERIFY(qAbs(afterTab.second - plain.second) <= 1);
    QVERIFY(qAbs(afterTwoTabs.second - plain.second) <= 1);

    // The tab's cell shows its arrow, and nothing in it is as dark as the text's ink.
    const QRect firstLine = text->cursorRect(QTextCursor(text->document()->firstBlock()));
    const QPoint lineTop = text->viewport()->mapTo(&window, firstLine.topLeft());
    const QRect tabCell(plain.first, lineTop.y(), int(std::floor(plain.first + charWidth)) - plain.first,
                        firstLine.height());
    const int arrow = darkest(image, tabCell);
    QVERIFY2(arrow < 230 && !Pixels::isInk(qRgb(arrow, arrow, arrow)),
             qPrintable(QStringLiteral("the darkest pixel of the tab's cell is %1").arg(arrow)));

    // The marker of End Column 1 at 40 stands on that boundary.
    const auto red = Pixels::span(image, edit.bottom() - 20, edit.left(), edit.right(), Pixels::isRed);
    QVERIFY(red.first >= 0);
    QVERIFY2(qAbs((red.first + red.second) / 2.0 - afterTab.second) <= 1.5,
             qPrintable(QStringLiteral("red marker at %1, the boundary after character 40 at %2")
                            .arg((red.first + red.second) / 2.0)
                            .arg(afterTab.second)));
}

QTEST_MAIN(TestMarkers)
#include "tst_markers_x11.moc"
