#include "platform/controls.h"

#include "platform/tints.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>
#include <utility>

HScrollBar::HScrollBar(QWidget *parent)
    : QScrollBar(Qt::Horizontal, parent)
{
    // The column end follows the thumb when it is released, not while it is dragged.
    setTracking(false);
}

bool HScrollBar::assignValue(int value)
{
    if (value < minimum() || value > maximum())
        return false;
    setValue(value);
    return true;
}

TextBox::TextBox(QWidget *parent)
    : QLineEdit(parent)
{
    // textChanged covers typing and assignment alike; the comparison keeps an assignment of the
    // text already there from running the Change event.
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text == m_lastText)
            return;
        m_lastText = text;
        emit Change();
    });
}

TextArea::TextArea(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setLineWrapMode(WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    fitTabsToCells();
}

void TextArea::fitTabsToCells()
{
    // Fill Grid counts a tab as one character, so it is drawn one character cell wide: a tab stop
    // after every cell takes it to the next cell's boundary.
    setTabStopDistance(characterWidth());
}

void TextArea::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitTabsToCells();
}

namespace {

// What the document keeps as a line break: the block separator, a line separator (a soft break,
// Shift+Enter), the frame markers, and a CR or LF that reached the document as a character.
bool isBreak(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == 0xfdd0
           || c == 0xfdd1;
}

// Characters that the document keeps otherwise than text() gives them.
bool isSpecial(char16_t c)
{
    return c < 0x20 ? (c == u'\n' || c == u'\r') : c >= 0xa0 && (c == QChar::Nbsp || isBreak(c));
}

} // namespace

QString TextArea::text() const
{
    if (m_textOf != document())
        keepText(textOfDocument());
    return m_text;
}

void TextArea::keepText(const QString &text) const
{
    m_text = text;
    m_textOf = document();
    connect(document(), &QTextDocument::contentsChanged, this, &TextArea::forgetText, Qt::UniqueConnection);
}

void TextArea::forgetText()
{
    m_text.clear();
    m_textOf = nullptr;
}

QString TextArea::textOfDocument() const
{
    // The document keeps its lines as blocks; every break, of whatever kind it was typed or
    // pasted, becomes CR LF, and a no-break space reads as a blank, as it does in plain text.
    const QString raw = document()->toRawText();
    qsizetype breaks = 0;
    for (const QChar c : raw)
        breaks += isBreak(c.unicode()) ? 1 : 0;
    QString text(raw.size() + breaks, Qt::Uninitialized);
    QChar *out = text.data();
    for (const QChar c : raw) {
        if (!isSpecial(c.unicode())) {
            *out++ = c;
        } else if (c == QChar::Nbsp) {
            *out++ = u' ';
        } else {
            *out++ = u'\r';
            *out++ = u'\n';
        }
    }
    return text;
}

void TextArea::setText(const QString &text)
{
    // CR LF, a lone CR and a lone LF each become the document's one kind of break, in one pass
    // over the text; the same pass tells whether the text is in the form text() gives back.
    QString plain(text.size(), Qt::Uninitialized);
    QChar *out = plain.data();
    bool inTextForm = true;
    const char16_t *const begin = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *const end = begin + text.size();
    for (const char16_t *p = begin; p != end; ++p) {
        if (!isSpecial(*p)) {
            *out++ = *p;
        } else if (*p == u'\r' && p + 1 != end && p[1] == u'\n') {
            *out++ = u'\n';
            ++p;
        } else {
            *out++ = *p == u'\r' ? u'\n' : *p;
            inTextForm = false;
        }
    }
    plain.truncate(out - plain.constData());
    setPlainText(plain);
    // A loaded report is already in the form text() gives, so it is kept as it came.
    if (inTextForm)
        keepText(text);
}

int TextArea::textOriginX() const
{
    const QPoint origin(int(columnX(0)), 0);
    return viewport()->mapTo(parentWidget() ? parentWidget() : const_cast<TextArea *>(this), origin).x();
}

double TextArea::characterWidth() const
{
    // The advance of a long run divided by its length is what a line really takes per character,
    // also where the font's nominal width is fractional.
    const QString run(80, QLatin1Char('0'));
    return QFontMetricsF(font()).horizontalAdvance(run) / run.size();
}

double TextArea::columnX(double columns) const
{
    // The text's real origin: the cursor rectangle at the start of a line.
    const QRect start = cursorRect(QTextCursor(document()));
    return start.x() + columns * characterWidth();
}

void TextArea::setBands(const QList<Band> &bands)
{
    if (bands == m_bands)
        return;
    m_bands = bands;
    viewport()->update();
}

QColor TextArea::bandColour(const Band &band) const
{
    return Tints::over(palette().color(QPalette::Base), band.tint);
}

void TextArea::setMarkSource(MarkSource source)
{
    m_marks = std::move(source);
    viewport()->update();
}

void TextArea::updateMarks()
{
    viewport()->update();
}

