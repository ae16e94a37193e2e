#pragma once

#include "columns/columnsuggestion.h"
#include "platform/commondialog.h"
#include "platform/controls.h"
#include "report/reportreader.h"
#include "volume/volumetable.h"

#include <QPointer>
#include <QWidget>

#include <array>

class ColumnEnds;
class FlexGrid;
class Form_Calculate;
class QLabel;
class QPushButton;
struct Program;

// The main window: the report text under its column ruler, the two column ends with their
// markers, the interval table, and the buttons that start every operation.
class Form_Tarvel : public QWidget
{
    Q_OBJECT

public:
    explicit Form_Tarvel(Program &program, QWidget *parent = nullptr);
    ~Form_Tarvel() override;

    // The column ends with their controls and markers.
    ColumnEnds &columns() { return *m_columns; }

    // The volume window while it is open.
    Form_Calculate *calculateWindow() const;

    // Loads a report file as if it had been chosen in the File Open dialog: a dropped file, or
    // the one named on the command line. False when it cannot be read (the message is shown).
    bool openReport(const QString &path);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    void Form_Load();
    void ResetIntervalTable();
    void alignRuler();

    void createShortcuts();

    void ComOpen_Click();
    void TextEdit_SaveTextAs();
    // A choice of the text area's menu: the decimal mark the next Fill Grid reads the numbers with.
    void TextEdit_DecimalMark(DecimalMark mark);
    void ColumnEnds_Saved(int colEnd1, int colEnd2);
    void ComFillGrid_Click();
    void ComSuggestEnds_Click();
    void Com_Calculate_Click();
    void loaded(const QString &path, const ReportRead &read);

    // What the column ends and the text say: the bands behind the text and the cut marks in it
    // follow a column end at once; the signs and the status line are checked at most once a turn
    // of the event loop, after the nested Change events and the edits of that turn.
    void ColumnEnds_Change();
    void scheduleChecks();
    void runChecks();
    QList<TextArea::Mark> cutMarks(int line, QStringView text) const;

    // The links between the text, the interval table and the volume window.
    bool textIsDivided() const;
    void GridTarvel_RowChosen(int row);
    void TextEdit_LineClicked(int line);
    void volumeRowChosen(int row);
    void calculateRefused(const VolumeRefusal &refusal);

    // The controls, each also named so by its objectName; the arrays' index 0 is the system's 1.
    QPushButton *ComOpen = nullptr;
    QPushButton *ComSaveSettings = nullptr;
    TextArea *TextRuler = nullptr;
    TextArea *TextEdit = nullptr;
    std::array<ColourBar *, 2> FrameCol{};
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    std::array<TextBox *, 2> TextCol{};
    std::array<HScrollBar *, 2> HScrollCol{};
    QPushButton *ComSuggestEnds = nullptr;
    QPushButton *ComFillGrid = nullptr;
    FlexGrid *GridTarvel = nullptr;
    QPushButton *Com_Calculate = nullptr;
    CommonDialog commonDialog;
    std::array<WarningSign *, 2> SignCol{}; // named "End Column 1 check" and "End Column 2 check"
    StatusLine *Status = nullptr;

    Program &m_program;
    ColumnEnds *m_columns = nullptr;
    QPointer<Form_Calculate> m_calculate;
    QString m_reportPath;              // the full path of the report loaded last; empty after a failed load
    PrintedTotalLines m_printedTotals; // its own totals, as loading noted them
    QString m_said;                    // what the last operation (a load, Fill Grid, a save) said
    bool m_checkPending = false;
    // The ends suggested for the report as it was loaded, which the signs offer while the ends in
    // effect cut its lines; dropped at the first edit of the text.
    std::optional<ColumnSuggestion::Result> m_loadSuggestion;
};
