/*
 * Builds a bare window with a text area and two sets of scroll bar, text box and coloured bar,
 * then hands them all to one ColumnEnds, so a test can work the column ends directly.
 */
#pragma once

#include "columns/columnlayout.h"
#include "columns/ui/columnends.h"
#include "platform/controls.h"
#include "support/scriptedservices.h"

#include <QWidget>

#include <array>

// The column-end controls as the main window has them, without the rest of the window.
struct Columns
{
    explicit Columns(const QString &folder)
    {
        services.folder = folder;
        edit = new TextArea(&window);
        edit->setGeometry(8, 64, 685, 225);
        for (int i = 0; i < 2; ++i) {
            bars[i] = new HScrollBar(&window);
            bars[i]->setRange(ColumnLayout::MinEnd, ColumnLayout::MaxEnd);
            bars[i]->setValue(ColumnLayout::ScrollBarStart);
            boxes[i] = new TextBox(&window);
            frames[i] = new ColourBar(Qt::red, &window);
            frames[i]->setGeometry(0, 60, 2, 229);
        }
        ends = new ColumnEnds(services, &window, edit, {bars[0], boxes[0], frames[0]}, {bars[1], boxes[1], frames[1]});
    }

    // Columns count from 1 here, the arrays from 0: bar(1) is bars[0], and only 1 and 2 are valid.
    HScrollBar *bar(int i) const { return bars[i - 1]; }
    TextBox *box(int i) const { return boxes[i - 1]; }

    // Declared before window, so it is destroyed after the window and its child controls.
    ScriptedServices services;
    QWidget window;
    TextArea *edit = nullptr;
    std::array<HScrollBar *, 2> bars{};
    std::array<TextBox *, 2> boxes{};
    std::array<ColourBar *, 2> frames{};
    ColumnEnds *ends = nullptr;
};
