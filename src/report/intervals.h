#pragma once

#include "common/linenumbers.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <variant>

// One depth interval as the report states it; all four fields stay text.
struct IntervalRecord
{
    QString InitialDepth;
    QString EndDepth;
    QString FillVolume;
    QString CutVolume;

    bool operator==(const IntervalRecord &) const = default;
};

// The interval list. Empty until the first accepted Fill Grid; afterwards element 0 is an empty
// placeholder, elements 1..N the intervals and element N + 1 the closing record, whose
// InitialDepth is the last interval's EndDepth.
//
// The division makes no copy of the report's texts: its records' fields are views into the
// report text, which the list keeps for as long as any copy of it lives. A field copied out of
// the list is such a view too; whatever keeps one longer than the list keeps the text as well
// (text()), or takes a copy of its own (ownedText()).
class Intervals : public QList<IntervalRecord>
{
public:
    using QList<IntervalRecord>::QList;
    Intervals() = default;
    // A list of records that own their texts, as a test or a caller puts one together; not a
    // part of a list of views, which would lose the text they view.
    explicit Intervals(QList<IntervalRecord> records)
        : QList<IntervalRecord>(std::move(records))
    {
    }

    // The report text that the fields view; empty for records that own their texts.
    const QString &text() const { return m_text; }
    void keepText(const QString &text) { m_text = text; }

private:
    QString m_text;
};

// A copy of a field that owns its characters, for what outlives the list: a widget's cell.
inline QString ownedText(const QString &field)
{
    return QString(field.constData(), field.size());
}

// Line numbers are 16-bit, so one Fill Grid takes at most this many processed lines.
inline constexpr int MaxProcessedLines = 32765;

enum class FillGridRefusal {
    ColumnsOutOfOrder, // End Column 1 >= End Column 2
    TooManyLines,      // more than MaxProcessedLines processed lines
};

// The message that a refused Fill Grid shows.
QString refusalMessage(FillGridRefusal refusal);

// What a division gives: the interval list, and beside it the line of the report text that each
// element was taken from, counted from 1 as the text area counts its lines (blank lines, which
// make no interval, count too); 0 for the placeholder and the closing record.
// Beside them, found on the same pass over the lines, the lines that each column end cuts and
// those that hold a tab, as ColumnChecks finds them.
struct Division
{
    Intervals intervals;
    QList<int> sourceLines;
    std::array<LineNumbers, 2> cuts;
    LineNumbers tabs;
};

// Divides every line of the report text that is followed by CR LF at the two column ends into
// an interval, and returns the new interval list, or the reason it is refused.
std::variant<Division, FillGridRefusal> divideReport(const QString &reportText, int colEnd1, int colEnd2);

// The interval table's header row, and the cells of one of its data rows: initial depth, end
// depth, cut volume, fill volume.
QStringList intervalTableHeader();
QStringList intervalTableRow(const IntervalRecord &record);
// The interval table as CSV, as its "Save as CSV..." and --intervals write it: the header row, then
// one row per element from the first interval to the closing record.
QByteArray intervalsCsv(const Intervals &intervals);

Q_DECLARE_METATYPE(Intervals)
