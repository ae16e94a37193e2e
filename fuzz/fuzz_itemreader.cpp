// The item reader on any bytes: it ends, every read moves on, and it reads exactly what a
// plain byte-by-byte reader of the same rules reads, with every comma a separator (settings.ini)
// and with a comma between two digits part of its item (reports).
#include "common/itemreader.h"
#include "fuzzcheck.h"

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

struct PlainItem
{
    QByteArray item;
    ItemReader::Ended ended;
};

// The rules one character at a time, with no search tricks.
QList<PlainItem> plainItems(const QByteArray &bytes, bool digitsJoin)
{
    QList<PlainItem> items;
    qsizetype pos = 0;
    const qsizetype size = bytes.size();
    // A comma at pos that ends an item.
    const auto separates = [&](qsizetype at) {
        return bytes[at] == ','
               && !(digitsJoin && at > 0 && at + 1 < size && isDigit(bytes[at - 1]) && isDigit(bytes[at + 1]));
    };
    while (pos < size) {
        while (pos < size && isBlank(bytes[pos]))
            ++pos;
        QByteArray item;
        if (pos < size && bytes[pos] == '"') {
            ++pos;
            while (pos < size && bytes[pos] != '"' && !isLineEnd(bytes[pos]))
                item += bytes[pos++];
            if (pos < size && bytes[pos] == '"') {
                ++pos;
                while (pos < size && !separates(pos) && !isLineEnd(bytes[pos]))
                    ++pos;
            }
        } else {
            while (pos < size && !separates(pos) && !isLineEnd(bytes[pos]))
                item += bytes[pos++];
            while (!item.isEmpty() && isBlank(item.back()))
                item.chop(1);
        }
        ItemReader::Ended ended = ItemReader::Ended::BytesEnd;
        if (pos < size) {
            ended = bytes[pos] == ',' ? ItemReader::Ended::Comma : ItemReader::Ended::LineEnd;
            if (bytes[pos] == '\r' && pos + 1 < size && bytes[pos + 1] == '\n')
                pos += 2;
            else
                ++pos;
        }
        items.append({item, ended});
    }
    return items;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    for (const bool digitsJoin : {false, true}) {
        const QList<PlainItem> expected = plainItems(bytes, digitsJoin);
        ItemReader reader(bytes, digitsJoin ? ItemReader::Commas::DigitsJoin : ItemReader::Commas::Separate);
        QList<QByteArray> items;
        qsizetype before = reader.position();
        while (!reader.atEnd()) {
            const std::optional<QByteArrayView> item = reader.readRawItem();
            FUZZ_CHECK(item.has_value());
            // Every read consumes at least one character, so the reader always ends.
            FUZZ_CHECK(reader.position() > before);
            FUZZ_CHECK(reader.position() <= bytes.size());
            before = reader.position();
            // The item lies inside the bytes and holds no line end.
            FUZZ_CHECK(item->isEmpty()
                       || (item->data() >= bytes.constData()
                           && item->data() + item->size() <= bytes.constData() + bytes.size()));
            FUZZ_CHECK(!item->contains('\r') && !item->contains('\n'));
            FUZZ_CHECK(items.size() < expected.size());
            FUZZ_CHECK(reader.ended() == expected[items.size()].ended);
            items.append(item->toByteArray());
        }
        FUZZ_CHECK(!reader.readRawItem().has_value());
        FUZZ_CHECK(!reader.readItem().has_value());
        FUZZ_CHECK_EQUAL(qsizetype(items.size()), qsizetype(expected.size()));
        for (qsizetype i = 0; i < items.size(); ++i)
            FUZZ_CHECK_EQUAL(items[i], expected[i].item);

        // The decoding reader gives the decoded raw items.
        ItemReader decoding(bytes, digitsJoin ? ItemReader::Commas::DigitsJoin : ItemReader::Commas::Separate);
        for (const QByteArray &item : std::as_const(items)) {
            const std::optional<QString> text = decoding.readItem();
            FUZZ_CHECK(text.has_value());
            FUZZ_CHECK_EQUAL(*text, decodeItem(item));
        }
        FUZZ_CHECK(decoding.atEnd());
    }
    return 0;
}
