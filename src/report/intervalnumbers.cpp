#include "report/intervalnumbers.h"

#include <QStringTokenizer>

#include <algorithm>

namespace {

using Field = IntervalNumbers::Field;
using State = IntervalNumbers::State;

// A field that is not one number, but two or more with blanks between them. Its last word is
// read first: where a further column holds words, that is usually the one that is no number.
bool twoNumbers(QStringView text, const DecimalReader &reader)
{
    text = text.trimmed();
    const qsizetype lastBlank = text.lastIndexOf(QChar(u' '));
    Decimal number;
    if (lastBlank < 0 || !reader.read(text.sliced(lastBlank + 1), number))
        return false;
    for (const QStringView word : qTokenize(text.first(lastBlank), QChar(u' '), Qt::SkipEmptyParts)) {
        if (!reader.read(word, number))
            return false;
    }
    return true;
}

// A number as read: its digits as a whole number times 10^exponent, and the places its text
// writes.
struct Reading
{
    bool negative = false;
    std::uint64_t digits = 0; // where the number has at most 18 significant digits
    int count = 0;            // digits kept in `digits`; -1 where there are more
    qint64 exponent = 0;
    qint64 places = 0;
};

// What readPlain made of a text: a short plain number in the Reading, a long one in the Decimal,
// or neither.
enum class Plain { No, Short, Long };

// A plain number of more significant digits than 64 bits hold, its digits from `from`, as the
// reader keeps it: `count` digits from the first that is not a zero, without the trailing zeros
// (the point skipped).
Plain readLong(const char16_t *from, int count, qint64 exponent, qint64 places, bool negative, Decimal &number)
{
    if (count > Decimal::MaxDigits)
        return Plain::No; // the reader keeps the first digits and notes the rest
    while (*from == u'0' || *from == u'.')
        ++from;
    int k = 0;
    for (const char16_t *p = from; k < count; ++p) {
        if (*p != u'.')
            number.digits[k++] = char(*p - u'0');
    }
    number.count = count;
    number.truncated = false;
    number.negative = negative;
    number.exponent = exponent;
    number.places = places;
    return Plain::Long;
}

// Most report numbers are plain: "-12.35", "100.00". These are read here in one short pass, as
// DecimalReader would read them under every locale: those of up to 18 significant digits into
// `read`, longer ones up to Decimal::MaxDigits into `number`. Anything else goes to the reader.
Plain readPlain(QStringView text, Reading &read, Decimal &number)
{
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    const bool negative = p != end && *p == u'-';
    p += negative;
    std::uint64_t digits = 0;
    // The digits up to the last that is not a zero, and the zeros after it: the number without its
    // trailing zeros, as the reader keeps it, with no division to strip them.
    std::uint64_t kept = 0;
    int zeros = 0;
    // Digits are taken without a check of their own: more than 18 from the first that is not a
    // zero go to readLong once they are counted, and what they did to `digits` no longer matters.
    const auto take = [&] {
        const char16_t *const from = p;
        for (; p != end; ++p) {
            const unsigned d = unsigned(*p) - u'0';
            if (d > 9)
                break;
            digits = digits * 10 + d;
            kept = d != 0 ? digits : kept;
            zeros = d != 0 ? 0 : zeros + 1;
        }
        return qsizetype(p - from);
    };
    const auto skipZeros = [&] {
        const char16_t *const from = p;
        while (p != end && *p == u'0')
            ++p;
        return qsizetype(p - from);
    };
    const qsizetype wholeZeros = skipZeros();
    const qsizetype significantWhole = take();
    qsizetype fraction = 0;
    qsizetype significant = significantWhole;
    if (p != end && *p == u'.') {
        ++p;
        const qsizetype fractionZeros = significantWhole == 0 ? skipZeros() : 0;
        const qsizetype rest = take();
        fraction = fractionZeros + rest;
        significant += rest;
        if (fraction <= 0 || fraction > 18)
            return Plain::No;
    }
    if (p != end || wholeZeros + significantWhole + fraction == 0)
        return Plain::No;
    if (significant > 18)
        return readLong(text.utf16() + negative, int(significant) - zeros, zeros - fraction, fraction, negative,
                        number);
    read.digits = kept;
    read.count = kept == 0 ? 0 : int(significant) - zeros;
    read.exponent = kept == 0 ? 0 : zeros - fraction;
    read.places = fraction;
    read.negative = negative && kept != 0;
    return Plain::Short;
}

Reading readOf(const Decimal &number)
{
    Reading read;
    read.negative = number.negative;
    read.exponent = number.exponent;
    read.places = number.places;
    read.count = number.count <= 18 ? number.count : -1;
    for (int k = 0; k < number.count && read.count >= 0; ++k)
        read.digits = read.digits * 10 + std::uint64_t(number.digits[k]);
    return read;
}

// A number's units at `scale` places (scale + exponent >= 0), in 64 bits where they fit.
void appendUnits(ExactColumn &column, const Reading &read, const Decimal *number, int scale)
{
    const qint64 shift = read.exponent + scale;
    if (read.count == 0) {
        column.append(std::int64_t(0));
        return;
    }
    // The most digits that 10^shift may multiply within 64 bits, without a division for each.
    static constexpr auto Fitting = [] {
        std::array<std::uint64_t, 19> most{};
        for (size_t k = 0; k < most.size(); ++k)
            most[k] = std::uint64_t(INT64_MAX / PowersOfTen[k]);
        return most;
    }();
    if (read.count > 0 && shift <= 18 && read.digits <= Fitting[size_t(shift)]) {
        const std::int64_t units = std::int64_t(read.digits) * PowersOfTen[shift];
        column.append(read.negative ? -units : units);
        return;
    }
    if (number) {
        column.append(ExactInt::fromDigits(number->digits, number->count, int(shift), number->negative));
        return;
    }
    char digits[20];
    int count = 0;
    for (std::uint64_t rest = read.digits; rest != 0; rest /= 10)
        digits[count++] = char(rest % 10);
    std::reverse(digits, digits + count);
    column.append(ExactInt::fromDigits(digits, count, int(shift), read.negative));
}

} // namespace

