// Report loading on any bytes: the fast scan gives what reading every item of the file and
// keeping those with ">" gives (up to a kept item beyond the length limit, which fails the
// read), and counts the items read and kept as that reading does; reading through a device gives
// the same; and a read that fails part-way keeps a prefix of that text, item by item.
#include "common/itemreader.h"
#include "fuzzcheck.h"
#include "report/reportreader.h"
#include "support/failingreaddevice.h"

#include <QBuffer>
#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace {

// The items kept, each with CR LF, up to a kept item beyond the limit, which ends the read
// unsuccessfully.
struct Kept
{
    QStringList items;
    bool complete = true;
    qsizetype read = 0; // up to and with the item beyond the limit
};

Kept plainItems(const QByteArray &bytes)
{
    Kept kept;
    ItemReader reader(bytes);
    while (!reader.atEnd()) {
        const QByteArrayView item = *reader.readRawItem();
        ++kept.read;
        if (!item.contains('>'))
            continue;
        if (item.size() > MaxKeptItemBytes) {
            kept.complete = false;
            break;
        }
        kept.items.append(decodeItem(item) + QStringLiteral("\r\n"));
    }
    return kept;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const Kept kept = plainItems(bytes);
    const QString expected = kept.items.join(QString());
    // Scanned at once, and read through a device a chunk at a time.
    QBuffer buffer;
    buffer.setData(bytes);
    for (const ReportRead &read : {readReportBytes(bytes), readReport(buffer)}) {
        FUZZ_CHECK(read.ok == kept.complete);
        FUZZ_CHECK_EQUAL(read.text, expected);
        FUZZ_CHECK_EQUAL(read.itemsKept, kept.items.size());
        if (kept.complete)
            FUZZ_CHECK_EQUAL(read.itemsRead, kept.read);
    }

    // The first byte says where the read fails.
    if (size > 0) {
        FailingReadDevice failing(bytes, qint64(data[0]) * qint64(size) / 256, 7);
        const ReportRead part = readReport(failing);
        FUZZ_CHECK(!part.ok);
        QString prefix;
        qsizetype items = 0;
        for (const QString &item : kept.items) {
            if (prefix.size() >= part.text.size())
                break;
            prefix += item;
            ++items;
        }
        FUZZ_CHECK_EQUAL(part.text, prefix);
        FUZZ_CHECK_EQUAL(part.itemsKept, items);
        FUZZ_CHECK(part.itemsRead >= part.itemsKept && part.itemsRead <= kept.read);
    }
    return 0;
}
