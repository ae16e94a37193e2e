#pragma once

#include "report/intervalsource.h"
#include "volume/charttable.h"

#include <QWidget>

#include <optional>

class ChartControl;
class QAction;
class QChart;
class Services;

// The chart window: depth drawn against the cumulative volume.
class Form_Graph : public QWidget
{
    Q_OBJECT

public:
    Form_Graph(const ChartTable &chartTable, Services &services, QWidget *parent = nullptr);

    // The chart as drawn, for its export.
    QChart *chart() const;

    // Hands the chart table to the chart, which then shows it in place of what it showed.
    void showTable(const ChartTable &chartTable);

    // What the table shown was built from, for the rows that follow each other and for the
    // report that "Save as PDF..." writes; without it that entry is off.
    const std::optional<IntervalSource> &madeFrom() const { return m_madeFrom; }
    void setMadeFrom(std::optional<IntervalSource> source);

    // Highlights the point of a data row of the chart table (index from 0; -1: none).
    void highlightRow(int index);

signals:
    // The user clicked on the point of a data row (index from 0).
    void rowClicked(int index);

private:
    void Form_Load(const ChartTable &chartTable);
    void ChartCalc_SaveAsPdf();

    ChartControl *ChartCalc = nullptr; // also its objectName
    QAction *m_savePdf = nullptr;

    Services &m_services;
    ChartTable m_table; // the table last handed to the chart
    std::optional<IntervalSource> m_madeFrom;
};
