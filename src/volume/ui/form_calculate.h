#pragma once

#include "volume/depthtables.h"
#include "volume/volumefactors.h"
#include "volume/volumetable.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class BandTableWindow;
class ComparisonWindow;
class Form_Graph;
class FlexGrid;
class GraphWindow;
class QAction;
class QPushButton;
class ReportModel;
class Services;
class StatusLine;
class WindowList;

// The volume window: the volume accumulated down to every depth of the interval list, rebuilt
// each time the window becomes the active one of the program.
class Form_Calculate : public QWidget
{
    Q_OBJECT

public:
    // The table shows the model's volume table; "Graph" sets the model's chart table and shows
    // the chart window.
    Form_Calculate(ReportModel &model, GraphWindow &graph, Services &services, WindowList &windows,
                   QWidget *parent = nullptr);

    // Rebuilds the table; on failure shows the message, tells why, and closes the window.
    void Form_Activate();

    // Says in the status line what the table was built from, and whether the interval list has
    // been replaced since.
    void showStatus();
    // Whether the table was built from the interval list as it is now, so that its rows and the
    // interval table's stand for each other.
    bool showsCurrentIntervals() const;
    // Selects the row of the table that stands for a row of the interval table (from 1), the row
    // at its end depth (volume/rowlinks.h), and highlights its point on the chart, as that
    // interval row was chosen. Nothing else follows from it.
    void followRow(int intervalRow);

signals:
    // The user chose a row of the table, in the table or by its point on the chart: the row of
    // the interval table it stands for (from 1), the interval that ends at its depth.
    void rowChosen(int intervalRow);
    // A build was refused, after its message was dismissed and before the window closes.
    void refused(const VolumeRefusal &refusal);

private:
    void Form_Load();
    void InitGridCalc();
    void ComGraph_Click();
    void GridCalc_SaveAsPdf();
    void GridCalc_SaveCutAndFill();
    // "Volume at depth..." and "Depth of volume...": asks for the number, answers in the status
    // line.
    void GridCalc_Ask(bool atDepth);
    void GridCalc_RowChosen(int row);
    // "Sum from the bottom": the table, the chart of the next "Graph" and the answers then count
    // what lies below each depth.
    void GridCalc_SumFromBottom(bool fromBottom);
    // "Factors...": the cut and fill factors, in a dialog of their own.
    void GridCalc_Factors();
    // "Volumes by band...": asks for the step or the edges and shows the bands in their window.
    void GridCalc_Bands();
    // "Save stage-storage as CSV...": asks for the step and the file.
    void GridCalc_SaveStageStorage();
    // The table shown from the table built: summed from the bottom while asked; with its factored
    // totals where factors are given. Refills the grid.
    void showTable();
    // The factored totals of the table shown, where the factors are not 1 and they are not yet.
    void buildFactored();
    // They, where there are any.
    const FactoredTotals *factored() const;
    // Puts an answer, or why there is none, first in the status line.
    void sayAnswer(const QString &answer);
    void ChartCalc_RowClicked(int index);
    // The chart window's signals, once for each chart window.
    void followChart(Form_Graph *chart);
    // The reports compared on the chart changed: the comparison shown anew, its window brought up.
    void ChartCalc_ComparisonChanged();
    void ChartCalc_Destroyed();
    // The volume table shown beside the reports compared on the chart, in the comparison window;
    // `bringUp` shows that window also where the user has closed it. Without a comparison the
    // window goes.
    void showComparison(bool bringUp);
    void hideComparison();
    void highlightOnChart(int row);
    // Whether the chart window is open and shows the chart of this table.
    bool chartShowsTable() const;
    // The file name that a save of m_built proposes: after its report, in the report's folder.
    QString proposedName(const QString &suffix, const QString &fallback) const;

    // The controls, each also named so by its objectName.
    FlexGrid *GridCalc = nullptr;
    QPushButton *ComGraph = nullptr;
    StatusLine *Status = nullptr;
    QAction *m_showCompared = nullptr;

    ReportModel &m_model;
    // The table built, with what it was built from as it was then; none before a build. The table
    // shown is the same, or summed from the bottom.
    std::shared_ptr<const VolumeTable> m_built;
    std::shared_ptr<const VolumeTable> m_shown;
    QString m_answer;
    // What the user asked for beyond the plain volume table: the texts as typed, for the dialogs.
    bool m_fromBottom = false;
    VolumeFactors m_factors;
    QString m_factorTexts[2] = {QStringLiteral("1"), QStringLiteral("1")};
    std::optional<std::variant<FactoredTotals, QString>> m_factored; // of m_shown
    std::optional<BandLayout> m_bands;                               // for the PDF report too
    QString m_bandsTyped;
    QString m_stageStepTyped;
    QPointer<BandTableWindow> m_bandWindow;
    QPointer<ComparisonWindow> m_comparisonWindow;
    GraphWindow &m_graph;
    Services &m_services;
};
