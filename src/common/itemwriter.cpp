#include "common/itemwriter.h"

#include <QIODevice>
#include <QStringEncoder>

ItemWriter::ItemWriter(QIODevice &device)
    : m_device(device)
{
}

void ItemWriter::writeText(const QString &text)
{
    QStringEncoder encoder(QStringEncoder::System, QStringEncoder::Flag::Stateless);
    QByteArray line = encoder.encode(text);
    line.prepend('"');
    line.append('"');
    writeLine(line);
}

void ItemWriter::writeNumber(qint64 number)
{
    writeLine(QByteArray::number(number));
}

void ItemWriter::writeLine(const QByteArray &line)
{
    // After a failed write nothing more is written: the lines after a gap would no longer pair
    // each key with its value.
    if (!m_ok)
        return;
    const QByteArray bytes = line + "\r\n";
    m_ok = m_device.write(bytes) == bytes.size();
}