void TextArea::selectLine(int line)
{
    const QTextBlock block = document()->findBlockByNumber(line - 1);
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
}

void TextArea::addMenuAction(QAction *action)
{
    m_menuActions.append(action);
}

QMenu *TextArea::createContextMenu()
{
    QMenu *menu = createStandardContextMenu();
    bool first = true;
    for (QAction *action : std::as_const(m_menuActions)) {
        if (!action)
            continue;
        if (std::exchange(first, false))
            menu->addSeparator();
        menu->addAction(action);
    }
    return menu;
}

void TextArea::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

void TextArea::mouseReleaseEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && !textCursor().hasSelection())
        emit lineClicked(textCursor().blockNumber() + 1);
}

void TextArea::keyPressEvent(QKeyEvent *event)
{
    const int line = textCursor().blockNumber();
    const int revision = document()->revision();
    QPlainTextEdit::keyPressEvent(event);
    const QTextCursor cursor = textCursor();
    if (cursor.blockNumber() != line && !cursor.hasSelection() && document()->revision() == revision)
        emit lineClicked(cursor.blockNumber() + 1);
}

void TextArea::paintEvent(QPaintEvent *event)
{
    // The bands go under the text, which QPlainTextEdit draws over the base colour; the marks
    // over it.
    if (!m_bands.isEmpty())
        paintBands(event->rect());
    QPlainTextEdit::paintEvent(event);
    paintTabs(event->rect());
    if (m_marks)
        paintMarks(event->rect());
}

template<typename Each>
void TextArea::forEachBlockShown(const QRect &area, Each each) const
{
    const QPointF offset = contentOffset();
    QTextBlock block = firstVisibleBlock();
    double top = block.isValid() ? blockBoundingGeometry(block).translated(offset).top() : 0;
    for (; block.isValid() && top <= area.bottom(); block = block.next()) {
        const double blockTop = top;
        top += blockBoundingRect(block).height();
        if (top >= area.top())
            each(block, blockTop, offset.x());
    }
}

void TextArea::paintTabs(const QRect &area)
{
    // A faint arrow in the cell of each tab, so that the tab, drawn as wide as a blank, is seen.
    // Its strokes are filled as one outline: drawn one over another, a translucent colour darkens
    // where they meet, and the tip would look like the ink of a character.
    QColor colour = palette().color(QPalette::Text);
    colour.setAlpha(80);
    QPainter painter(viewport());
    painter.setClipRect(area);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrows;
    forEachBlockShown(area, [&](const QTextBlock &block, double blockTop, double left) {
        const QString text = block.text();
        const QTextLayout *layout = block.layout();
        for (qsizetype tab = text.indexOf(u'\t'); tab >= 0; tab = text.indexOf(u'\t', tab + 1)) {
            const QTextLine line = layout->lineForTextPosition(int(tab));
            if (!line.isValid())
                continue;
            const double x0 = line.cursorToX(int(tab)) + left;
            const double x1 = line.cursorToX(int(tab) + 1) + left;
            const double y = std::round(blockTop + line.y() + line.ascent() * 0.6) + 0.5;
            const double head = std::max(1.0, (x1 - x0) / 3);
            arrows.moveTo(x0 + 1, y);
            arrows.lineTo(x1 - 1, y);
            arrows.moveTo(x1 - 1 - head, y - head);
            arrows.lineTo(x1 - 1, y);
            arrows.lineTo(x1 - 1 - head, y + head);
        }
    });
    if (arrows.isEmpty())
        return;
    QPainterPathStroker stroker;
    stroker.setWidth(1);
    painter.fillPath(stroker.createStroke(arrows), colour);
}

void TextArea::paintBands(const QRect &area)
{
    if (document()->isEmpty())
        return;
    // From the top of the first line shown down to the bottom of the last line of the text, or
    // of the viewport. Only the blocks shown are measured, each after the one before.
    QTextBlock block = firstVisibleBlock();
    if (!block.isValid())
        return;
    const double top = blockBoundingGeometry(block).translated(contentOffset()).top();
    double bottom = top;
    for (; block.isValid() && bottom <= area.bottom(); block = block.next())
        bottom += blockBoundingRect(block).height();
    const int right = viewport()->width();
    QPainter painter(viewport());
    painter.setClipRect(area);
    for (const Band &band : std::as_const(m_bands)) {
        const int left = int(std::lround(columnX(band.from)));
        const int end = band.to < 0 ? right : int(std::lround(columnX(band.to)));
        if (end > left)
            painter.fillRect(QRectF(left, top, end - left, bottom - top), bandColour(band));
    }
}

