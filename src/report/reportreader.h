#pragma once

#include "common/linenumbers.h"
#include "common/textencodings.h"
#include "report/printedtotals.h"

#include <QByteArrayView>
#include <QString>

#include <limits>

class QIODevice;

// The report text of a report: every item that contains ">", in file order, each followed by
// CR LF; and how many items the file held and how many of them were kept. On failure `text` holds
// the items kept before it, and the counts are those of the items read up to there.
//
// A report is read as survey programs write one: a comma with a digit on both sides ("1,204.780",
// "0,50") belongs to its item; the blanks and tabs that every kept line starts with are removed,
// not each line's own, so that right-aligned columns stay aligned; a byte order mark is no
// character, UTF-16 with its mark reads as its UTF-8 twin, and a report that is not valid UTF-8
// reads as Windows-1252.
struct ReportRead
{
    QString text;
    bool ok = false;
    qsizetype itemsRead = 0;
    qsizetype itemsKept = 0;
    TextEncoding encoding = TextEncoding::Utf8;
    // The lines of the file that a comma split and that lost a piece without ">" after it, while
    // another piece of them was kept.
    LineNumbers splitLines;
    // Why the read failed: the system's words where a file could not be opened or read ("No such
    // file or directory"), or the line of an item beyond the limits below ("line 3: an item longer
    // than 1 MiB"); empty where nothing tells.
    QString reason;
    // The read stopped as soon as one more item was to be kept than it was given leave to keep.
    bool tooManyKept = false;
    // The dropped lines after the last line kept that print a total (PrintedTotalLine), at most
    // the last MaxPrintedTotalLines of them, in file order; a line with an item in quotes is not
    // looked at.
    PrintedTotalLines printedTotals;
};

// An item longer than this (1 MiB) fails the read as a read error does, as does one that takes
// more than MaxItemSpan of the file with the blanks around it. No real report holds such a line;
// the text area would stop responding for many seconds while it laid out one of tens of
// megabytes, and the limits keep the memory of a read bounded, also for a file that never ends.
inline constexpr qsizetype MaxItemBytes = 1 << 20;
inline constexpr qsizetype MaxItemSpan = 2 * MaxItemBytes;

// What a failed read shows.
inline constexpr auto OpenErrorMessage = "There is an error opening the file";

// The window keeps every item a report holds. The command line gives the number of lines that
// Fill Grid divides: a kept item is one such line, so a stream beyond it is refused whatever
// follows, and reading stops there instead of holding an endless pipe in memory.
inline constexpr qsizetype AnyNumberKept = std::numeric_limits<qsizetype>::max();

// What readReportFile opens: the window reads regular files only, as anything else (a FIFO
// without a writer, a device) could keep it waiting; the command line reads pipes as `cat` does.
enum class ReportFiles { RegularOnly, AnyReadable };

// Reading a report from its bytes, a device or a file. The bytes are scanned and only the
// items kept are decoded.
ReportRead readReportBytes(QByteArrayView bytes, qsizetype maxKept = AnyNumberKept);
ReportRead readReport(QIODevice &device, qsizetype maxKept = AnyNumberKept);
ReportRead readReportFile(const QString &path, ReportFiles files = ReportFiles::RegularOnly,
                          qsizetype maxKept = AnyNumberKept);
