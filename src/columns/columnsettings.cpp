/*
 * Loads and saves the two column ends kept in the program folder's settings file. On loading,
 * startUp asks exists and then read, which limits what it takes and hands the bytes to parse;
 * startUpEnds plays the resulting assignments through a model of the two scroll bars. A fault
 * inside the contents keeps the assignments before it and is reported as a load error, while a
 * file that cannot be read yields none. Saving builds all the bytes with format before write
 * passes them on.
 */
#include "columns/columnsettings.h"

#include "columns/columnlayout.h"
#include "common/itemreader.h"
#include "common/itemwriter.h"
#include "common/numbers.h"
#include "common/savefile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ColumnSettings {

Contents parse(QByteArrayView bytes)
{
    Contents contents;
    ItemReader reader(bytes);
    while (!reader.atEnd()) {
        const std::optional<QByteArrayView> item = reader.readRawItem();
        if (!item)
            return contents;
        // An item that is neither key is skipped alone, so the item after it is tested as a key in
        // its turn.
        int index = 0;
        if (*item == QByteArrayView(Key1))
            index = 1;
        else if (*item == QByteArrayView(Key2))
            index = 2;
        else
            continue;
        // The value is the next item; a key as the last item is an error.
        const std::optional<QString> value = reader.readItem();
        if (!value)
            return contents;
        // Only a value too large for 16 bits stops the reading here. The range of a column end is
        // tested later, so 200 still becomes an assignment.
        const std::optional<qint16> end = roundToInt16(leadingNumber(*value));
        if (!end)
            return contents;
        contents.assignments.append({index, *end});
    }
    // Reached only when the items run out with no key left waiting for its value.
    contents.complete = true;
    return contents;
}

std::optional<Contents> read(const QString &programFolder)
{
    QFile file;
#ifdef Q_OS_WIN
    if (!QFileInfo(path(programFolder)).isFile())
        return std::nullopt;
    file.setFileName(path(programFolder));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
#else
    // Opened without waiting, as a FIFO put in its place meanwhile would wait for a writer; what
    // is open is then tested, not the name.
    const int descriptor = ::open(QFile::encodeName(path(programFolder)).constData(),
                                  O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    struct stat status;
    // QFile's open comes last: once it succeeds, QFile owns the descriptor and closes it. In each
    // failing case it is closed by hand.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)
        || !file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return std::nullopt;
    }
#endif
    // A file's size says nothing of a file of the kernel's, so one byte more than is taken is
    // asked for.
    const QByteArray bytes = file.read(MaxFileBytes + 1);
    // Exactly 4096 bytes are still accepted; the extra byte, when it arrives, shows that the file
    // is longer.
    if (file.error() != QFileDevice::NoError || bytes.size() > MaxFileBytes)
        return std::nullopt;
    return parse(bytes);
}

StartUpEnds startUpEnds(const Contents &contents)
{
    std::array<qint16, 2> colEnd{0, 0};
    std::array<int, 2> scrollBar{ColumnLayout::ScrollBarStart, ColumnLayout::ScrollBarStart};
    std::array<bool, 2> set{false, false};
    StartUpEnds ends;
    for (const Assignment &assignment : contents.assignments) {
        if (assignment.value < ColumnLayout::MinEnd || assignment.value > ColumnLayout::MaxEnd) {
            ends.loadError = true;
            break;
        }
        const int i = assignment.index - 1;
        // Only a new value runs the scroll bar's Change event, which sets the column end.
        if (assignment.value != scrollBar[i]) {
            // The bar must follow each change, as later values are compared with it: a lone 1
            // leaves the end at 0, but 30 and then 1 for the same key leave it at 1.
            scrollBar[i] = assignment.value;
            colEnd[i] = assignment.value;
            set[i] = true;
        }
    }
    ends.colEnd1 = colEnd[0];
    ends.colEnd2 = colEnd[1];
    ends.set1 = set[0];
    ends.set2 = set[1];
    ends.loadError = ends.loadError || !contents.complete;
    return ends;
}

StartUp startUp(const QString &programFolder)
{
    StartUp start;
    if (!exists(programFolder)) {
        start.missing = true;
        // Both ends count as set and there is no load error, so the defaults give no message about
        // unset ends.
        start.ends = {QByteArray(Default1).toShort(), QByteArray(Default2).toShort(), false, true, true};
        return start;
    }
    const std::optional<Contents> contents = read(programFolder);
    if (!contents) {
        start.ends.loadError = true;
        return start;
    }
    start.ends = startUpEnds(*contents);
    // The keys before the first value that the scroll bars refuse.
    for (const Assignment &assignment : contents->assignments) {
        if (assignment.value < ColumnLayout::MinEnd || assignment.value > ColumnLayout::MaxEnd)
            break;
        // A value that equals the bar's present one is listed too, although it changes no end.
        start.applied.append(assignment);
    }
    return start;
}

QString unsetEndsStatus(bool set1, bool set2)
{
    if (set1 && set2)
        return {};
    const QString file = QLatin1String(FileName);
    if (!set1 && !set2)
        return file + QStringLiteral(" held no column ends: both are 0");
    // Exactly one end is set here, so the other is the one to name.
    return file + QStringLiteral(" held no End Column %1: it is 0").arg(set1 ? 2 : 1);
}

QString path(const QString &programFolder)
{
    return programFolder + QLatin1Char('/') + QLatin1String(FileName);
}

bool exists(const QString &programFolder)
{
    const QDir folder(programFolder);
    // The listing gives the name as the disk stores it, so "Settings.ini" is told apart even where
    // the file system ignores letter case.
    const QStringList listed = folder.entryList({QLatin1String(FileName)}, QDir::Files | QDir::CaseSensitive);
    return listed.size() == 1 && listed.constFirst() == QLatin1String(FileName);
}

QByteArray format(qint16 colEnd1, qint16 colEnd2)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ItemWriter writer(buffer);
    // Each key goes directly before its value, because parse takes the item after a key as that
    // value.
    writer.writeText(QLatin1String(Key1));
    writer.writeNumber(colEnd1);
    writer.writeText(QLatin1String(Key2));
    writer.writeNumber(colEnd2);
    return bytes;
}

bool write(QSaveFile &file, qint16 colEnd1, qint16 colEnd2)
{
    return SaveFile::write(file, format(colEnd1, colEnd2));
}

} // namespace ColumnSettings
