#pragma once

#include "volume/charttable.h"
#include "volume/volumetable.h"

#include <QWidget>

#include <memory>
#include <optional>

class ChartControl;
class QAction;
class DepthChart;
class Services;
class StatusLine;

// The chart window: depth drawn against the cumulative volume. Its status line names the volume
// table drawn and says when the volume window has built another since.
class Form_Graph : public QWidget
{
    Q_OBJECT

public:
    // `table`: the chart table whose chart it shows, as "Graph" built it; one without a volume
    // table (the volume window's before its first build, one empty row) has no report to save.
    Form_Graph(const ChartTable &table, Services &services, QWidget *parent = nullptr);

    // The chart as drawn, for its export.
    DepthChart *chart() const;

    // Hands the chart the chart table, which it then shows in place of what it showed.
    void showTable(const ChartTable &table);

    // The volume window has built `table`: where it was built from another interval list than
    // the table drawn, the status line says that the chart is older.
    void volumeTableBuilt(const VolumeTable &table);

    // The volume table shown, with what it was built from: for the rows that follow each other
    // and for the report that "Save as PDF..." writes. Null while that is not known, and that
    // entry is off.
    const std::shared_ptr<const VolumeTable> &shownTable() const { return m_table.table(); }

    // Highlights the point of a data row of the chart table (index from 0; -1: none).
    void highlightRow(int index);

signals:
    // The user clicked on the point of a data row (index from 0).
    void rowClicked(int index);

private:
    void Form_Load(const ChartTable &table);
    void ChartCalc_SaveAsPdf();
    // "Show cut and fill": the cut and fill totals as two more series while it is checked.
    void showCutAndFill();
    // The pointer's label: the depth under it and the volume down to it, "117.30: 133.4".
    QString pointerText(double depth);
    void showStatus();

    ChartControl *ChartCalc = nullptr; // also its objectName
    StatusLine *Status = nullptr;      // also its objectName
    QAction *m_savePdf = nullptr;
    QAction *m_cutAndFill = nullptr;

    Services &m_services;
    ChartTable m_table;
    // Whether the volume window has built a table of another interval list since m_table.
    bool m_olderThanVolumes = false;
};
