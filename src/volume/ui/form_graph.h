#pragma once

#include <QWidget>

class ChartControl;
class ChartTable;

// The chart window: depth drawn against the cumulative volume.
class Form_Graph : public QWidget
{
    Q_OBJECT

public:
    explicit Form_Graph(const ChartTable &chartTable, QWidget *parent = nullptr);

    ChartControl *ChartCalc = nullptr;

private:
    void Form_Load(const ChartTable &chartTable);
};
