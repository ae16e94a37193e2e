#pragma once

#include <QString>

class QIODevice;

// Writes one item per call, each on a line of its own ending with CR LF: a text in double
// quotes, or a number as bare decimal digits. Texts are encoded in the system's code page.
class ItemWriter
{
public:
    explicit ItemWriter(QIODevice &device);

    void writeText(const QString &text);
    void writeNumber(qint64 number);

private:
    void writeLine(const QByteArray &line);

    QIODevice &m_device;
    bool m_ok = true;
};
