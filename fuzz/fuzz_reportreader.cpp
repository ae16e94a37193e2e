// Report loading on any bytes: the fast scan gives what reading every item of the file and
// keeping those with ">" gives; reading through a device gives the same; and a read that fails
// part-way keeps a prefix of that text, item by item.
#include "common/itemreader.h"
#include "fuzzcheck.h"
#include "report/reportreader.h"

#include <QBuffer>
#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace {

QStringList plainItems(const QByteArray &bytes)
{
    QStringList kept;
    ItemReader reader(bytes);
    while (!reader.atEnd()) {
        const QByteArrayView item = *reader.readRawItem();
        if (item.contains('>'))
            kept.append(decodeItem(item) + QStringLiteral("\r\n"));
    }
    return kept;
}

// A device that hands out its bytes and then fails, as a file on a failing disk would.
class FailingDevice : public QIODevice
{
public:
    FailingDevice(const QByteArray &bytes, qint64 failAt)
        : m_bytes(bytes)
        , m_failAt(failAt)
    {
    }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_pos >= m_failAt)
            return -1;
        // Small pieces, so that the reader sees its input in several reads.
        const qint64 n = std::min({maxSize, m_failAt - m_pos, qint64(7)});
        std::memcpy(data, m_bytes.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_failAt;
    qint64 m_pos = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const QStringList items = plainItems(bytes);
    const QString expected = items.join(QString());
    FUZZ_CHECK_EQUAL(reportTextFromBytes(bytes), expected);

    QBuffer buffer;
    buffer.setData(bytes);
    const ReportRead whole = readReport(buffer);
    FUZZ_CHECK(whole.ok);
    FUZZ_CHECK_EQUAL(whole.text, expected);

    // The first byte says where the read fails.
    if (size > 0) {
        FailingDevice failing(bytes, qint64(data[0]) * qint64(size) / 256);
        FUZZ_CHECK(failing.open(QIODevice::ReadOnly));
        const ReportRead part = readReport(failing);
        FUZZ_CHECK(!part.ok);
        QString prefix;
        for (const QString &item : items) {
            if (prefix.size() >= part.text.size())
                break;
            prefix += item;
        }
        FUZZ_CHECK_EQUAL(part.text, prefix);
    }
    return 0;
}
