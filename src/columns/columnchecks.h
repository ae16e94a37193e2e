#pragma once

#include "common/linenumbers.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>
#include <utility>

// What the signs beside the column ends say: where an end cuts the words and numbers of report
// lines in two, and whether a box shows the end that is in effect.
namespace ColumnChecks {

// The lines that one column end cuts, counted from 1 as the text area counts its lines.
using Cuts = LineNumbers;

// The cuts of both column ends, over the report text split into lines as Fill Grid splits it:
// every line that is followed by CR LF. An end c cuts a line when the line's characters c and
// c + 1 (counted from 1) are both there and neither is a blank or a tab, one character each as
// the division counts them: a number beside a tab still reads whole. An end of 0 cuts nothing.
std::array<Cuts, 2> findCuts(QStringView reportText, int colEnd1, int colEnd2);

// A tab parts numbers as a blank does: Calculate reads a number with tabs beside it, and the
// suggestion pads columns with both.
inline bool isSeparator(char16_t c)
{
    return c == u' ' || c == u'\t';
}

// Whether the end cuts the line [line, line + length) so.
inline bool cutsLine(const char16_t *line, qsizetype length, qsizetype end)
{
    return end > 0 && end < length && !isSeparator(line[end - 1]) && !isSeparator(line[end]);
}

// Where the end falls inside a run of characters other than blanks and tabs of one line: the run, as the index of
// its first character and one past its last; nullopt when the end cuts the line nowhere.
std::optional<std::pair<qsizetype, qsizetype>> cutRun(QStringView line, int columnEnd);

// "End Column 1 at 20 cuts 3 lines: 7, 12, 40"; empty when the end cuts no line.
QString cutWarning(int index, int columnEnd, const Cuts &cuts);

// The lines that Fill Grid divides (as findCuts takes them) that hold a tab. The division counts a
// tab as one character, as the text area draws it, where an editor would draw it wider.
LineNumbers findTabs(QStringView reportText);
// "3 lines hold tabs, each counted as one character: 4, 9, 12"; empty when no line holds one.
QString tabWarning(const LineNumbers &tabs);

// What the Change event of a column box makes of its text: the end it takes, or the refusal.
struct BoxReading
{
    enum class Kind { Accepted, TooBig, TooSmall };
    Kind kind = Kind::Accepted;
    qint16 end = 0; // when accepted
};
BoxReading readBox(QStringView text, int min, int max);

// "81 is not applied: End Column 2 is 8" when the box's text is not the end in effect, because
// it was refused or stands for another end; empty when it is the end in effect.
QString notAppliedWarning(int index, QStringView boxText, int colEnd);

// A sign's text: the warnings that hold (those not empty), one to a line; empty when none does.
QString signText(const QStringList &warnings);

} // namespace ColumnChecks
