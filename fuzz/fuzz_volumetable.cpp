// The cumulative volume table on interval texts made of the input, under the C locale and under
// German (decimal comma): it is refused exactly when a plain row-by-row sum fails, and otherwise
// holds one row per depth boundary, each total the previous row's text plus the interval's
// volume in single precision, shown with "#.0" in a form that reads back to itself. Every text
// also reads as a slow, plain conversion reads it.
#include "common/numbers.h"
#include "fuzzcheck.h"
#include "volume/volumetable.h"

#include <QByteArray>
#include <QLocale>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Texts separated by LF fill the records' InitialDepth, CutVolume and FillVolume in turn; a
// record of empty texts comes first, as Fill Grid leaves it.
Intervals intervalsOf(const QByteArray &bytes)
{
    Intervals intervals{IntervalRecord{}};
    const QList<QByteArray> texts = bytes.split('\n');
    for (qsizetype k = 0; k < texts.size(); k += 3) {
        IntervalRecord record;
        record.InitialDepth = QString::fromUtf8(texts[k]);
        if (k + 1 < texts.size())
            record.CutVolume = QString::fromUtf8(texts[k + 1]);
        if (k + 2 < texts.size())
            record.FillVolume = QString::fromUtf8(texts[k + 2]);
        intervals.append(record);
    }
    return intervals;
}

bool sameSingle(std::optional<float> a, std::optional<float> b)
{
    return a.has_value() == b.has_value() && (!a || std::bit_cast<std::uint32_t>(*a) == std::bit_cast<std::uint32_t>(*b));
}

// What the locale-aware conversion must give, worked out the slow way: the locale decides
// whether the text is a number at all, and the decimal value goes straight to the nearest single.
// nullopt when this cannot tell (a character it does not know).
std::optional<std::optional<float>> slowSingle(const QString &text, const QLocale &locale)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::optional<float>();
    if (trimmed == QLatin1String("0.0"))
        return std::optional<float>(0.0f);
    QLocale strict = locale;
    strict.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double number = strict.toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(number))
        return std::optional<float>();

    std::string cForm;
    const QChar point = locale.decimalPoint().front();
    for (const QChar c : trimmed) {
        if (c >= u'0' && c <= u'9')
            cForm += char(c.unicode());
        else if (c == point)
            cForm += '.';
        else if (c == u'-' || c == u'e' || c == u'E')
            cForm += char(c.unicode());
        else if (c == u'+')
            cForm += cForm.empty() ? "" : "+";
        else
            return std::nullopt;
    }
    float single = 0.0f;
    const auto [end, error] = std::from_chars(cForm.data(), cForm.data() + cForm.size(), single);
    if (end != cForm.data() + cForm.size())
        return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        if (std::fabs(number) > 1.0)
            return std::optional<float>();
        return std::optional<float>(std::signbit(number) ? -0.0f : 0.0f);
    }
    return std::optional<float>(single);
}

// "#.0" text reads back as a number, and that number shows as the same text.
void checkTenths(float value, const QLocale &locale)
{
    const QString text = formatTenths(value, locale);
    const std::optional<float> back = textToSingle(text, locale);
    FUZZ_CHECK(back.has_value());
    // The table's shortcut: the value the text reads as, told by the formatting itself.
    std::optional<float> shown;
    FUZZ_CHECK_EQUAL(LocaleNumbers(locale).formatTenths(value, shown), text);
    FUZZ_CHECK(sameSingle(shown, back));
    FUZZ_CHECK_EQUAL(formatTenths(*back, locale), text);
    FUZZ_CHECK(std::fabs(double(*back) - double(value)) <= 0.05 + std::fabs(double(value)) * 1e-6);
}

std::optional<QList<VolumeRow>> plainTable(const Intervals &intervals, const QLocale &locale)
{
    if (intervals.size() < 2 || intervals.size() - 1 > MaxVolumeRows)
        return std::nullopt;
    QList<VolumeRow> rows{{intervals[1].InitialDepth, QStringLiteral("0.0")}};
    for (qsizetype i = 2; i < intervals.size(); ++i) {
        const IntervalRecord &above = intervals[i - 1];
        const QString volumeText = above.CutVolume.isEmpty() ? above.FillVolume : above.CutVolume;
        const std::optional<float> previous = textToSingle(rows.constLast().volume, locale);
        const std::optional<float> volume = textToSingle(volumeText, locale);
        if (!previous || !volume)
            return std::nullopt;
        const float sum = *previous + *volume;
        if (!std::isfinite(sum))
            return std::nullopt;
        checkTenths(sum, locale);
        rows.append({intervals[i].InitialDepth, formatTenths(sum, locale)});
    }
    return rows;
}

void check(const Intervals &intervals, const QLocale &locale)
{
    const std::optional<QList<VolumeRow>> table = buildVolumeTable(intervals, locale);
    const std::optional<QList<VolumeRow>> expected = plainTable(intervals, locale);
    FUZZ_CHECK_EQUAL(table.has_value(), expected.has_value());
    if (!table)
        return;
    FUZZ_CHECK_EQUAL(table->size(), intervals.size() - 1);
    FUZZ_CHECK_EQUAL(table->constFirst().volume, QStringLiteral("0.0"));
    for (qsizetype k = 0; k < table->size(); ++k) {
        FUZZ_CHECK_EQUAL(table->at(k).depth, intervals[k + 1].InitialDepth);
        FUZZ_CHECK_EQUAL(table->at(k).volume, expected->at(k).volume);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const QLocale c = QLocale::c();
    static const QLocale german(QLocale::German, QLocale::Germany);
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const Intervals intervals = intervalsOf(bytes);
    check(intervals, c);
    check(intervals, german);

    // Every text of the input read as a volume: it reads as the slow way reads it, and where it
    // reads, its "#.0" form reads back.
    for (const IntervalRecord &record : intervals) {
        for (const QString &text : {record.InitialDepth, record.CutVolume, record.FillVolume}) {
            for (const QLocale *locale : {&c, &german}) {
                const std::optional<float> value = textToSingle(text, *locale);
                FUZZ_CHECK(sameSingle(LocaleNumbers(*locale).textToSingle(text), value));
                if (const auto slow = slowSingle(text, *locale)) {
                    if (!sameSingle(value, *slow)) {
                        std::fprintf(stderr, "text %s reads as %a, the slow way gives %a (%d %d)\n",
                                     fuzzQuoted(text).constData(), double(value.value_or(-1)),
                                     double(slow->value_or(-1)), value.has_value(), slow->has_value());
                        std::abort();
                    }
                }
                if (value) {
                    FUZZ_CHECK(std::isfinite(*value));
                    checkTenths(*value, *locale);
                }
            }
        }
    }
    return 0;
}
