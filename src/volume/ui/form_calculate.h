#pragma once

#include "volume/volumetable.h"

#include <QWidget>

#include <memory>
#include <optional>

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
    void ChartCalc_RowClicked(int index);
    void highlightOnChart(int row);
    // Whether the chart window is open and shows the chart of this table.
    bool chartShowsTable() const;
    // The file name that a save of m_built proposes: after its report, in the report's folder.
    QString proposedName(const QString &suffix, const QString &fallback) const;

    // The controls, each also named so by its objectName.
    FlexGrid *GridCalc = nullptr;
    QPushButton *ComGraph = nullptr;
    StatusLine *Status = nullptr;

    ReportModel &m_model;
    // The table shown, with what it was built from as it was then; none before a build.
    std::shared_ptr<const VolumeTable> m_built;
    QString m_answer;
    GraphWindow &m_graph;
    Services &m_services;
};
