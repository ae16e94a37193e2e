#pragma once

#include "volume/charttable.h"
#include "volume/comparison.h"
#include "volume/otherreport.h"
#include "volume/volumetable.h"

#include <QWidget>

#include <memory>
#include <optional>

class ChartControl;
class QAction;
class DepthChart;
class ReportModel;
class Services;
class StatusLine;

// The chart window: depth drawn against the cumulative volume. Its status line names the volume
// table drawn and says when the volume window has built another since. Other reports may be drawn
// beside it, each by its own volume table, for as long as the window is open.
class Form_Graph : public QWidget
{
    Q_OBJECT

public:
    // `table`: the chart table whose chart it shows, as "Graph" built it; one without a volume
    // table (the volume window's before its first build, one empty row) has no report to save and
    // none to compare.
    Form_Graph(const ChartTable &table, Services &services, QWidget *parent = nullptr);

    // The model whose decimal mark the reports compared are read with; without one, each is read
    // as it shows its numbers.
    void setModel(const ReportModel *model) { m_model = model; }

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

    // Highlights the point of a data row of the chart table (index from 0; -1: none). While
    // reports are compared, whose rows are not the table's, no point is highlighted.
    void highlightRow(int index);

    // Draws the report at `path` beside those drawn, divided at the ends its lines suggest:
    // `add` keeps the other reports compared, else it replaces them. A report that cannot be
    // compared is refused in the status line, and the chart stays as it was. False then.
    bool compareWith(const QString &path, bool add);
    // The reports drawn beside the table's, in the order added; empty while it is drawn alone.
    const QList<OtherReport> &otherReports() const { return m_others; }

signals:
    // The user clicked on the point of a data row (index from 0); not while reports are compared.
    void rowClicked(int index);
    // The reports compared changed: one was added, divided anew, or they all went.
    void comparisonChanged();

private:
    void Form_Load(const ChartTable &table);
    void ChartCalc_SaveAsPdf();
    // What the chart draws: the reports compared, or the table's report with, while "Show cut and
    // fill" is checked, the cut and fill totals as two more series. The menu and the status too.
    void showContent();
    // The pointer's label: the depth under it and the volume down to it, "117.30: 133.4".
    QString pointerText(double depth);
    void showStatus();
    // "Compare with another report..." (`add` false) and "Add report to chart...".
    void ChartCalc_Compare(bool add);
    void ChartCalc_StopComparing();
    // The status line's offer: the report added last, divided at the other ends.
    void Status_LinkChosen();
    // Compares the table shown with `others`; where it cannot, keeps why for the status line and
    // changes nothing else. False then.
    bool compare(const QList<OtherReport> &others);
    // After the reports compared changed: drawn, and said.
    void comparisonShown();
    void stopComparing();
    // The ends that the report shown was divided at, by the main window's last Fill Grid.
    ColumnEndPair mainEnds() const;
    DecimalMark decimalMark() const;

    ChartControl *ChartCalc = nullptr; // also its objectName
    StatusLine *Status = nullptr;      // also its objectName
    QAction *m_savePdf = nullptr;
    QAction *m_cutAndFill = nullptr;
    QAction *m_compare = nullptr;
    QAction *m_addReport = nullptr;
    QAction *m_stopComparing = nullptr;

    Services &m_services;
    const ReportModel *m_model = nullptr;
    ChartTable m_table;
    QList<OtherReport> m_others;
    std::optional<Comparison> m_comparison; // of m_table's report and m_others, while there are any
    QString m_said;                         // why the last report asked for was not compared
    int m_highlighted = -1;                 // the data row chosen in the volume table
    QString m_lastChosen;                   // where the file dialog starts the next time
    // Whether the volume window has built a table of another interval list since m_table.
    bool m_olderThanVolumes = false;
};
