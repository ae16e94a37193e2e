/*
 * Turns whole numbers, tenths of a volume or units of a depth, into text by placing a decimal
 * separator among their digits. A QString path takes any size and separator; a byte path writes
 * 64-bit figures straight into a CSV field. The constructor settles which separators allow the
 * byte path and marks the others with 0, and the write methods fall back to QString for those and
 * for values beyond 64 bits. Both paths have to give the same text for a figure, so a change to
 * one needs its twin in the other.
 */
#include "volume/figuretext.h"

#include "volume/volumeledger.h"

#include <charconv>

char plainDecimalPoint(const QLocale &locale)
{
    const QString point = locale.decimalPoint();
    return point.size() == 1 && point[0].unicode() < 0x80 && locale.zeroDigit() == QLatin1String("0")
               ? char(point[0].unicode())
               : 0;
}

// Pads with zeros until one digit stands before the point: -5 at 2 places has the digits "5",
// which become "005" and split into "0" and "05", giving "-0.05".
QString fixedPointText(const ExactInt &units, int places, const QString &point)
{
    std::string digits = units.magnitudeDigits();
    if (int(digits.size()) <= places)
        digits.insert(0, size_t(places + 1 - int(digits.size())), '0');
    const size_t whole = digits.size() - size_t(places);
    QString text;
    if (units.isNegative())
        text += u'-';
    text += QLatin1String(digits.data(), qsizetype(whole));
    if (places > 0) {
        text += point;
        text += QLatin1String(digits.data() + whole, qsizetype(places));
    }
    return text;
}

QString tenthsText(const TenthsWriter &writer, const ExactInt &tenths, bool plain)
{
    // Needs at least one digit, since the last is split off as the tenth: 4 leaves nothing before
    // the point, and 1173 leaves "117".
    const std::string digits = tenths.magnitudeDigits();
    std::string_view whole(digits.data(), digits.size() - 1);
    if (whole.empty() && plain)
        whole = "0";
    return writer.text(tenths.isNegative(), whole, digits.back() - '0');
}

FigureText::FigureText(const VolumeLedger &ledger, int depthPlaces)
    : m_writer(ledger.numbers().locale())
    , m_point(plainDecimalPoint(ledger.numbers().locale()))
    , m_depthPoint(ledger.numbers().depthPoint())
    , m_depthPlaces(depthPlaces)
{
    // A field with a decimal comma goes in quotes, which the QString path writes.
    m_point = m_point == ',' ? 0 : m_point;
    // The locale's own digits need no check here, unlike in plainDecimalPoint(), because
    // fixedPointText() writes depths in Latin-1 digits under any locale.
    m_depthPoint8 = m_depthPoint.size() == 1 && m_depthPoint[0].unicode() < 0x80 && m_depthPoint != QLatin1String(",")
                        ? char(m_depthPoint[0].unicode())
                        : 0;
}

void FigureText::writeTenths(TableText::CsvWriter &writer, const ExactInt &tenths) const
{
    if (const std::optional<std::int64_t> small = tenths.toInt64())
        writeTenths(writer, *small);
    else
        writer.field(this->tenths(tenths));
}

void FigureText::writeTenths(TableText::CsvWriter &writer, std::int64_t tenths) const
{
    if (m_point == 0 || tenths == INT64_MIN) {
        writer.field(this->tenths(ExactInt(tenths)));
        return;
    }
    writer.plainFieldWith(64, [&](char *out) { return tenthsChars(tenths, out); });
}

void FigureText::writeDepth(TableText::CsvWriter &writer, const ExactInt &units) const
{
    if (const std::optional<std::int64_t> small = units.toInt64())
        writeDepth(writer, *small);
    else
        writer.field(depth(units));
}

void FigureText::writeDepth(TableText::CsvWriter &writer, std::int64_t units) const
{
    if (m_depthPoint8 == 0 || m_depthPlaces > 30 || units == INT64_MIN) {
        writer.field(depth(ExactInt(units)));
        return;
    }
    writer.plainFieldWith(64, [&](char *out) { return depthChars(units, out); });
}

char *FigureText::tenthsChars(std::int64_t tenths, char *out) const
{
    // Negated as unsigned, which is defined for every value, even INT64_MIN, where -tenths would
    // overflow.
    const std::uint64_t magnitude = tenths < 0 ? 0 - std::uint64_t(tenths) : std::uint64_t(tenths);
    if (tenths < 0)
        *out++ = '-';
    out = std::to_chars(out, out + 20, magnitude / 10).ptr;
    *out++ = m_point;
    *out++ = char('0' + magnitude % 10);
    return out;
}

// Gives the text of fixedPointText() without building a string. At 2 places, 11730 has 5 digits,
// so `whole` is 3 and the result "117.30"; -5 has one, so `whole` is -1, and one zero goes in
// after the point: "-0.05". The callers' limit of 30 places keeps the longest result, sign, zero,
// point and 30 digits, at 33 bytes, well inside the 64 they reserve.
char *FigureText::depthChars(std::int64_t units, char *out) const
{
    const std::uint64_t magnitude = units < 0 ? 0 - std::uint64_t(units) : std::uint64_t(units);
    char digits[24];
    const int count = int(std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
    if (units < 0)
        *out++ = '-';
    const int whole = count - m_depthPlaces;
    if (whole <= 0) {
        *out++ = '0';
    } else {
        std::copy(digits, digits + whole, out);
        out += whole;
    }
    if (m_depthPlaces > 0) {
        *out++ = m_depthPoint8;
        for (int k = whole; k < 0; ++k)
            *out++ = '0';
        // With no whole part, all the digits belong after the point, so the copy starts at 0 and
        // not at a negative index.
        const int from = std::max(whole, 0);
        std::copy(digits + from, digits + count, out);
        out += count - from;
    }
    return out;
}
