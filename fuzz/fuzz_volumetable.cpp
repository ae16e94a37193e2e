// The cumulative volume table on interval texts made of the input, under the C locale and under
// German (decimal comma). It is refused exactly when a plain reference refuses it, and otherwise
// holds one row per depth boundary, each total the reference's: every volume text checked by a
// regular expression and written out as a fixed-point digit string, the totals added digit by
// digit and taken to tenths by hand. Every text also reads under the single-precision conversion
// as a slow, plain conversion reads it, and where that conversion takes a text, the exact reader
// takes it too, at the same single.
#include "common/decimals.h"
#include "common/numbers.h"
#include "fuzzcheck.h"
#include "volume/volumetable.h"

#include <QByteArray>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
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

// ---- The reference sum ----

// A value as a sign and a fixed-point digit string: IntegerDigits before the point, then
// FractionDigits after it.
constexpr int IntegerDigits = 60;
constexpr int FractionDigits = 100;
const std::string Overflow = "340282356779733661637539395458142568448"; // 2^128 - 2^103

struct Fixed
{
    bool negative = false;
    std::string digits = std::string(IntegerDigits + FractionDigits, '0');
};

std::string integerPart(const Fixed &value)
{
    const std::string whole = value.digits.substr(0, IntegerDigits);
    const size_t first = whole.find_first_not_of('0');
    return first == std::string::npos ? std::string() : whole.substr(first);
}

bool beyondSingle(const Fixed &value)
{
    const std::string whole = integerPart(value);
    return whole.size() > Overflow.size() || (whole.size() == Overflow.size() && whole >= Overflow);
}

// The volume a text writes, or nullopt when it is no volume: not a number by the syntax, beyond
// the single range, or with a non-zero digit beyond the 100th decimal place.
std::optional<Fixed> referenceVolume(const QString &text, const QLocale &locale)
{
    QString t = text.trimmed();
    t.replace(QChar(u'\u2212'), QLatin1Char('-'));
    if (locale.decimalPoint() == QLatin1String(","))
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    static const QRegularExpression number(QStringLiteral("^([-+]?)([0-9]*)(?:\\.([0-9]*))?(?:[eE]([-+]?)([0-9]+))?$"));
    const QRegularExpressionMatch m = number.match(t);
    if (!m.hasMatch() || m.captured(2).size() + m.captured(3).size() == 0)
        return std::nullopt;
    const std::string mantissa = (m.captured(2) + m.captured(3)).toStdString();
    const int pointAt = int(m.captured(2).size());

    Fixed value;
    const size_t firstDigit = mantissa.find_first_not_of('0');
    if (firstDigit == std::string::npos)
        return value; // zero, whatever its exponent
    QString exponentText = m.captured(5);
    while (exponentText.size() > 1 && exponentText.front() == u'0')
        exponentText.remove(0, 1);
    // The fuzzer's texts are far shorter than such an exponent: beyond every bound.
    if (exponentText.size() > 7)
        return std::nullopt;
    const qint64 exponent = (m.captured(4) == QLatin1String("-") ? -1 : 1) * exponentText.toLongLong();
    const size_t lastDigit = mantissa.find_last_not_of('0');
    const qint64 highest = pointAt - 1 - qint64(firstDigit) + exponent;
    const qint64 lowest = pointAt - 1 - qint64(lastDigit) + exponent;
    if (highest >= qint64(Overflow.size()) || lowest < -FractionDigits)
        return std::nullopt;
    for (size_t j = firstDigit; j <= lastDigit; ++j) {
        const qint64 power = pointAt - 1 - qint64(j) + exponent;
        value.digits[size_t(IntegerDigits - 1 - power)] = mantissa[j];
    }
    value.negative = m.captured(1) == QLatin1String("-");
    if (beyondSingle(value))
        return std::nullopt;
    return value;
}

// Digit by digit, from the right; `larger` is not below `smaller` where they are subtracted.
std::string addDigits(const std::string &a, const std::string &b)
{
    std::string sum(a.size(), '0');
    int carry = 0;
    for (size_t k = a.size(); k-- > 0;) {
        const int d = (a[k] - '0') + (b[k] - '0') + carry;
        sum[k] = char('0' + d % 10);
        carry = d / 10;
    }
    return sum;
}

std::string subtractDigits(const std::string &larger, const std::string &smaller)
{
    std::string difference(larger.size(), '0');
    int borrow = 0;
    for (size_t k = larger.size(); k-- > 0;) {
        int d = (larger[k] - '0') - (smaller[k] - '0') - borrow;
        borrow = d < 0;
        difference[k] = char('0' + d + 10 * borrow);
    }
    return difference;
}

void addTo(Fixed &total, const Fixed &volume)
{
    if (total.negative == volume.negative) {
        total.digits = addDigits(total.digits, volume.digits);
    } else if (total.digits >= volume.digits) {
        total.digits = subtractDigits(total.digits, volume.digits);
    } else {
        total.digits = subtractDigits(volume.digits, total.digits);
        total.negative = volume.negative;
    }
    if (total.digits.find_first_not_of('0') == std::string::npos)
        total.negative = false;
}

