#pragma once

#include "common/chartseries.h"
#include "common/exactint.h"
#include "volume/volumeledger.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

// A report among those compared: the name it goes by (its file name) and its ledger.
struct ComparedReport
{
    QString name;
    std::shared_ptr<const VolumeLedger> ledger;
};

// Reports compared depth by depth: for every depth of the table each report's volume down to it
// by its own ledger (exact at its own depths, linear within its intervals, flat in its gaps),
// and with two reports the difference of the first less the second. Every value is exact until it
// is shown to a tenth: the difference is the exact difference, rounded once.
class Comparison
{
public:
    // The most reports a chart compares at once.
    static constexpr int MaxReports = 6;

    // Which depths the table holds: every interval's initial and end depth of every report, in
    // the reports' direction; or only the rows of the first report's volume table, as the volume
    // window shows them.
    enum class Depths { Union, FirstTable };

    // The comparison of 2 to MaxReports reports, the first the report's own; or why there is none,
    // naming the report: one whose depths give no answers ("other.txt: row 4 starts above the
    // end of row 3"), or reports that do not run the same way (depths and falling elevations).
    static std::variant<Comparison, QString> build(const QList<ComparedReport> &reports, Depths depths = Depths::Union);

    int reportCount() const { return int(m_reports.size()); }
    const QString &name(int report) const { return m_reports[report].name; }
    const VolumeLedger &ledger(int report) const { return *m_reports[report].ledger; }
    bool hasDifference() const { return reportCount() == 2; }

    int rowCount() const { return int(m_depthUnits.size()); }
    // A row's depth, with the most places any report writes and the first report's point.
    QString depthText(int row) const;
    double depthNumber(int row) const;
    // A report's volume down to the row's depth, in tenths; none where the depth lies outside the
    // report's depths.
    std::optional<ExactInt> tenths(int report, int row) const;
    // The same to a tenth as the totals write it ("0.4"), empty where there is none.
    QString volumeText(int report, int row) const;
    std::optional<double> volumeNumber(int report, int row) const;
    // The first report's volume less the second's, exact and then to a tenth ("0.0", "-4.5"); none
    // where either has no volume, or with more than two reports.
    std::optional<ExactInt> differenceTenths(int row) const;
    QString differenceText(int row) const;

    // The header row: "Depth", "Volume", "Other", "Difference" for two reports; "Depth" and each
    // report's name for more.
    QStringList header() const;
    // A cell below the header: the depth, each report's volume, then the difference.
    QString cell(int row, int column) const;
    // The header and every row, as the tables show them.
    QList<QStringList> cells() const;
    // The table as CSV, as --volumes of a comparison writes it.
    QByteArray csv() const;

    // At the last depth both of two reports reach: "at 132.00: 314.7 against 298.2, difference
    // 16.5 (5.2 %)", the share that of the exact difference in the first's exact volume; why there
    // is none where no depth is in both.
    QString summary() const;
    // The pointer's label over the chart: the depth and each report's volume down to it, "117.30:
    // 133.4 / 128.9", "no volume" for a report whose depths do not reach; empty where none has one.
    QString pointerAnswer(double depth) const;
    // The chart of every report: each ledger's own series, named by its report, in the order of the
    // reports.
    ChartContent chart() const;

private:
    Comparison() = default;
    // Fills the table from the reports walked together, their depths turned to grow.
    template<typename Walks>
    void walk(Walks &walks, Depths depths, bool up);

    // Values at a run of rows: a report's depths, and those of both of two, are one stretch of
    // the table's.
    struct Run
    {
        int first = 0;
        ExactColumn values;

        std::optional<ExactInt> at(int row) const
        {
            return row >= first && row < first + values.size() ? std::optional(values.at(row - first)) : std::nullopt;
        }
    };

    QList<ComparedReport> m_reports;
    int m_depthPlaces = 0;
    QString m_depthPoint;
    ExactColumn m_depthUnits;  // at m_depthPlaces, as the reports write them
    std::vector<Run> m_tenths; // per report
    Run m_difference;
    std::optional<ExactInt> m_share; // of the difference at the last depth of both, in tenths of a per cent
};
