#pragma once

// For tests of the app layer, which link the whole program.
#include "app/form_tarvel.h"
#include "app/program.h"
#include "columns/columnsettings.h"
#include "columns/ui/columnends.h"
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "support/activation.h"
#include "support/controls.h"
#include "support/scriptedservices.h"
#include "support/testfiles.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The main window's controls by the system's names; i is the array index, 1 or 2.
struct MainWindowControls
{
    ColumnEnds &columns() const { return mainWindow->columns(); }
    QPushButton *ComOpen() const { return findControl<QPushButton>(*mainWindow, "ComOpen"); }
    QPushButton *ComSaveSettings() const { return findControl<QPushButton>(*mainWindow, "ComSaveSettings"); }
    QPushButton *ComFillGrid() const { return findControl<QPushButton>(*mainWindow, "ComFillGrid"); }
    QPushButton *Com_Calculate() const { return findControl<QPushButton>(*mainWindow, "Com_Calculate"); }
    TextArea *TextRuler() const { return findControl<TextArea>(*mainWindow, "TextRuler"); }
    TextArea *TextEdit() const { return findControl<TextArea>(*mainWindow, "TextEdit"); }
    FlexGrid *GridTarvel() const { return findControl<FlexGrid>(*mainWindow, "GridTarvel"); }
    QLabel *Label(int i) const { return findControl<QLabel>(*mainWindow, QStringLiteral("Label%1").arg(i)); }
    TextBox *TextCol(int i) const { return findControl<TextBox>(*mainWindow, QStringLiteral("TextCol(%1)").arg(i)); }
    HScrollBar *HScrollCol(int i) const
    {
        return findControl<HScrollBar>(*mainWindow, QStringLiteral("HScrollCol(%1)").arg(i));
    }
    ColourBar *FrameCol(int i) const
    {
        return findControl<ColourBar>(*mainWindow, QStringLiteral("FrameCol(%1)").arg(i));
    }
    // The sign beside column end i, and the status line under the window's controls.
    WarningSign *SignCol(int i) const
    {
        return findControl<WarningSign>(*mainWindow, QStringLiteral("SignCol(%1)").arg(i));
    }
    StatusLine *Status() const { return findControl<StatusLine>(*mainWindow, "Status"); }

    Form_Tarvel *mainWindow = nullptr;
};

// The program as main() starts it, on scripted services and a program folder of its own whose
// "settings.ini" holds `settings` (a null array: no settings file). The main window is created,
// not shown. At the end every other window still open is destroyed, the newest first, and then
// the main window: nothing is closed, so no question is asked and no file is written after the
// test has looked.
struct StartedProgram : MainWindowControls
{
    explicit StartedProgram(const QByteArray &settings = ColumnSettings::format(40, 60))
    {
        services.folder = dir.path();
        if (!settings.isNull())
            TestFiles::write(dir.filePath("settings.ini"), settings);
        program = std::make_unique<Program>(services);
        window = std::make_unique<Form_Tarvel>(*program);
        mainWindow = window.get();
    }

    ~StartedProgram()
    {
        for (int i = program->windows.count() - 1; i >= 1; --i)
            delete program->windows.at(i);
        window.reset();
    }

    StartedProgram(const StartedProgram &) = delete;
    StartedProgram &operator=(const StartedProgram &) = delete;

    // Shows the main window and makes it the active one; false when it does not become active.
    bool shown()
    {
        window->show();
        return activate(window.get());
    }

    // "Calculate" pressed in the main window; the volume window once it is active.
    Form_Calculate *calculate()
    {
        if (!activate(window.get()))
            return nullptr;
        Com_Calculate()->click();
        Form_Calculate *shown = window->calculateWindow();
        return shown && QTest::qWaitForWindowActive(shown) ? shown : nullptr;
    }

    QTemporaryDir dir;
    ScriptedServices services;
    std::unique_ptr<Program> program;
    std::unique_ptr<Form_Tarvel> window;
};
