#pragma once

#include "common/decimals.h"
#include "report/intervalnumbers.h"
#include "report/intervals.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

// What the intervals of a Fill Grid hold that Calculate would refuse, or that would give a wrong
// answer without a word: depths that are not numbers, run against the report's direction (the
// first interval of some thickness sets it: depths that grow, or elevations that fall), leave a
// gap to the row above or overlap it, and volumes that are missing, doubled or not numbers, or a
// fill field that holds a further volume column. Each interval is checked (the closing record
// only carries the last end depth and is left alone), from the numbers of the list as they were
// read once for everything that computes with them. Rows are the rows of the interval table,
// element k of the list being row k.
class IntervalChecks
{
public:
    enum Problem : quint16 {
        InitialNotNumber = 1 << 0,
        EndNotNumber = 1 << 1,
        EndNotBelowInitial = 1 << 2, // the End Depth is not beyond the Initial Depth in the report's direction
        Gap = 1 << 3,                // starts below the End Depth of the row above
        Overlap = 1 << 4,            // starts above it
        BothVolumes = 1 << 5,        // Calculate counts the cut volume alone
        NoVolume = 1 << 6,
        CutNotNumber = 1 << 7, // the volume Calculate reads
        FillNotNumber = 1 << 8,
        FillTwoNumbers = 1 << 9, // two numbers in the fill field: a further volume column
    };

    // How many warnings a summary names before it ends in ", …".
    static constexpr int ShownWarnings = 3;

    // The checks of no intervals: nothing to say.
    IntervalChecks();
    IntervalChecks(const Intervals &intervals, const IntervalNumbers &numbers);
    // The same, reading the numbers of the list here.
    IntervalChecks(const Intervals &intervals, const QLocale &locale);

    int intervalCount() const;
    int warningCount() const { return m_warnings; }
    // The problems of a row, as a combination of Problem; 0 for none.
    quint16 problems(int row) const { return row >= 0 && row < m_problems.size() ? m_problems[row] : 0; }

    // "row 4 has both volumes (fill not counted)": one problem of a row.
    QString problemText(int row, Problem problem) const;
    // The problems of one cell of the interval table (columns 0 to 3: Initial Depth, End Depth, Cut
    // Volume, Fill Volume), one to a line; empty for a cell without any.
    QString cellNote(int row, int column) const;
    // Every problem's text, row by row; the first `most` alone where most is not negative.
    QStringList warnings(qsizetype most = -1) const;

    // "22 intervals from 100.00 to 132.00".
    QString intervalsSummary() const;
    // "2 warnings: row 4 has both volumes (fill not counted), row 9 starts 0.50 below row 8",
    // naming the first few; empty when there is none.
    QString warningsSummary() const;

private:
    QString distance(int row) const;
    template<typename Each>
    void forEachProblem(int row, Each each) const;

    Intervals m_intervals; // a shared copy of the list checked
    QLocale m_locale;
    DecimalMark m_mark = DecimalMark::Locale;
    DecimalReader m_reader;
    bool m_elevations = false;
    QList<quint16> m_problems; // one per element of the list
    int m_warnings = 0;
};
