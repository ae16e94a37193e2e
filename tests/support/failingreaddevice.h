#pragma once

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <cstring>

// A sequential device, open for reading, that hands out its bytes up to `failAt` in small
// pieces, so that a reader sees its input in several reads, and fails every read after that,
// as a file on a failing disk would.
class FailingReadDevice : public QIODevice
{
public:
    FailingReadDevice(const QByteArray &bytes, qint64 failAt, qint64 pieceSize = 3)
        : m_bytes(bytes)
        , m_failAt(std::min<qint64>(failAt, bytes.size()))
        , m_pieceSize(pieceSize)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 left = m_failAt - m_pos;
        if (left <= 0)
            return -1;
        const qint64 n = std::min({maxSize, left, m_pieceSize});
        std::memcpy(data, m_bytes.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_failAt;
    qint64 m_pieceSize;
    qint64 m_pos = 0;
};
