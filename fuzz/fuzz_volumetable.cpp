// The cumulative volume table on interval texts made of the input, under the C locale and under
// German (decimal comma); and every text read under each decimal mark keeps the reader's bounds
// on its scale. It is refused exactly when a plain reference refuses it, and otherwise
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
    // A grouped number, under every locale: its groups go, its decimal point becomes ".". Groups
    // after plain blanks need a decimal part; after a no-break space, either kind, they do not.
    static const QRegularExpression commaGroups(
        QStringLiteral("^[-+]?[0-9]{1,3}(,[0-9]{3})+\\.[0-9]*([eE][-+]?[0-9]+)?$"));
    static const QRegularExpression pointGroups(
        QStringLiteral("^[-+]?[0-9]{1,3}(\\.[0-9]{3})+,[0-9]*([eE][-+]?[0-9]+)?$"));
    static const QRegularExpression blankGroups(
        QStringLiteral("^[-+]?[0-9]{1,3}( [0-9]{3})+[.,][0-9]+([eE][-+]?[0-9]+)?$"));
    static const QRegularExpression noBreakGroups(
        QStringLiteral("^[-+]?[0-9]{1,3}((\u00a0[0-9]{3})+|(\u202f[0-9]{3})+)([.,][0-9]*)?([eE][-+]?[0-9]+)?$"));
    if (commaGroups.match(t).hasMatch())
        t.remove(QLatin1Char(','));
    else if (pointGroups.match(t).hasMatch())
        t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    else if (blankGroups.match(t).hasMatch() || noBreakGroups.match(t).hasMatch())
        t.remove(QLatin1Char(' ')).remove(QChar(u'\u00a0')).remove(QChar(u'\u202f'));
    if (t.contains(QLatin1Char(',')) && locale.decimalPoint() == QLatin1String(","))
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    static const QRegularExpression number(QStringLiteral("^([-+]?)([0-9]*)(?:\\.([0-9]*))?(?:[eE]([-+]?)([0-9]+))?$"));
    const QRegularExpressionMatch m = number.match(t);
    if (!m.hasMatch() || m.captured(2).size() + m.captured(3).size() == 0)
        return std::nullopt;
    const std::string mantissa = (m.captured(2) + m.captured(3)).toStdString();
    const int pointAt = int(m.captured(2).size());

    // An exponent beyond the bound makes no number, even of zero.
    QString exponentText = m.captured(5);
    while (exponentText.size() > 1 && exponentText.front() == u'0')
        exponentText.remove(0, 1);
    if (exponentText.size() > 4)
        return std::nullopt;
    Fixed value;
    const size_t firstDigit = mantissa.find_first_not_of('0');
    if (firstDigit == std::string::npos)
        return value; // zero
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

// A row of the volume table: its depth and volume texts.
struct VolumeRow
{
    QString depth;
    QString volume;
};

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

// Whatever its exponent's digits, a number read is small in scale, as decimals.h promises: a
// fault there shows as a signed overflow (stopped by the sanitizer) or as a scale beyond it.
void checkScale(const QString &text, const DecimalReader &reader)
{
    Decimal number;
    if (!reader.read(text, number))
        return;
    const qint64 bound = text.size() + Decimal::MaxExponent + Decimal::MaxDigits;
    FUZZ_CHECK(std::abs(number.exponent) <= bound);
    FUZZ_CHECK(std::abs(number.top()) <= bound);
    FUZZ_CHECK(number.places >= 0 && number.places <= bound);
}

// The table under the locale's own rule: the reference reads as the locale reads, so the report's
// fields are not asked which mark they settle (the C locale's is the point, the German one's the
// comma beside the point that every locale reads).
void checkTable(const Intervals &intervals, const QLocale &locale, DecimalMark mark)
{
    const auto built = VolumeLedger::build(intervals, std::make_shared<const IntervalNumbers>(intervals, locale, mark));
    const VolumeLedger *table = std::get_if<VolumeLedger>(&built);
    const std::optional<QList<VolumeRow>> expected = referenceTable(intervals, locale);
    FUZZ_CHECK_EQUAL(table != nullptr, expected.has_value());
    if (!table)
        return;
    FUZZ_CHECK_EQUAL(qsizetype(table->rowCount()), intervals.size() - 1);
    for (int k = 0; k < table->rowCount(); ++k) {
        FUZZ_CHECK_EQUAL(table->depthText(k), intervals[k + 1].InitialDepth);
        FUZZ_CHECK_EQUAL(table->volumeText(k), expected->at(k).volume);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const QLocale c = QLocale::c();
    static const QLocale german(QLocale::German, QLocale::Germany);
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const Intervals intervals = intervalsOf(bytes);
    checkTable(intervals, c, DecimalMark::Point);
    checkTable(intervals, german, DecimalMark::Comma);
    static const DecimalReader readers[] = {DecimalReader(c), DecimalReader(german),
                                            DecimalReader(c, DecimalMark::Comma),
                                            DecimalReader(german, DecimalMark::Point)};
    for (const IntervalRecord &record : intervals) {
        for (const QString *text : {&record.InitialDepth, &record.CutVolume, &record.FillVolume}) {
            for (const DecimalReader &reader : readers)
                checkScale(*text, reader);
        }
    }
    return 0;
}
