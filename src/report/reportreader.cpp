#include "report/reportreader.h"

#include "common/itemreader.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace {

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// Appends the item with its CR LF when it holds ">". False, appending nothing, for a kept item
// beyond the limit.
bool appendKept(QString &text, QByteArrayView item)
{
    if (!item.contains('>'))
        return true;
    if (item.size() > MaxKeptItemBytes)
        return false;
    text += decodeItem(item);
    text += u"\r\n";
    return true;
}

// The items of the line that starts at `lineStart`; returns where the next line starts, or
// nullptr at a kept item beyond the limit. The reader is run over the rest of the bytes and
// stopped after the line end it consumes, so the line ends are the reader's own.
const char *takeLine(QString &text, const char *lineStart, const char *end)
{
    const QByteArrayView rest(lineStart, end - lineStart);
    ItemReader reader(rest);
    while (!reader.atEnd()) {
        const std::optional<QByteArrayView> item = reader.readRawItem();
        if (!item)
            break;
        if (!appendKept(text, *item))
            return nullptr;
        // No item holds a CR or LF, so one just before the position is the consumed line end.
        if (isLineEnd(rest[reader.position() - 1]))
            break;
    }
    return lineStart + reader.position();
}

// Appends the report text of whole lines of bytes; false at a kept item beyond the limit.
bool appendReportText(QString &text, QByteArrayView bytes)
{
    // No item spans a line end, so a line without ">" gives nothing to keep: the scan jumps from
    // one ">" to the next and runs the item reader only over the lines that hold one.
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    while (p != end) {
        const void *found = std::memchr(p, '>', size_t(end - p));
        if (!found)
            break;
        const char *lineStart = static_cast<const char *>(found);
        while (lineStart != p && !isLineEnd(lineStart[-1]))
            --lineStart;
        p = takeLine(text, lineStart, end);
        if (!p)
            return false;
    }
    return true;
}

// After a failed read: the items whose end was read, that is those of the complete lines and
// those ended by a comma on the cut-off line after them, up to a kept item beyond the limit.
void appendReadPart(QString &text, QByteArrayView bytes)
{
    qsizetype tailStart = bytes.size();
    while (tailStart > 0 && !isLineEnd(bytes[tailStart - 1]))
        --tailStart;
    if (!appendReportText(text, bytes.first(tailStart)))
        return;

    const QByteArrayView tail = bytes.sliced(tailStart);
    ItemReader reader(tail);
    while (!reader.atEnd()) {
        const std::optional<QByteArrayView> item = reader.readRawItem();
        if (!item)
            break;
        const qsizetype separator = reader.position() - 1;
        const qsizetype itemEnd = item->data() + item->size() - tail.data();
        if (tail[separator] != ',' || separator < itemEnd) // cut off inside the item or before its comma
            return;
        if (!appendKept(text, *item))
            return;
    }
}

} // namespace

ReportRead readReportBytes(QByteArrayView bytes)
{
    ReportRead result;
    result.ok = appendReportText(result.text, bytes);
    return result;
}

ReportRead readReport(QIODevice &device)
{
    ReportRead result;
    if (!device.isOpen() && !device.open(QIODevice::ReadOnly))
        return result;
    if (!device.isReadable())
        return result;

    // The report is read and scanned a chunk at a time through one buffer that stays in the
    // processor's cache: a report of many megabytes is never held whole. No item spans a line
    // end, so the complete lines of a chunk are scanned at once, and only the line cut off at
    // its end waits for the next chunk.
    constexpr qsizetype Chunk = 1 << 18;
    QByteArray buffer(Chunk, Qt::Uninitialized);
    qsizetype have = 0; // bytes of a line not yet complete, at the start of the buffer
    while (true) {
        if (buffer.size() - have < Chunk / 2) // a long line: room to read on
            buffer.resize(std::max(2 * buffer.size(), have + Chunk));
        const qint64 got = device.read(buffer.data() + have, buffer.size() - have);
        if (got < 0) {
            appendReadPart(result.text, QByteArrayView(buffer.constData(), have));
            return result;
        }
        if (got == 0)
            break;
        // The bytes before these hold no line end, so only these are searched for the last one.
        const qsizetype before = have;
        have += got;
        const char *const bytes = buffer.constData();
        qsizetype complete = have;
        while (complete > before && !isLineEnd(bytes[complete - 1]))
            --complete;
        if (complete > before) {
            if (!appendReportText(result.text, QByteArrayView(bytes, complete)))
                return result;
            std::memmove(buffer.data(), buffer.constData() + complete, size_t(have - complete));
            have -= complete;
        }
    }
    result.ok = appendReportText(result.text, QByteArrayView(buffer.constData(), have));
    return result;
}

ReportRead readReportFile(const QString &path)
{
    if (QFileInfo(path).isDir())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};

    // Read, not mapped: a mapped file that another program cuts short while it is scanned
    // would end the program with a bus error.
    return readReport(file);
}