IntervalNumbers::IntervalNumbers()
    : m_locale(QLocale::c())
    , m_depthPoint(QStringLiteral("."))
{
}

IntervalNumbers::IntervalNumbers(const Intervals &intervals, const QLocale &locale, DecimalMark chosen)
    : m_locale(locale)
    , m_mark(chosen)
{
    const int count = int(std::max<qsizetype>(intervals.size() - 2, 0));
    // The decimal mark belongs to the report: its own fields say which, where the user chose none.
    if (m_mark == DecimalMark::Locale) {
        // A text without a comma settles the point or nothing: the first field that settles it is
        // enough; one without either mark settles nothing. (Records that hold texts of their own
        // have no report text to ask.)
        const QString &text = intervals.text();
        const bool anyComma = text.isEmpty() || text.contains(u',');
        const bool anyMark = anyComma || text.contains(u'.');
        DecimalMarkFinder finder;
        for (int row = 1; anyMark && row <= count; ++row) {
            const IntervalRecord &record = intervals[row];
            for (const QString *field :
                 {&record.InitialDepth, &record.EndDepth, &record.CutVolume, &record.FillVolume}) {
                if (!field->isEmpty())
                    finder.note(*field);
            }
            if ((finder.settledPoint() && (finder.settledComma() || !anyComma)))
                break;
        }
        m_mark = finder.mark();
    }
    const DecimalReader reader(locale, m_mark);
    m_states.resize(size_t(count));
    for (auto &places : m_places)
        places.resize(size_t(count), 0);
    for (ExactColumn &column : m_units)
        column.reserve(count);

    // One pass: each number goes in at the finest unit seen so far, and a number of more places
    // moves its two columns to a finer unit, which most reports never need after their first row.
    int scales[2] = {0, 0}; // depths, volumes
    for (int row = 1; row <= count; ++row) {
        const IntervalRecord &record = intervals[row];
        std::array<State, 4> &states = m_states[size_t(row - 1)];
        const std::array<const QString *, 4> texts{&record.InitialDepth, &record.EndDepth, &record.CutVolume,
                                                   &record.FillVolume};
        for (const Field field : {Initial, End, Cut, Fill}) {
            State &state = states[field];
            ExactColumn &column = m_units[field];
            const QString &text = *texts[field];
            const bool depth = field == Initial || field == End;
            // An interval usually starts where the one before ended, in the same text, which the
            // division shares rather than copies.
            const auto sameText = [](const QString &a, const QString &b) {
                return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
            };
            if (field == Initial && row > 1 && sameText(text, intervals[row - 1].EndDepth)) {
                state = m_states[size_t(row - 2)][End];
                m_places[0][size_t(row - 1)] = m_places[1][size_t(row - 2)];
                const ExactColumn &ends = m_units[End];
                if (state != Read)
                    column.append(std::int64_t(0));
                else if (ends.isSmall())
                    column.append(ends.smallAt(row - 2));
                else
                    column.append(ends.at(row - 2));
                continue;
            }
            state = NotNumber;
            Reading read;
            Decimal number;
            const Plain kind = readPlain(text, read, number);
            const bool plain = kind == Plain::Short;
            if (text.isEmpty()) {
                state = Empty;
            } else if (kind == Plain::No && !reader.read(text, number)) {
                if (field == Fill && twoNumbers(text, reader))
                    state = TwoNumbers;
            } else {
                if (!plain)
                    read = readOf(number);
                const qint64 places = depth ? std::max<qint64>(read.places, read.count == 0 ? 0 : -read.exponent)
                                            : (read.count == 0 ? 0 : -read.exponent);
                if (plain
                    || (depth ? !number.truncated && places <= MaxDepthPlaces && number.top() <= MaxDepthDigits
                              : isVolume(number)))
                    state = Read;
                else if (depth)
                    state = TooLong;
                if (state == Read) {
                    int &scale = scales[depth ? 0 : 1];
                    if (places > scale) {
                        const Field first = depth ? Initial : Cut;
                        m_units[first].rescale(int(places) - scale);
                        m_units[first + 1].rescale(int(places) - scale);
                        scale = int(places);
                    }
                    if (depth)
                        m_places[field == End][size_t(row - 1)] = quint8(places);
                    appendUnits(column, read, plain ? nullptr : &number, scale);
                    continue;
                }
            }
            column.append(std::int64_t(0));
        }
    }
    m_depthPlaces = scales[0];
    m_volumePlaces = scales[1];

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
                       ? depthPointOf(m_mark, locale, {intervals[1].InitialDepth, intervals.constLast().InitialDepth})
                       : depthPointOf(m_mark, locale, {});
}

QString IntervalNumbers::markNote() const
{
    return differsFromLocale(m_mark, m_locale) ? QStringLiteral("numbers read with a ") + decimalMarkName(m_mark)
                                               : QString();
}

QString IntervalNumbers::depthPointOf(DecimalMark mark, const QLocale &locale,
                                      std::initializer_list<QStringView> depths)
{
    // The separator the depths themselves are written with, of those the mark reads; else ".".
    const QString comma = QStringLiteral(",");
    const QString localePoint = locale.decimalPoint();
    for (const QStringView depth : depths) {
        if (commaIsDecimalPoint(mark, locale) && depth.contains(comma))
            return comma;
        if (mark == DecimalMark::Locale && localePoint != QLatin1String(".") && depth.contains(localePoint))
            return localePoint;
    }
    return QStringLiteral(".");
}
