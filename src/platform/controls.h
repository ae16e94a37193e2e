#pragma once

#include <QColor>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QWidget>

// A horizontal scroll bar whose Change event (valueChanged) follows the thumb only when it is
// released, and whose value assignment refuses a value outside its range instead of clamping.
class HScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    explicit HScrollBar(QWidget *parent = nullptr);

    // False, and nothing changes, when value lies outside minimum()..maximum().
    [[nodiscard]] bool assignValue(int value);
};

// A single-line text box whose Change signal runs synchronously after every real change of its
// text, by the user or by code; assigning the text it already holds runs nothing.
class TextBox : public QLineEdit
{
    Q_OBJECT

public:
    explicit TextBox(QWidget *parent = nullptr);

signals:
    void Change();

private:
    QString m_lastText;
};

// A multi-line text area whose text is its lines joined by CR LF, whatever line breaks were
// typed or pasted into it.
class TextArea : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TextArea(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);

    // Where the first character of a line starts, in the parent's pixels, and the advance of
    // one character of the font as laid out (for fixed-pitch fonts).
    int textOriginX() const;
    double characterWidth() const;

private:
    QString textOfDocument() const;
    void keepText(const QString &text) const;
    void forgetText();

    // The text as text() gives it, kept until the document changes: Fill Grid reads a whole
    // report back, and a loaded report is already in that form.
    mutable QString m_text;
    mutable const QTextDocument *m_textOf = nullptr; // the document m_text was taken from
};

// A borderless bar filled with one colour, used as a column marker.
class ColourBar : public QWidget
{
    Q_OBJECT

public:
    explicit ColourBar(const QColor &colour, QWidget *parent = nullptr);
};
