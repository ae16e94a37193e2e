#pragma once

#include <QByteArrayView>
#include <QString>

class QIODevice;

// The report text of a report: every item that contains ">", in file order, each followed by
// CR LF; and how many items the file held and how many of them were kept. On failure `text` holds
// the items kept before it, and the counts are those of the items read up to there.
struct ReportRead
{
    QString text;
    bool ok = false;
    qsizetype itemsRead = 0;
    qsizetype itemsKept = 0;
};

// A kept item longer than this (1 MiB) fails the read as a read error does. No real report
// holds such a line, and the text area would stop responding for many seconds while it lays
// out one of tens of megabytes.
inline constexpr qsizetype MaxKeptItemBytes = 1 << 20;

// Reading a report from its bytes, a device or a file. The bytes are scanned and only the
// items kept are decoded.
ReportRead readReportBytes(QByteArrayView bytes);
ReportRead readReport(QIODevice &device);
ReportRead readReportFile(const QString &path);
