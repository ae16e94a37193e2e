// The settings loader on any bytes: the keys found are those a plain walk over the items finds,
// each value as the leading-number rule and the 16-bit rounding give it; and the file written
// for any two column ends reads back as those two.
#include "columns/columnsettings.h"
#include "common/itemreader.h"
#include "common/numbers.h"
#include "fuzzcheck.h"

#include <QByteArray>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The leading-number rule the slow way: the numeric prefix with its blanks taken out, read by
// the C library.
double slowLeadingNumber(const QString &text)
{
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
            ++i;
    };
    auto digits = [&](std::string &out) {
        bool any = false;
        for (; i < text.size(); ++i) {
            if (text[i] == u' ' || text[i] == u'\t')
                continue;
            if (text[i] < u'0' || text[i] > u'9')
                break;
            out += char(text[i].unicode());
            any = true;
        }
        return any;
    };
    std::string number;
    skipBlanks();
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        number += char(text[i++].unicode());
    bool any = digits(number);
    skipBlanks();
    if (i < text.size() && text[i] == u'.') {
        ++i;
        number += '.';
        any = digits(number) || any;
    }
    if (!any)
        return 0.0;
    skipBlanks();
    if (i < text.size() && QStringLiteral("eEdD").contains(text[i])) {
        ++i;
        skipBlanks();
        std::string exponent = "e";
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
            exponent += char(text[i++].unicode());
        if (digits(exponent))
            number += exponent;
    }
    return std::strtod(number.c_str(), nullptr);
}

ColumnSettings::Contents plainParse(const QByteArray &bytes)
{
    ColumnSettings::Contents contents;
    ItemReader reader(bytes);
    while (!reader.atEnd()) {
        const QString item = *reader.readItem();
        const int index = item == QLatin1String(ColumnSettings::Key1)   ? 1
                          : item == QLatin1String(ColumnSettings::Key2) ? 2
                                                                        : 0;
        if (index == 0)
            continue;
        if (reader.atEnd())
            return contents;
        const std::optional<qint16> value = roundToInt16(leadingNumber(*reader.readItem()));
        if (!value)
            return contents;
        contents.assignments.append({index, *value});
    }
    contents.complete = true;
    return contents;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    // Every item's number, as a value of a key would be read.
    ItemReader items(bytes);
    while (!items.atEnd()) {
        const QString item = *items.readItem();
        const double number = leadingNumber(item);
        const double slow = slowLeadingNumber(item);
        if (!(number == slow)) {
            std::fprintf(stderr, "%s reads as %a, the slow way gives %a\n", fuzzQuoted(item).constData(), number, slow);
            std::abort();
        }
    }

    const ColumnSettings::Contents contents = ColumnSettings::parse(bytes);
    const ColumnSettings::Contents expected = plainParse(bytes);
    FUZZ_CHECK_EQUAL(contents.complete, expected.complete);
    FUZZ_CHECK(contents.assignments == expected.assignments);
    for (const ColumnSettings::Assignment &assignment : contents.assignments)
        FUZZ_CHECK(assignment.index == 1 || assignment.index == 2);

    // Any two 16-bit column ends from the first bytes: the file written for them reads back as
    // the same two, complete, and is as long as its four lines.
    if (size >= 4) {
        qint16 ends[2];
        std::memcpy(ends, data, sizeof ends);
        const QByteArray file = ColumnSettings::format(ends[0], ends[1]);
        const ColumnSettings::Contents back = ColumnSettings::parse(file);
        FUZZ_CHECK(back.complete);
        FUZZ_CHECK((back.assignments == QList<ColumnSettings::Assignment>{{1, ends[0]}, {2, ends[1]}}));
        FUZZ_CHECK_EQUAL(file.size(), qsizetype(17 + QByteArray::number(ends[0]).size() + 2 + 17
                                                + QByteArray::number(ends[1]).size() + 2));
        // The rest of the input appended to a good file only adds keys after the first two.
        const ColumnSettings::Contents longer = ColumnSettings::parse(file + bytes.sliced(4));
        FUZZ_CHECK(longer.assignments.size() >= 2);
        FUZZ_CHECK(longer.assignments.first(2) == back.assignments);
    }
    return 0;
}
