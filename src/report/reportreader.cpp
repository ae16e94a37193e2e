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

void appendKept(QString &text, QByteArrayView item)
{
    if (item.contains('>')) {
        text += decodeItem(item);
        text += u"\r\n";
    }
}

// The items of the line that starts at `lineStart`; returns where the next line starts. The
// reader is run over the rest of the bytes and stopped after the line end it consumes, so the
// line ends are the reader's own.
const char *takeLine(QString &text, const char *lineStart, const char *end)
{
    const QByteArrayView rest(lineStart, end - lineStart);
    ItemReader reader(rest);
    while (!reader.atEnd()) {
        const std::optional<QByteArrayView> item = reader.readRawItem();
        if (!item)
            break;
        appendKept(text, *item);
        // No item holds a CR or LF, so one just before the position is the consumed line end.
        if (isLineEnd(rest[reader.position() - 1]))
            break;
    }
    return lineStart + reader.position();
}

// After a failed read: the items whose end was read, that is those of the complete lines and
// those ended by a comma on the cut-off line after them.
QString textOfReadPart(QByteArrayView bytes)
{
    qsizetype tailStart = bytes.size();
    while (tailStart > 0 && !isLineEnd(bytes[tailStart - 1]))
        --tailStart;
    QString text = reportTextFromBytes(bytes.first(tailStart));

    const QByteArrayView tail = bytes.sliced(tailStart);
    ItemReader reader(tail);
    while (!reader.atEnd()) {
        const std::optional<QByteArrayView> item = reader.readRawItem();
        if (!item)
            break;
        const qsizetype separator = reader.position() - 1;
        const qsizetype itemEnd = item->data() + item->size() - tail.data();
        if (tail[separator] != ',' || separator < itemEnd) // cut off inside the item or before its comma
            break;
        appendKept(text, *item);
    }
    return text;
}

} // namespace

QString reportTextFromBytes(QByteArrayView bytes)
{
    // No item spans a line end, so a line without ">" gives nothing to keep: the scan jumps from
    // one ">" to the next and runs the item reader only over the lines that hold one.
    QString text;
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
    }
    return text;
}

ReportRead readReport(QIODevice &device)
{
    ReportRead result;
    if (!device.isOpen() && !device.open(QIODevice::ReadOnly))
        return result;
    if (!device.isReadable())
        return result;

    // One buffer that holds the whole report, sized from the device where it knows its size so
    // that the bytes are never moved; the one byte more sees the end without growing it.
    QByteArray bytes;
    const qint64 known = device.isSequential() ? 0 : std::max<qint64>(device.size() - device.pos(), 0);
    constexpr qint64 MinimumGrowth = 1 << 20;
    bytes.reserve(known + 1);
    qint64 have = 0;
    while (true) {
        qint64 room = bytes.capacity() - have;
        if (room <= 0)
            room = std::max(have, MinimumGrowth);
        bytes.resize(have + room);
        const qint64 got = device.read(bytes.data() + have, room);
        if (got < 0) {
            result.text = textOfReadPart(QByteArrayView(bytes.constData(), have));
            return result;
        }
        if (got == 0)
            break;
        have += got;
    }
    bytes.truncate(have);
    result.text = reportTextFromBytes(bytes);
    result.ok = true;
    return result;
}

ReportRead readReportFile(const QString &path)
{
    if (QFileInfo(path).isDir())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};

    // Read, not mapped: a mapped file that another program cuts short while it is scanned
    // would end the program with a bus error.
    return readReport(file);
}
