#include "report/intervalnumbers.h"

#include <algorithm>

namespace {

using Field = IntervalNumbers::Field;
using State = IntervalNumbers::State;

// A number as read, in a compact form: its digits as one whole number where they fit 64 bits,
// else a note to read its text again where its value is needed (the rare volume of many digits).
struct Compact
{
    std::uint64_t digits = 0;
    qint64 exponent = 0;
    bool negative = false;
    bool isLong = false;
};

constexpr int CompactDigits = 19;

Compact compactOf(const Decimal &number)
{
    Compact c;
    c.exponent = number.exponent;
    c.negative = number.negative;
    c.isLong = number.count > CompactDigits;
    for (int k = 0; k < number.count && !c.isLong; ++k)
        c.digits = c.digits * 10 + std::uint64_t(number.digits[k]);
    return c;
}

// The places after the point that a number needs or writes.
qint64 placesOf(const Decimal &number)
{
    return std::max<qint64>(number.places, number.isZero() ? 0 : -number.exponent);
}

// A field that is not one number, but two or more with blanks between them.
bool twoNumbers(QStringView text, const DecimalReader &reader)
{
    const QList<QStringView> words = text.trimmed().split(u' ', Qt::SkipEmptyParts);
    if (words.size() < 2)
        return false;
    Decimal number;
    return std::all_of(words.begin(), words.end(), [&](QStringView word) { return reader.read(word, number); });
}

ExactInt unitsOf(const Compact &c, const QString &text, const DecimalReader &reader, int scale)
{
    if (c.digits == 0 && !c.isLong)
        return {};
    const qint64 shift = c.exponent + scale;
    if (!c.isLong) {
        constexpr std::uint64_t Powers[] = {1,
                                            10,
                                            100,
                                            1000,
                                            10000,
                                            100000,
                                            1000000,
                                            10000000,
                                            100000000,
                                            1000000000,
                                            10000000000,
                                            100000000000,
                                            1000000000000,
                                            10000000000000,
                                            100000000000000,
                                            1000000000000000,
                                            10000000000000000,
                                            100000000000000000,
                                            1000000000000000000};
        if (shift <= 18 && c.digits <= std::uint64_t(INT64_MAX) / Powers[shift]) {
            const std::int64_t units = std::int64_t(c.digits * Powers[shift]);
            return c.negative ? -units : units;
        }
        char digits[CompactDigits + 1];
        int count = 0;
        for (std::uint64_t rest = c.digits; rest != 0; rest /= 10)
            digits[count++] = char(rest % 10);
        std::reverse(digits, digits + count);
        return ExactInt::fromDigits(digits, count, int(shift), c.negative);
    }
    Decimal number;
    reader.read(text, number);
    return ExactInt::fromDigits(number.digits, number.count, int(number.exponent + scale), number.negative);
}

const QString &fieldText(const IntervalRecord &record, Field field)
{
    switch (field) {
    case IntervalNumbers::Initial:
        return record.InitialDepth;
    case IntervalNumbers::End:
        return record.EndDepth;
    case IntervalNumbers::Cut:
        return record.CutVolume;
    case IntervalNumbers::Fill:
        break;
    }
    return record.FillVolume;
}

} // namespace

IntervalNumbers::IntervalNumbers()
    : m_locale(QLocale::c())
    , m_depthPoint(QStringLiteral("."))
{
}

IntervalNumbers::IntervalNumbers(const Intervals &intervals, const QLocale &locale)
    : m_locale(locale)
{
    const int count = int(std::max<qsizetype>(intervals.size() - 2, 0));
    const DecimalReader reader(locale);
    m_states.resize(size_t(count));
    for (auto &places : m_places)
        places.resize(size_t(count), 0);
    std::vector<std::array<Compact, 4>> compact(static_cast<size_t>(count));

    // The numbers are read once; their units follow once the smallest places are known.
    qint64 depthPlaces = 0;
    qint64 volumePlaces = 0;
    for (int row = 1; row <= count; ++row) {
        const IntervalRecord &record = intervals[row];
        for (const Field field : {Initial, End, Cut, Fill}) {
            State &state = m_states[size_t(row - 1)][field];
            const QString &text = fieldText(record, field);
            // An interval usually starts where the one before ended, in the same text.
            if (field == Initial && row > 1 && text == intervals[row - 1].EndDepth) {
                state = m_states[size_t(row - 2)][End];
                compact[size_t(row - 1)][field] = compact[size_t(row - 2)][End];
                m_places[0][size_t(row - 1)] = m_places[1][size_t(row - 2)];
                continue;
            }
            if (text.isEmpty()) {
                state = Empty;
                continue;
            }
            Decimal number;
            if (!reader.read(text, number)) {
                state = field == Fill && twoNumbers(text, reader) ? TwoNumbers : NotNumber;
                continue;
            }
            if (field == Cut || field == Fill) {
                if (!isVolume(number)) {
                    state = NotNumber;
                    continue;
                }
                if (!number.isZero())
                    volumePlaces = std::max(volumePlaces, -number.exponent);
            } else {
                const qint64 places = placesOf(number);
                if (number.truncated || places > MaxDepthPlaces || number.top() > MaxDepthDigits) {
                    state = TooLong;
                    continue;
                }
                depthPlaces = std::max(depthPlaces, places);
                m_places[field == End][size_t(row - 1)] = quint8(places);
            }
            state = Read;
            compact[size_t(row - 1)][field] = compactOf(number);
        }
    }
    m_depthPlaces = int(depthPlaces);
    m_volumePlaces = int(volumePlaces);

    for (ExactColumn &column : m_units)
        column.reserve(count);
    for (int row = 1; row <= count; ++row) {
        for (const Field field : {Initial, End, Cut, Fill}) {
            const bool read = m_states[size_t(row - 1)][field] == Read;
            const int scale = field == Initial || field == End ? m_depthPlaces : m_volumePlaces;
            m_units[field].append(
                read ? unitsOf(compact[size_t(row - 1)][field], fieldText(intervals[row], field), reader, scale)
                     : ExactInt());
        }
    }

    for (int row = 1; row <= count; ++row) {
        if (!isRead(row, Initial) || !isRead(row, End))
            continue;
        const int order = ExactInt::compare(units(row, End), units(row, Initial));
        if (order != 0) {
            m_direction = order < 0 ? Direction::Up : Direction::Down;
            break;
        }
    }

    m_depthPoint = intervals.size() > 1
                       ? depthPointOf(locale, {intervals[1].InitialDepth, intervals.constLast().InitialDepth})
                       : QStringLiteral(".");
}

QString IntervalNumbers::depthPointOf(const QLocale &locale, std::initializer_list<QStringView> depths)
{
    const QString localePoint = locale.decimalPoint();
    if (localePoint != QLatin1String(".")) {
        for (const QStringView depth : depths) {
            if (depth.contains(localePoint))
                return localePoint;
        }
    }
    return QStringLiteral(".");
}
