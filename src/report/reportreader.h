#pragma once

#include "common/linenumbers.h"
#include "common/textencodings.h"

#include <QByteArrayView>
#include <QString>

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
    // Why a file could not be opened, in the system's words ("No such file or directory"); empty
    // where the system gave no reason.
    QString reason;
};

// An item longer than this (1 MiB) fails the read as a read error does, as does one that takes
// more than MaxItemSpan of the file with the blanks around it. No real report holds such a line;
// the text area would stop responding for many seconds while it laid out one of tens of
// megabytes, and the limits keep the memory of a read bounded, also for a file that never ends.
inline constexpr qsizetype MaxItemBytes = 1 << 20;
inline constexpr qsizetype MaxItemSpan = 2 * MaxItemBytes;

// What a failed read shows.
inline constexpr auto OpenErrorMessage = "There is an error opening the file";

// What readReportFile opens: the window reads regular files only, as anything else (a FIFO
// without a writer, a device) could keep it waiting; the command line reads pipes as `cat` does.
enum class ReportFiles { RegularOnly, AnyReadable };

// Reading a report from its bytes, a device or a file. The bytes are scanned and only the
// items kept are decoded.
ReportRead readReportBytes(QByteArrayView bytes);
ReportRead readReport(QIODevice &device);
ReportRead readReportFile(const QString &path, ReportFiles files = ReportFiles::RegularOnly);