namespace {

// One wave of a wavy line, as spelling checkers draw one; a line of them is the tile repeated,
// which costs a copy of pixels where drawing the curve anew would cost a stroke per wave.
constexpr int WaveLength = 4;
constexpr int WaveHeight = 3;

QPixmap waveTile(const QColor &colour, qreal ratio)
{
    QPixmap tile(QSize(WaveLength, WaveHeight) * ratio);
    tile.setDevicePixelRatio(ratio);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 1));
    const QPointF wave[] = {{0, WaveHeight - 0.5}, {WaveLength / 2.0, 0.5}, {double(WaveLength), WaveHeight - 0.5}};
    painter.drawPolyline(wave, 3);
    return tile;
}

} // namespace

void TextArea::paintMarks(const QRect &area)
{
    QPainter painter(viewport());
    painter.setClipRect(area);
    forEachBlockShown(area, [&](const QTextBlock &block, double blockTop, double left) {
        const QTextLayout *layout = block.layout();
        const QString text = block.text();
        QList<Mark> drawn;
        for (const Mark &mark : m_marks(block.blockNumber() + 1, text)) {
            // Two column ends in one run mark it once.
            if (std::any_of(drawn.cbegin(), drawn.cend(),
                            [&](const Mark &d) { return d.from == mark.from && d.to == mark.to; }))
                continue;
            drawn.append(mark);
            QPixmap &tile = m_waveTiles[mark.colour.rgba()];
            if (tile.isNull() || tile.devicePixelRatio() != devicePixelRatioF())
                tile = waveTile(mark.colour, devicePixelRatioF());
            // A mark that wraps onto the next line of the screen is drawn on each.
            for (int k = 0; k < layout->lineCount(); ++k) {
                const QTextLine line = layout->lineAt(k);
                const qsizetype from = std::max<qsizetype>(mark.from, line.textStart());
                const qsizetype to = std::min<qsizetype>(mark.to, line.textStart() + line.textLength());
                if (from >= to)
                    continue;
                const double x0 = line.cursorToX(int(from)) + left;
                const double x1 = line.cursorToX(int(to)) + left;
                const double y = blockTop + line.y() + line.ascent() + line.descent() / 2;
                painter.drawTiledPixmap(QRectF(x0, y, x1 - x0, WaveHeight), tile, QPointF(x0, 0));
            }
        }
    });
}

StatusLine::StatusLine(QWidget *parent)
    : QLabel(parent)
{
    // A report's file name is shown as it is written, never read as markup.
    setTextFormat(Qt::PlainText);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setIndent(4);
    connect(this, &QLabel::linkActivated, this, &StatusLine::linkChosen);
}

void StatusLine::setStatus(const QString &status)
{
    if (status == m_status)
        return;
    m_status = status;
    setAccessibleDescription(status);
    showStatus();
}

void StatusLine::setLink(const QString &link)
{
    if (link == m_link)
        return;
    m_link = link;
    // Only a line with a link is markup, and then every text in it is escaped.
    setTextFormat(link.isEmpty() ? Qt::PlainText : Qt::RichText);
    setTextInteractionFlags(link.isEmpty() ? Qt::NoTextInteraction
                                           : Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    showStatus();
}

void StatusLine::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    showStatus();
}

void StatusLine::showStatus()
{
    // The link stands whole at the end; the status gives way to it.
    const QString gap = m_link.isEmpty() || m_status.isEmpty() ? QString() : QStringLiteral(" ");
    const int room = contentsRect().width() - 2 * indent() - fontMetrics().horizontalAdvance(gap + m_link);
    const QString shown = fontMetrics().elidedText(m_status, Qt::ElideRight, qMax(room, 0));
    if (m_link.isEmpty())
        setText(shown);
    else
        setText(shown.toHtmlEscaped() + gap + QStringLiteral("<a href=\"link\">%1</a>").arg(m_link.toHtmlEscaped()));
    setToolTip(shown == m_status ? QString() : m_status);
}

namespace {

// An amber triangle with an exclamation mark, drawn at the screen's pixel density.
QPixmap warningPicture(int size, qreal ratio)
{
    QPixmap picture(QSize(size, size) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    QPainterPath triangle;
    triangle.moveTo(s / 2, 1);
    triangle.lineTo(s - 1, s - 1.5);
    triangle.lineTo(1, s - 1.5);
    triangle.closeSubpath();
    painter.setPen(QPen(QColor(120, 72, 0), 1));
    painter.setBrush(QColor(255, 184, 28));
    painter.drawPath(triangle);
    painter.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(s / 2, s * 0.36), QPointF(s / 2, s * 0.64));
    painter.drawPoint(QPointF(s / 2, s * 0.78));
    return picture;
}

} // namespace

WarningSign::WarningSign(QWidget *parent)
    : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setPixmap(warningPicture(16, devicePixelRatioF()));
    hide();
}

void WarningSign::setWarning(const QString &warning)
{
    if (warning == m_warning && isHidden() == warning.isEmpty())
        return;
    m_warning = warning;
    setToolTip(warning);
    setAccessibleDescription(warning);
    setVisible(!warning.isEmpty());
}

ColourBar::ColourBar(const QColor &colour, QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour);
    setPalette(palette);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}
