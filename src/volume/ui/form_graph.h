#pragma once

#include "volume/depthprofile.h"
#include "volume/volumetable.h"

#include <QWidget>

#include <memory>
#include <optional>

class ChartControl;
class QAction;
class DepthChart;
class Services;

// The chart window: depth drawn against the cumulative volume.
class Form_Graph : public QWidget
{
    Q_OBJECT

public:
    // `table`: the volume table whose chart it shows; null for the volume window's table before
    // its first build (one empty row), which has no report to save.
    Form_Graph(std::shared_ptr<const VolumeTable> table, Services &services, QWidget *parent = nullptr);

    // The chart as drawn, for its export.
    DepthChart *chart() const;

    // Hands the chart the table of `table`, which it then shows in place of what it showed.
    void showTable(std::shared_ptr<const VolumeTable> table);

    // The volume table shown, with what it was built from: for the rows that follow each other
    // and for the report that "Save as PDF..." writes. Null while that is not known, and that
    // entry is off.
    const std::shared_ptr<const VolumeTable> &shownTable() const { return m_table; }

    // Highlights the point of a data row of the chart table (index from 0; -1: none).
    void highlightRow(int index);

signals:
    // The user clicked on the point of a data row (index from 0).
    void rowClicked(int index);

private:
    void Form_Load(std::shared_ptr<const VolumeTable> table);
    void ChartCalc_SaveAsPdf();
    // "Show cut and fill": the cut and fill totals as two more series while it is checked.
    void showCutAndFill();
    // The pointer's label: the depth under it and the volume down to it, "117.30: 133.4".
    QString pointerText(double depth);

    ChartControl *ChartCalc = nullptr; // also its objectName
    QAction *m_savePdf = nullptr;
    QAction *m_cutAndFill = nullptr;

    Services &m_services;
    std::shared_ptr<const VolumeTable> m_table;
    // The answers between the depths of m_table, prepared when the pointer first asks.
    std::optional<DepthProfile::Built> m_profile;
};
