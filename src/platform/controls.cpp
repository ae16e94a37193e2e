#include "controls.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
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

QString TextArea::text() const
{
    // The document keeps its lines as blocks; a typed or pasted CR becomes a block break too.
    QString text = toPlainText();
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

void TextArea::setText(const QString &text)
{
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    setPlainText(plain);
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
