#pragma once

#include "common/decimals.h"

#include <QList>
#include <QString>
#include <QStringList>

// A line of the report that loading dropped and that says "total" in one of the words survey
// programs print ("TOTAL", "Summe", "Gesamt", "Total général", "Totaal"), with a digit after the
// word: the report's own total, which the volume window and --checks set beside the totals.
struct PrintedTotalLine
{
    qsizetype line = 0; // in the file, from 1
    QString text;

    bool operator==(const PrintedTotalLine &) const = default;
};
using PrintedTotalLines = QList<PrintedTotalLine>;

// A report keeps the last ones of these lines, each of at most so many bytes: page totals beyond
// them are not told, and a file of nothing else costs no memory.
inline constexpr int MaxPrintedTotalLines = 16;
inline constexpr int MaxPrintedTotalBytes = 512;

// The length of the keyword that starts at `p`, in any letter case: "total", "totaal", "summe",
// "gesamt"; 0 for none. `end` bounds what may be read.
int printedTotalKeyword(const char *p, const char *end);

// The numbers a total line prints after its keyword, as written: the run of numbers at the end of
// the line, units ("m3", "m³") and marks ("|", ":", "=") between them passed over, at most the
// last three. Empty where the line ends in a word, where the numbers follow a word that refers
// to a page or sheet ("siehe Blatt 2"), or where the total is a part's or a page's ("Subtotal",
// "Zwischensumme", "Page total"): the keyword must start a word. Numbers are read by `reader`.
QStringList printedNumbers(const QString &line, const DecimalReader &reader);
