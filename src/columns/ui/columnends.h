#pragma once

#include <QObject>

#include <array>

class ColourBar;
class HScrollBar;
class Services;
class TextArea;
class TextBox;
class QWidget;

// The controls of one column end: its scroll bar, its text box and its marker over the text.
struct ColumnControls
{
    HScrollBar *HScrollCol = nullptr;
    TextBox *TextCol = nullptr;
    ColourBar *FrameCol = nullptr;
};

// The two column ends of the main window. Keeps ColEnd, the scroll bars, the text boxes and the
// markers in step through their Change events, and loads and saves them in "settings.ini".
class ColumnEnds : public QObject
{
    Q_OBJECT

public:
    ColumnEnds(Services &services, QWidget *window, TextArea *textEdit, ColumnControls column1, ColumnControls column2);

    // i is 1 or 2.
    qint16 ColEnd(int i) const { return m_colEnd[slot(i)]; }
    bool SettingsChanged() const { return m_settingsChanged; }
    // The marker's Left in twips (columns/columnlayout.h).
    float FrameLeft(int i) const { return m_frameLeft[slot(i)]; }

    void LoadColumnSettings();
    void SaveColumnSettings();

    // Puts each marker at the pixel of its Left over the text as it is laid out now.
    void placeMarkers();

    // The text box of column end i, whose text may be one that was refused.
    QString boxText(int i) const;
    ColourBar *marker(int i) const { return m_controls[slot(i)].FrameCol; }

    // Moves column end i to `end` (within 0..80) as the user's move of its scroll bar does, so
    // that everything follows through the Change events. Where the scroll bar already stands at
    // `end` while the end in effect differs (a box that settings.ini left empty), it goes through
    // the box, as typing the number would.
    void moveEnd(int i, int end);

signals:
    // A column end, or the text of its box, has changed. Within the nested Change events it is
    // sent more than once; the last time, everything is in step.
    void changed();
    // SaveColumnSettings has written these column ends to "settings.ini".
    void saved(int colEnd1, int colEnd2);

private:
    static int slot(int i) { return i == 2 ? 1 : 0; }
    void HScrollCol_Change(int i);
    void TextCol_Change(int i);
    void setFrameLeft(int i, float left);

    Services &m_services;
    QWidget *m_window;
    TextArea *m_textEdit;
    std::array<ColumnControls, 2> m_controls;
    std::array<qint16, 2> m_colEnd{0, 0};
    std::array<float, 2> m_frameLeft{};
    bool m_settingsChanged = false;
};
