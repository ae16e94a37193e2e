#pragma once

#include "common/linenumbers.h"

#include <QString>
#include <QStringView>

// A pair of column ends read off the report text itself: End Column 1 in the gap after the depth
// field ("from > to"), End Column 2 in the gap between the first and the second volume column.
// Every line that Fill Grid divides is read, so a column that only some lines fill, or that widens
// late in the report, still counts whole.
namespace ColumnSuggestion {

struct Result
{
    enum class Kind {
        Suggested, // end1 and end2 divide every line
        NoLines,   // the text holds no line that Fill Grid divides
        NoGap,     // some lines run across every place the gap could be: `inTheWay`
        PastEnd,   // a column goes on past character 80, beyond any end: `inTheWay`
    };
    Kind kind = Kind::NoLines;
    int end1 = 0;
    int end2 = 0;
    // The lines read: those Fill Grid makes an interval of.
    qsizetype lines = 0;
    LineNumbers inTheWay;
    // When suggested: the volume columns that the ends put into the cut field (column 2) and into
    // the fill field (column 3). One column alone counts as cut or as fill for every line, which
    // flips the sign of the net; beyond a fill column, a third one falls into the fill field too.
    int cutColumns = 0;
    int fillColumns = 0;
    // With one volume column, counted as cut: whether End Column 2 just after End Column 1 would
    // count it as fill instead, every line's cut field left empty (a tab there stays in it).
    bool fillByMovingEnd2 = false;

    bool found() const { return kind == Kind::Suggested; }
};

// One pass over the lines, then a pass over the columns; the lines are read a second time only
// to name those in the way of a refusal.
//
// The words of a line are its runs of characters other than the space and the tab: a tab pads
// columns as blanks do in reports typed by hand, and Calculate and the checks read a number with
// a tab beside it. The depth field of a line runs from its start to the word after its first
// ">" (to the end of the word holding ">" when text follows it there). Its volume words are all
// the words after it, a number grouped by single blanks ("1 112,14") being one word, and the
// union of those over all lines gives the volume columns. With only one volume column, it is
// taken as the cut volume, and the result says so. Within a gap the end stands at its middle
// (rounded down), so that a wider number on either side still fits; after the last column, where
// the gap has no far side, it stands just after the column.
Result suggest(QStringView reportText);

// What the main window's status line says: "Column ends suggested: 20 and 35, from 22 lines", then
// the volumeColumnsText after "; " where it says something; or "No pair of column ends divides
// every line: lines 4 and 9 run across the gap".
QString statusText(const Result &result);

// What a suggestion's volume columns mean for the totals: "one volume column, counted as cut
// volume: move End Column 2 before it for fill", "one volume column, counted as fill volume", "a
// third volume column falls into the fill field"; empty for a cut and a fill column, for none,
// and where nothing was suggested.
QString volumeColumnsText(const Result &result);

// The sign's addition after a load when the ends in effect cut lines: "Ctrl+E suggests 20 and
// 35", with the key as the system writes it.
QString hintText(const QString &key, const Result &result);

// The lines named, as a sentence says them: "4", "4 and 9", "4, 9 and 12"; with more lines than
// are named, the first ones and "…".
QString spokenLines(const LineNumbers &lines);

} // namespace ColumnSuggestion
