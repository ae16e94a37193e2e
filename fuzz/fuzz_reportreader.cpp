// Report loading on any bytes: the fast scan gives what decoding the whole file, reading every
// item of it with the item reader of reports and keeping those with ">" (without the indentation
// that all of them share) gives, up to an item beyond the limits, which fails the read; it counts
// the items read and kept, names the encoding and the lines a comma split as that reading does;
// reading through a device gives the same; and a read that fails part-way keeps the first items
// of that reading.
#include "fuzzcheck.h"
#include "report/reportreader.h"
#include "support/failingreaddevice.h"
#include "support/plainreport.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

inline QByteArray fuzzQuoted(TextEncoding encoding)
{
    return encodingName(encoding).toLatin1();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const PlainReport plain = plainReport(bytes);
    // Scanned at once, and read through a device a chunk at a time.
    QBuffer buffer;
    buffer.setData(bytes);
    for (const ReportRead &read : {readReportBytes(bytes), readReport(buffer)}) {
        FUZZ_CHECK(read.ok == plain.ok);
        FUZZ_CHECK_EQUAL(read.itemsKept, plain.kept.size());
        FUZZ_CHECK_EQUAL(read.itemsRead, plain.itemsRead);
        if (plain.ok) {
            FUZZ_CHECK_EQUAL(read.encoding, plain.encoding);
            FUZZ_CHECK_EQUAL(read.text, plain.text());
            FUZZ_CHECK(read.splitLines == plain.splitLines);
        } else {
            // A read that fails decides the encoding on the bytes read up to there.
            FUZZ_CHECK_EQUAL(read.text, plain.text(read.itemsKept, read.encoding));
        }
    }

    // The first byte says where the read fails. A read that fails within its first bytes decides
    // whether they are UTF-16 on fewer of them.
    const auto utf16 = [](TextEncoding e) { return e == TextEncoding::Utf16LE || e == TextEncoding::Utf16BE; };
    if (size > 0) {
        FailingReadDevice failing(bytes, qint64(data[0]) * qint64(size) / 256, 7);
        const ReportRead part = readReport(failing);
        FUZZ_CHECK(!part.ok);
        if (utf16(part.encoding) != utf16(plain.encoding))
            return 0;
        FUZZ_CHECK(part.itemsKept <= plain.kept.size());
        FUZZ_CHECK_EQUAL(part.text, plain.text(part.itemsKept, part.encoding));
        FUZZ_CHECK(part.itemsRead >= part.itemsKept && part.itemsRead <= plain.itemsRead);
    }
    return 0;
}
