#pragma once

#include <QColor>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>

#include <functional>

class QAction;
class QMenu;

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
// typed or pasted into it. A tab takes one character cell, with a faint arrow in it. It can show
// bands behind its columns of characters and marks under parts of its lines, and tells which line
// a click went to. Its context menu holds the editing entries and then its owner's.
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
    // Where the boundary after `columns` characters of a line stands, in the viewport's pixels:
    // the same origin and character width as textOriginX() and characterWidth().
    double columnX(double columns) const;

    // A band behind the characters from..to - 1 of every line (counted from 0; to < 0: on to the
    // right edge), in a translucent tint laid over the base colour.
    struct Band
    {
        int from = 0;
        int to = -1;
        QColor tint;
        bool operator==(const Band &) const = default;
    };
    void setBands(const QList<Band> &bands);
    QList<Band> bands() const { return m_bands; }
    // The opaque colour a band's tint gives over this text area's base.
    QColor bandColour(const Band &band) const;

    // A wavy line under the characters from..to - 1 of a line.
    struct Mark
    {
        qsizetype from = 0;
        qsizetype to = 0;
        QColor colour;
    };
    // The marks of a line (counted from 1) and its text, asked for only for the lines shown.
    using MarkSource = std::function<QList<Mark>(int line, QStringView text)>;
    void setMarkSource(MarkSource source);
    // Shows the marks anew after what they depend on has changed.
    void updateMarks();

    // Selects a line (counted from 1) without its line break and scrolls it into view. Nothing
    // else follows from it: lineClicked is not sent.
    void selectLine(int line);

    // Adds an entry of the owner's to the context menu, after the editing ones, in the order
    // added. The owner keeps the action; a deleted one leaves the menu.
    void addMenuAction(QAction *action);
    // The context menu: the editing entries, then the owner's. The caller owns it.
    QMenu *createContextMenu();

signals:
    // The user clicked on a line (counted from 1), selecting nothing, or moved the cursor to
    // another line with the keyboard without changing the text.
    void lineClicked(int line);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QString textOfDocument() const;
    void keepText(const QString &text) const;
    void forgetText();
    void fitTabsToCells();
    // Runs each(block, its top, the text's left edge) for the blocks that `area` shows.
    template<typename Each>
    void forEachBlockShown(const QRect &area, Each each) const;
    void paintBands(const QRect &area);
    void paintTabs(const QRect &area);
    void paintMarks(const QRect &area);

    // The text as text() gives it, kept until the document changes: Fill Grid reads a whole
    // report back, and a loaded report is already in that form.
    mutable QString m_text;
    mutable const QTextDocument *m_textOf = nullptr; // the document m_text was taken from
    QList<Band> m_bands;
    MarkSource m_marks;
    QHash<QRgb, QPixmap> m_waveTiles; // the wave of a mark, by its colour
    QList<QPointer<QAction>> m_menuActions;
};

// A line of text under a window's controls that says what the last operation found. It shows
// as much as fits and the whole in its tooltip; screen readers read the whole as its description.
class StatusLine : public QLabel
{
    Q_OBJECT

public:
    // Under a window's client area: the line's height, and the margin below it, in twips.
    static constexpr int HeightTwips = 300;
    static constexpr int MarginTwips = 60;

    explicit StatusLine(QWidget *parent = nullptr);

    QString status() const { return m_status; }
    void setStatus(const QString &status);
    // An offer after the status, shown as a link that the mouse and the keyboard follow; empty
    // for none.
    QString link() const { return m_link; }
    void setLink(const QString &link);

signals:
    // The user followed the link.
    void linkChosen();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showStatus();

    QString m_status;
    QString m_link;
};

// A small warning sign that is there only while it has something to say: its warning is its
// tooltip and its accessible description, both empty while it is hidden.
class WarningSign : public QLabel
{
    Q_OBJECT

public:
    explicit WarningSign(QWidget *parent = nullptr);

    QString warning() const { return m_warning; }
    void setWarning(const QString &warning);

private:
    QString m_warning;
};

// A borderless bar filled with one colour, used as a column marker.
class ColourBar : public QWidget
{
    Q_OBJECT

public:
    explicit ColourBar(const QColor &colour, QWidget *parent = nullptr);
};
