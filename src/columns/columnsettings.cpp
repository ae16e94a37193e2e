#include "columns/columnsettings.h"

#include "common/itemreader.h"
#include "common/itemwriter.h"
#include "common/numbers.h"
#include "common/savefile.h"

#include <QBuffer>
#include <QDir>

namespace ColumnSettings {

Contents parse(QByteArrayView bytes)
{
    Contents contents;
    ItemReader reader(bytes);
    while (!reader.atEnd()) {
        const std::optional<QByteArrayView> item = reader.readRawItem();
        if (!item)
            return contents;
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
        const std::optional<qint16> end = roundToInt16(leadingNumber(*value));
        if (!end)
            return contents;
        contents.assignments.append({index, *end});
    }
    contents.complete = true;
    return contents;
}

QString path(const QString &programFolder)
{
    return programFolder + QLatin1Char('/') + QLatin1String(FileName);
}

bool exists(const QString &programFolder)
{
    const QDir folder(programFolder);
    const QStringList listed = folder.entryList({QLatin1String(FileName)}, QDir::Files | QDir::CaseSensitive);
    return listed.size() == 1 && listed.constFirst() == QLatin1String(FileName);
}

QByteArray format(qint16 colEnd1, qint16 colEnd2)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ItemWriter writer(buffer);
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