// "#.0" by hand: the hundredths digit tells whether the rest reaches half a tenth.
QString referenceTenths(const Fixed &total, const QLocale &locale)
{
    std::string tenths = total.digits.substr(0, IntegerDigits + 1);
    if (total.digits[IntegerDigits + 1] >= '5') {
        std::string one(tenths.size(), '0');
        one.back() = '1';
        tenths = addDigits(tenths, one);
    }
    Fixed rounded;
    rounded.digits = tenths + std::string(FractionDigits - 1, '0');
    const std::string whole = integerPart(rounded);
    const char tenth = tenths.back();
    const bool minus = total.negative && !(whole.empty() && tenth == '0');
    return QString::fromStdString((minus ? "-" : "") + whole) + locale.decimalPoint() + QLatin1Char(tenth);
}

std::optional<QList<VolumeRow>> referenceTable(const Intervals &intervals, const QLocale &locale)
{
    if (intervals.size() < 2 || intervals.size() - 1 > MaxVolumeRows)
        return std::nullopt;
    QList<VolumeRow> rows{{intervals[1].InitialDepth, QStringLiteral("0.0")}};
    Fixed total;
    for (qsizetype i = 2; i < intervals.size(); ++i) {
        const IntervalRecord &above = intervals[i - 1];
        const QString volumeText = above.CutVolume.isEmpty() ? above.FillVolume : above.CutVolume;
        const std::optional<Fixed> volume = referenceVolume(volumeText, locale);
        if (!volume)
            return std::nullopt;
        addTo(total, *volume);
        if (beyondSingle(total))
            return std::nullopt;
        rows.append({intervals[i].InitialDepth, referenceTenths(total, locale)});
    }
    return rows;
}

void checkTable(const Intervals &intervals, const QLocale &locale)
{
    const std::optional<QList<VolumeRow>> table = buildVolumeTable(intervals, locale);
    const std::optional<QList<VolumeRow>> expected = referenceTable(intervals, locale);
    FUZZ_CHECK_EQUAL(table.has_value(), expected.has_value());
    if (!table)
        return;
    FUZZ_CHECK_EQUAL(table->size(), intervals.size() - 1);
    for (qsizetype k = 0; k < table->size(); ++k) {
        FUZZ_CHECK_EQUAL(table->at(k).depth, intervals[k + 1].InitialDepth);
        FUZZ_CHECK_EQUAL(table->at(k).volume, expected->at(k).volume);
    }
}

// ---- The single-precision conversion ----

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
    // The shortcut of the converter: the value the text reads as, told by the formatting itself.
    std::optional<float> shown;
    FUZZ_CHECK_EQUAL(LocaleNumbers(locale).formatTenths(value, shown), text);
    FUZZ_CHECK(sameSingle(shown, back));
    FUZZ_CHECK_EQUAL(formatTenths(*back, locale), text);
    FUZZ_CHECK(std::fabs(double(*back) - double(value)) <= 0.05 + std::fabs(double(value)) * 1e-6);
}

// The nearest single of an exact number, as the plain library reads its digits (a 1 just below
// the first MaxDigits places stands for digits that were dropped: no tie between two singles has
// that many); below the single range it is zero.
float nearestSingle(const Decimal &number)
{
    if (number.isZero())
        return 0.0f;
    std::string digits;
    for (int k = 0; k < number.count; ++k)
        digits += char('0' + number.digits[k]);
    qint64 exponent = number.exponent;
    if (number.truncated) {
        digits += std::string(size_t(Decimal::MaxDigits - number.count), '0') + '1';
        exponent = number.top() - (Decimal::MaxDigits + 1);
    }
    digits += 'e' + std::to_string(exponent);
    float single = 0.0f;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), single);
    if (error == std::errc::result_out_of_range)
        single = 0.0f;
    return number.negative ? -single : single;
}

void checkText(const QString &text, const QLocale &locale)
{
    const std::optional<float> value = textToSingle(text, locale);
    FUZZ_CHECK(sameSingle(LocaleNumbers(locale).textToSingle(text), value));
    if (const auto slow = slowSingle(text, locale)) {
        if (!sameSingle(value, *slow)) {
            std::fprintf(stderr, "text %s reads as %a, the slow way gives %a (%d %d)\n", fuzzQuoted(text).constData(),
                         double(value.value_or(-1)), double(slow->value_or(-1)), value.has_value(), slow->has_value());
            std::abort();
        }
    }
    if (!value)
        return;
    FUZZ_CHECK(std::isfinite(*value));
    checkTenths(*value, locale);

    // What the single conversion takes, the exact reader takes as the same number.
    Decimal number;
    if (!DecimalReader(locale).read(text, number)) {
        std::fprintf(stderr, "text %s reads as a single but not as a decimal\n", fuzzQuoted(text).constData());
        std::abort();
    }
    if (nearestSingle(number) != *value) {
        std::fprintf(stderr, "text %s reads as the single %a, as a decimal nearest %a\n", fuzzQuoted(text).constData(),
                     double(*value), double(nearestSingle(number)));
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const QLocale c = QLocale::c();
    static const QLocale german(QLocale::German, QLocale::Germany);
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const Intervals intervals = intervalsOf(bytes);
    checkTable(intervals, c);
    checkTable(intervals, german);
    for (const IntervalRecord &record : intervals) {
        for (const QString &text : {record.InitialDepth, record.CutVolume, record.FillVolume}) {
            checkText(text, c);
            checkText(text, german);
        }
    }
    return 0;
}
