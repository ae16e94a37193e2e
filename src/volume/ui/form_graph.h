#pragma once

#include <QWidget>

class ChartControl;
class ChartTable;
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

    // Highlights the point of a data row of the chart table (index from 0; -1: none).
    void highlightRow(int index);

signals:
    // The user clicked on the point of a data row (index from 0).
    void rowClicked(int index);

private:
    void Form_Load(const ChartTable &chartTable);

    ChartControl *ChartCalc = nullptr; // also its objectName
};
