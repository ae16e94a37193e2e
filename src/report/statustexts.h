#pragma once

#include "report/reportreader.h"

#include <QString>

// What the status lines of the main window and the volume window say.
namespace StatusTexts {

inline constexpr auto TableOlder = "The interval table is older than the text: press Fill Grid";
inline constexpr auto ChartOlder = "The volume table has changed since this chart was drawn: press Graph";

// Between the parts of a status: a full stop would read as a decimal point after a depth.
inline const QString Separator = QStringLiteral(" \u2014 ");

// "cut-fill.txt: 22 of 64 items kept": the items with ">" of the items read, then the encoding
// when it is not UTF-8 (", read as Windows-1252") and the lines that a comma split and that lost
// a piece ("2 lines were split at a comma and lost their rest: 7, 12"). A failed read says so,
// with what it kept before the failure.
QString loaded(const QString &fileName, const ReportRead &read);

// "2 lines were split at a comma and lost their rest: 7, 12"; empty for no line.
QString splitLines(const LineNumbers &lines);

// The main window's: what the last load or Fill Grid said, then whether the interval table is
// older than the text.
QString mainStatus(const QString &said, bool tableOlder);

// What Fill Grid says: "22 intervals from 100.00 to 132.00", then the warnings of its checks.
QString filled(const QString &intervals, const QString &warnings);

// What a refused Calculate leaves in the main window: "Calculate refused: " and the reason.
QString calculateRefused(const QString &reason);

// The volume window's: "cut-fill.txt: 22 intervals", the report and the intervals its table was
// built from, and whether that table is older than the interval table.
QString volumeStatus(const QString &reportName, int intervals, bool olderThanIntervals);

// The chart window's: "Volume table of cut-fill.txt: 22 intervals", the volume table it was drawn
// from, after ChartOlder where the volume window has built another table since.
QString chartStatus(const QString &reportName, int intervals, bool olderThanVolumes);

// What saving the column ends says: "Column ends 20 and 35 saved".
QString columnEndsSaved(int colEnd1, int colEnd2);

// What saving the text says: "Text saved as r01.txt".
QString textSaved(const QString &fileName);

} // namespace StatusTexts
