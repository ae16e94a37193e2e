#pragma once

#include <QByteArrayView>
#include <QString>

class QIODevice;

// The report text of a report file's bytes: every item that contains ">", in file order, each
// followed by CR LF. Scans the bytes and decodes only the items it keeps.
QString reportTextFromBytes(QByteArrayView bytes);

// Reading a report from a device or a file. On failure `text` holds the items kept before it.
struct ReportRead
{
    QString text;
    bool ok = false;
};

ReportRead readReport(QIODevice &device);
ReportRead readReportFile(const QString &path);
