#include "platform/controls.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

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
    QTextCursor start(document());
    const QRect rect = cursorRect(start);
    return viewport()->mapTo(parentWidget() ? parentWidget() : const_cast<TextArea *>(this), rect.topLeft()).x();
}

double TextArea::characterWidth() const
{
    // The advance of a long run divided by its length is what a line really takes per character,
    // also where the font's nominal width is fractional.
    const QString run(80, QLatin1Char('0'));
    return QFontMetricsF(font()).horizontalAdvance(run) / run.size();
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
