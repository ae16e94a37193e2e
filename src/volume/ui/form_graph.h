#pragma once

#include "volume/volumetable.h"

#include <QWidget>

#include <memory>

class ChartControl;
class QAction;
class QChart;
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
    QChart *chart() const;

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

    ChartControl *ChartCalc = nullptr; // also its objectName
    QAction *m_savePdf = nullptr;

    Services &m_services;
    std::shared_ptr<const VolumeTable> m_table;
};
