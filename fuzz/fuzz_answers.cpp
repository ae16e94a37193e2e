// The answers between the depths, on interval lists that a small grammar draws from the input:
// depths of many digits or places, written plainly or with exponents, negative ones, gaps,
// intervals of no thickness, falling elevations and depths out of order; volumes from far below
// a tenth to the edge of the single range. The texts are read under the C locale, or under
// German and written with its decimal comma. Each volume at a depth and depth of a volume, or
// its refusal, is the one that a plain reference gives: exact fractions on the decimal digit
// strings of support/schoolbook.h, worked out from the numbers the grammar chose, with nothing
// of the ledger, of its reading or of ExactInt.
#include "common/decimals.h"
#include "fuzzcheck.h"
#include "support/schoolbook.h"
#include "volume/volumeledger.h"

#include <QLocale>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace {

using Schoolbook::Number;

// ---- The input: one byte for each choice, 0 once they run out ----

class Choices
{
public:
    Choices(const std::uint8_t *data, std::size_t size)
        : m_next(data)
        , m_end(data + size)
    {
    }
    bool done() const { return m_next == m_end; }
    int next(int n) { return m_next == m_end ? 0 : *m_next++ % n; }
    template<typename T, std::size_t N>
    const T &pick(const T (&table)[N])
    {
        return table[next(int(N))];
    }

private:
    const std::uint8_t *m_next;
    const std::uint8_t *m_end;
};

// ---- Exact decimals: units x 10^-scale ----

struct Value
{
    Number units;
    qint64 scale = 0;

    bool isZero() const { return units.isZero(); }
};

Value valueOf(const char *text, qint64 scale = 0)
{
    return Value{Schoolbook::parsed(text), scale};
}

// The units of `value` at `scale` places, which hold it exactly.
Number unitsAt(const Value &value, qint64 scale)
{
    if (scale >= value.scale)
        return Schoolbook::shifted(value.units, scale - value.scale);
    const size_t dropped = size_t(value.scale - scale);
    const std::string &digits = value.units.digits;
    if (value.isZero())
        return value.units;
    FUZZ_CHECK(digits.size() > dropped && digits.find_first_not_of('0', digits.size() - dropped) == std::string::npos);
    return Schoolbook::number(value.units.negative, digits.substr(0, digits.size() - dropped));
}

Value operator+(const Value &a, const Value &b)
{
    const qint64 scale = std::max(a.scale, b.scale);
    return Value{unitsAt(a, scale) + unitsAt(b, scale), scale};
}

Value operator-(const Value &a)
{
    return Value{-a.units, a.scale};
}

Value operator-(const Value &a, const Value &b)
{
    return a + -b;
}

Value operator*(const Value &a, const Value &b)
{
    return Value{a.units * b.units, a.scale + b.scale};
}

int compare(const Value &a, const Value &b)
{
    const qint64 scale = std::max(a.scale, b.scale);
    return Schoolbook::compare(unitsAt(a, scale), unitsAt(b, scale));
}

// a / b to the nearest whole number, an exact half away from zero.
Number rounded(const Value &a, const Value &b)
{
    if (b.scale >= a.scale)
        return Schoolbook::rounded(Schoolbook::shifted(a.units, b.scale - a.scale), b.units);
    return Schoolbook::rounded(a.units, Schoolbook::shifted(b.units, a.scale - b.scale));
}

// The power of ten of the last significant digit.
qint64 lastDigitPower(const Value &value)
{
    const std::string &digits = value.units.digits;
    return qint64(digits.size() - 1 - digits.find_last_not_of('0')) - value.scale;
}

// ---- Texts ----

// A field's text, and what the reference knows of it from the choices that wrote it.
struct Text
{
    QString text;
    bool number = false; // whether the text is one number
    Value value;
    qint64 places = 0; // the decimal places the text writes: 2 for "0.50", 3 for "1e-3"
    qint64 top = 0;    // the power of ten of the first significant digit, plus one; 0 for zero
};

std::string zeros(qint64 count)
{
    return std::string(size_t(count), '0');
}

// The value written as the choices say: plainly with as many trailing zeros as chosen, with the
// point after some digit and an exponent, or as digits and an exponent; now and then with a plus
// sign, leading zeros or "-0". `point` is the decimal point the text writes.
Text written(Choices &in, const Value &value, char point)
{
    static const int TrailingZeros[] = {0, 0, 0, 1, 2, 3};
    static const int ManyTrailingZeros[] = {29, 30, 31, 60};
    static const int ZeroExponents[] = {0, 3, -3, -31, 41, -9999};

    Text t;
    t.number = true;
    t.value = value;
    const bool zero = value.isZero();
    // The digits without trailing zeros, and the power of ten of the last of them.
    std::string digits = value.units.digits;
    qint64 last = -value.scale;
    while (!zero && digits.back() == '0') {
        digits.pop_back();
        ++last;
    }
    const qint64 length = qint64(digits.size());
    t.top = zero ? 0 : length + last;

    std::string body;
    qint64 fraction = 0;
    std::optional<qint64> exponent;
    int style = in.next(3);
    if (style == 0 && !zero && (last > 60 || last < -200))
        style = 1; // a plain text of that many zeros says nothing more
    const int trailing = in.next(16) == 15 ? in.pick(ManyTrailingZeros) : in.pick(TrailingZeros);
    if (zero) {
        body = "0";
        if (style != 0)
            exponent = in.pick(ZeroExponents);
    } else if (style == 0) {
        if (last >= 0) {
            body = digits + zeros(last);
        } else {
            const qint64 before = length + last;
            body = before > 0 ? digits.substr(0, size_t(before)) + '.' + digits.substr(size_t(before))
                              : "0." + zeros(-before) + digits;
            fraction = -last;
        }
    } else if (style == 1) {
        const qint64 after = in.next(int(length)); // digits after the point
        body = digits.substr(0, size_t(length - after));
        if (after > 0)
            body += '.' + digits.substr(size_t(length - after));
        fraction = after;
        exponent = last + after;
    } else {
        body = (in.next(4) == 3 ? "00" : "") + digits;
        exponent = last;
    }
    if (trailing > 0 && style != 2) {
        if (fraction == 0)
            body += '.';
        body += zeros(trailing);
        fraction += trailing;
    }
    if (exponent) {
        body += in.next(2) ? 'e' : 'E';
        if (*exponent >= 0 && in.next(4) == 3)
            body += '+';
        body += std::to_string(*exponent);
    }
    const bool minus = value.units.negative || (zero && in.next(8) == 7);
    const std::string sign = minus ? "-" : in.next(8) == 7 ? "+" : "";
    std::replace(body.begin(), body.end(), '.', point);
    t.text = QString::fromStdString(sign + body);
    t.places = std::max<qint64>(fraction - exponent.value_or(0), 0);
    return t;
}

// A text that is not a number under either locale, or an empty one.
Text notNumber(Choices &in)
{
    static const char *const Texts[] = {"", "x", "1 m", "1.2.3", "--5", "e5", "."};
    Text t;
    t.text = QString::fromLatin1(in.pick(Texts));
    return t;
}

// ---- The grammar ----

// A whole number of a few digit patterns: nines, a one or a five and zeros, a four and nines,
// or any digits.
Number drawnDigits(Choices &in, int length)
{
    std::string digits(size_t(length), '0');
    switch (in.next(5)) {
    case 0:
        std::fill(digits.begin(), digits.end(), '9');
        break;
    case 1:
        digits.front() = '1';
        break;
    case 2:
        digits.front() = '5';
        break;
    case 3:
        std::fill(digits.begin(), digits.end(), '9');
        digits.front() = '4';
        break;
    default:
        for (char &c : digits)
            c = char('0' + in.next(10));
        digits.front() = char('1' + in.next(9));
    }
    return Schoolbook::number(false, digits);
}

// A volume or a number asked: the usual sizes, or (`wide`) any from a tenth of a tenth beyond
// 100 places to far beyond the single range.
Value drawnValue(Choices &in, bool wide)
{
    static const int UsualLengths[] = {1, 1, 2, 3, 4, 5, 7, 9, 12, 15, 18, 19, 20, 25, 30};
    static const int UsualPowers[] = {0, 0, -1, -1, -2, -2, -3, -4, -6, -10, -16, -17, -20, 1, 2, 5};
    static const int WideLengths[] = {1, 2, 16, 17, 18, 19, 20, 21, 38, 39, 40, 41, 60, 100, 170};
    static const int WidePowers[] = {0,    -1,   -2,   -15, -18, -19, -30, -31, -38, -39, -40, -60,   -99,
                                     -100, -101, -120, 18,  19,  20,  30,  37,  38,  39,  40,  -9000, 9000};
    if (in.next(12) == 11)
        return Value{};
    const int length = wide ? in.pick(WideLengths) : in.pick(UsualLengths);
    const int power = wide ? in.pick(WidePowers) : in.pick(UsualPowers);
    Number digits = drawnDigits(in, length);
    if (in.next(4) == 3)
        digits = -digits;
    return Value{digits, -power};
}

// A gap, a thickness or a first depth in depth units: mostly none or a few, now and then many
// digits.
Number drawnSize(Choices &in)
{
    static const char *const Sizes[] = {"0", "0", "0", "1", "1", "2", "3", "5", "10", "25", "99", "100", "1000"};
    static const int Lengths[] = {1, 2, 3, 4, 5, 6, 10, 20, 30, 40, 45};
    if (in.next(2) == 0)
        return Schoolbook::parsed(in.pick(Sizes));
    return drawnDigits(in, in.pick(Lengths));
}

// An interval as the grammar drew it.
struct Row
{
    Text initial;
    Text end;
    Text cut;
    Text fill;
};

struct Drawn
{
    const QLocale *locale = nullptr;
    std::vector<Row> rows;
    Text closing; // the closing record's depth: the last end depth
};

const QLocale &cLocale()
{
    static const QLocale c = QLocale::c();
    return c;
}

const QLocale &german()
{
    static const QLocale g(QLocale::German, QLocale::Germany);
    return g;
}

Drawn drawnList(Choices &in)
{
    // The power of ten of a depth unit.
    static const int Units[] = {0, 0, -1, -2, -2, -3, -5, -10, -18, -20, -29, -30, -31, 1, 3, 10, 20, 38};
    Drawn drawn;
    const int flags = in.next(4);
    const bool comma = flags & 1;
    const bool falling = flags & 2;
    drawn.locale = comma ? &german() : &cLocale();
    // German reads "." as well; most of its texts write ",".
    const auto point = [&] { return comma && in.next(4) != 0 ? ',' : '.'; };
    const qint64 unit = in.pick(Units);
    const int count = (in.next(7) + 1) % 7;
    Number position = drawnSize(in);
    if (in.next(2))
        position = -position;
    // Depths grow, or elevations fall; now and then a gap or a thickness runs the other way.
    const auto depth = [&](const Number &at) { return Value{falling ? -at : at, -unit}; };
    const auto step = [&] {
        const Number size = drawnSize(in);
        return in.next(16) == 15 ? -size : size;
    };
    // Each choice in turn, so that an input means the same whatever order a compiler evaluates
    // arguments in.
    const auto volume = [&] {
        const bool wide = in.next(4) == 3;
        const Value value = drawnValue(in, wide);
        return written(in, value, point());
    };
    drawn.closing = written(in, depth(position), point());
    for (int k = 0; k < count; ++k) {
        Row row;
        const Number gap = step();
        position = position + gap;
        if (k > 0 && gap.isZero() && in.next(2))
            row.initial = drawn.rows.back().end; // the text the interval above ends with
        else
            row.initial = in.next(24) == 23 ? notNumber(in) : written(in, depth(position), point());
        position = position + step();
        row.end = in.next(24) == 23 ? notNumber(in) : written(in, depth(position), point());
        // Mostly a cut, else a fill, now and then both; rarely a volume that is not a number.
        switch (in.next(16)) {
        case 10:
        case 11:
        case 12:
            row.fill = volume();
            break;
        case 13:
            row.cut = volume();
            row.fill = in.next(4) == 3 ? notNumber(in) : volume();
            break;
        case 14:
            row.cut = notNumber(in);
            row.fill = volume();
            break;
        case 15:
            row.fill = notNumber(in);
            break;
        default:
            row.cut = volume();
        }
        drawn.rows.push_back(row);
        drawn.closing = row.end;
    }
    return drawn;
}

Intervals intervalsOf(const Drawn &drawn)
{
    Intervals intervals{IntervalRecord{}};
    for (const Row &row : drawn.rows) {
        IntervalRecord record;
        record.InitialDepth = row.initial.text;
        record.EndDepth = row.end.text;
        record.CutVolume = row.cut.text;
        record.FillVolume = row.fill.text;
        intervals.append(record);
    }
    IntervalRecord closing;
    closing.InitialDepth = drawn.closing.text;
    intervals.append(closing);
    return intervals;
}

// ---- The reference ----

const Value SingleOverflow = valueOf("340282356779733661637539395458142568448"); // 2^128 - 2^103

bool isVolume(const Text &t)
{
    if (!t.number)
        return false;
    if (t.value.isZero())
        return true;
    const Value magnitude{Schoolbook::number(false, t.value.units.digits), t.value.scale};
    return lastDigitPower(t.value) >= -100 && compare(magnitude, SingleOverflow) < 0;
}

bool isDepth(const Text &t)
{
    return t.number && t.places <= 30 && t.top <= 40;
}

const Text &counted(const Row &row)
{
    return row.cut.text.isEmpty() ? row.fill : row.cut;
}

QString shortened(const QString &text)
{
    return text.size() > 24 ? text.left(23) + QChar(0x2026) : text;
}

// Units at `places` places after `point`, a digit at least before it.
QString fixedText(const Number &units, qint64 places, char point)
{
    std::string digits = units.digits;
    if (qint64(digits.size()) <= places)
        digits = zeros(places + 1 - qint64(digits.size())) + digits;
    const size_t whole = digits.size() - size_t(places);
    std::string text = (units.negative ? "-" : "") + digits.substr(0, whole);
    if (places > 0)
        text += point + digits.substr(whole);
    return QString::fromStdString(text);
}

// Tenths as a plain number: "0.4", "-0.4", "0.0".
QString tenthsText(const Number &tenths, const QLocale &locale)
{
    std::string digits = tenths.digits;
    const std::string whole = digits.size() > 1 ? digits.substr(0, digits.size() - 1) : "0";
    return QString::fromStdString((tenths.negative ? "-" : "") + whole) + locale.decimalPoint()
           + QLatin1Char(digits.back());
}

struct Reference
{
    const Drawn &drawn;
    std::optional<QString> buildRefusal;   // why there is no volume table
    std::optional<QString> answersRefusal; // why there are no answers
    bool up = false;                       // elevations that fall
    qint64 depthPlaces = 0;
    char depthPoint = '.';
    std::vector<Value> totals; // down to each row's end, from 0 above the first

    explicit Reference(const Drawn &d);
    // The oriented value of a depth: the answers always look downward.
    Value oriented(const Value &v) const { return up ? -v : v; }
    QString volumeAt(const Text &asked) const;
    QString depthOf(const Text &asked) const;
};

QString refusalName(int reason, int row)
{
    return QStringLiteral("refusal %1 at row %2").arg(reason).arg(row);
}

Reference::Reference(const Drawn &d)
    : drawn(d)
{
    const std::vector<Row> &rows = drawn.rows;
    const int count = int(rows.size());
    for (int k = 0; k < count; ++k) {
        const Row &row = rows[size_t(k)];
        if (isVolume(counted(row)))
            continue;
        const auto reason = !row.cut.text.isEmpty()    ? VolumeRefusal::CutNotNumber
                            : !row.fill.text.isEmpty() ? VolumeRefusal::FillNotNumber
                                                       : VolumeRefusal::NoVolume;
        buildRefusal = refusalName(reason, k + 1);
        return;
    }
    totals.push_back(Value{});
    for (int k = 0; k < count; ++k) {
        const Value total = totals.back() + counted(rows[size_t(k)]).value;
        const Value magnitude{Schoolbook::number(false, total.units.digits), total.scale};
        if (compare(magnitude, SingleOverflow) >= 0) {
            buildRefusal = refusalName(VolumeRefusal::TotalTooLarge, k + 1);
            return;
        }
        totals.push_back(total);
    }

    for (const Row &row : rows) {
        for (const Text *t : {&row.initial, &row.end}) {
            if (isDepth(*t))
                depthPlaces = std::max(depthPlaces, t->places);
        }
    }
    // The first interval of some thickness sets the direction.
    for (const Row &row : rows) {
        if (isDepth(row.initial) && isDepth(row.end) && compare(row.end.value, row.initial.value) != 0) {
            up = compare(row.end.value, row.initial.value) < 0;
            break;
        }
    }
    const QString localePoint = drawn.locale->decimalPoint();
    const QString first = rows.empty() ? drawn.closing.text : rows.front().initial.text;
    if (localePoint == QLatin1String(",") && (first.contains(u',') || drawn.closing.text.contains(u',')))
        depthPoint = ',';

    const auto tooLong = [](const Text &t) { return t.number && !isDepth(t); };
    if (count == 0)
        answersRefusal = QStringLiteral("row 1: Depth is not a number");
    for (int k = 0; k < count && !answersRefusal; ++k) {
        const Row &row = rows[size_t(k)];
        const QString r = QString::number(k + 1);
        if (tooLong(row.initial))
            answersRefusal = "row " + r
                             + ": Initial Depth has more than 30 decimal places or 40 digits before its point";
        else if (!isDepth(row.initial))
            answersRefusal = "row " + r + ": Initial Depth is not a number";
        else if (tooLong(row.end))
            answersRefusal = "row " + r + ": End Depth has more than 30 decimal places or 40 digits before its point";
        else if (!isDepth(row.end))
            answersRefusal = "row " + r + ": End Depth is not a number";
        else if (compare(oriented(row.end.value), oriented(row.initial.value)) < 0)
            answersRefusal = "row " + r
                             + (up ? ": End Depth is greater than Initial Depth"
                                   : ": End Depth is less than Initial Depth");
        else if (k > 0 && compare(oriented(row.initial.value), oriented(rows[size_t(k - 1)].end.value)) < 0)
            answersRefusal = "row " + r + " starts above the end of row " + QString::number(k);
    }
}

// The volume down to a depth: of each interval all where the depth lies at or below its end,
// nothing where it lies at or above its start, and in between the part of its thickness.
QString Reference::volumeAt(const Text &asked) const
{
    if (!isDepth(asked))
        return shortened(asked.text) + ": a depth carries at most 30 decimal places and 40 digits before its point";
    if (answersRefusal)
        return *answersRefusal;
    const std::vector<Row> &rows = drawn.rows;
    const qint64 places = std::max(depthPlaces, asked.places);
    const QString depth = fixedText(unitsAt(asked.value, places), places, depthPoint);
    const Value x = oriented(asked.value);
    if (compare(x, oriented(rows.front().initial.value)) < 0 || compare(x, oriented(rows.back().end.value)) > 0)
        return "no volume at " + asked.text + ": the depths run from " + rows.front().initial.text + " to "
               + drawn.closing.text;
    Value whole;
    std::optional<Value> partNumerator;
    Value partDenominator = valueOf("1");
    for (const Row &row : rows) {
        const Value a = oriented(row.initial.value);
        const Value b = oriented(row.end.value);
        const Value &volume = counted(row).value;
        if (compare(x, b) >= 0) {
            whole = whole + volume;
        } else if (compare(x, a) > 0) {
            FUZZ_CHECK(!partNumerator); // intervals do not overlap
            partNumerator = volume * (x - a);
            partDenominator = b - a;
        }
    }
    const Value numerator = whole * partDenominator + partNumerator.value_or(Value{});
    const Number tenths = rounded(numerator * valueOf("10"), partDenominator);
    return depth + u'|' + tenthsText(tenths, *drawn.locale);
}

// The first depth at which the volume reaches the one asked: within an interval it runs straight
// from the total above to the total below, and in a gap it stays.
QString Reference::depthOf(const Text &asked) const
{
    if (!isVolume(asked))
        return shortened(asked.text) + ": a volume lies within the single range, with at most 100 decimal places";
    if (answersRefusal)
        return *answersRefusal;
    const std::vector<Row> &rows = drawn.rows;
    const Value &v = asked.value;
    const QString shown = tenthsText(rounded(v * valueOf("10"), valueOf("1")), *drawn.locale);
    const auto answer = [&](const Number &units) { return fixedText(units, depthPlaces, depthPoint) + u'|' + shown; };
    if (v.isZero())
        return answer(unitsAt(rows.front().initial.value, depthPlaces));
    for (size_t k = 0; k < rows.size(); ++k) {
        const Value &before = totals[k];
        const Value &after = totals[k + 1];
        const Value &a = rows[k].initial.value;
        const Value &b = rows[k].end.value;
        if ((compare(before, v) < 0 && compare(v, after) < 0) || (compare(after, v) < 0 && compare(v, before) < 0)) {
            const Value rise = after - before;
            const Value depth = a * rise + (v - before) * (b - a);
            return answer(rounded(depth * valueOf("1", -depthPlaces), rise));
        }
        if (compare(after, v) == 0)
            return answer(unitsAt(b, depthPlaces));
    }
    return "the volume never reaches " + asked.text + " between the depths " + rows.front().initial.text + " and "
           + drawn.closing.text;
}

// ---- The questions ----

// A depth near the drawn ones: one of them, one a little beside it, the middle of an interval or
// some tenths of the way into it; or any number.
Value askedDepth(Choices &in, const Drawn &drawn)
{
    const std::vector<Row> &rows = drawn.rows;
    const int mode = rows.empty() ? 4 : in.next(6);
    const Row &row = rows.empty() ? Row{} : rows[size_t(in.next(int(rows.size())))];
    const Value &a = row.initial.value;
    const Value &b = row.end.value;
    switch (mode) {
    case 0:
        return in.next(2) ? a : b;
    case 1: {
        static const int Finer[] = {0, 0, 1, 2, 3};
        const Value step{Schoolbook::parsed(in.next(2) ? "1" : "-5"), b.scale + in.pick(Finer)};
        return (in.next(2) ? a : b) + step;
    }
    case 2:
        return (a + b) * valueOf("5", 1);
    case 3: {
        const Value part{Schoolbook::parsed(std::to_string(in.next(10))), 1};
        return a + (b - a) * part;
    }
    default:
        return drawnValue(in, true);
    }
}

// A volume near the totals: one of them, one a little beside it, halfway or some tenths of the
// way between two; or any number.
Value askedVolume(Choices &in, const Reference &reference)
{
    const std::vector<Value> &totals = reference.totals;
    const int mode = totals.size() < 2 ? 4 : in.next(6);
    const size_t k = totals.size() < 2 ? 0 : size_t(1 + in.next(int(totals.size() - 1)));
    switch (mode) {
    case 0:
        return totals[k];
    case 1: {
        static const int Places[] = {0, 1, 2, 3, 100, 101};
        return totals[k] + Value{Schoolbook::parsed(in.next(2) ? "1" : "-5"), in.pick(Places)};
    }
    case 2:
        return (totals[k - 1] + totals[k]) * valueOf("5", 1);
    case 3:
        return totals[k - 1] + (totals[k] - totals[k - 1]) * Value{Schoolbook::parsed(std::to_string(in.next(10))), 1};
    default:
        return drawnValue(in, true);
    }
}

QString answerText(const std::variant<DepthAnswer, QString> &answer)
{
    if (const auto *a = std::get_if<DepthAnswer>(&answer))
        return a->depth + u'|' + a->volume;
    return std::get<QString>(answer);
}

QString refusalText(const std::variant<VolumeLedger, VolumeRefusal> &built)
{
    const auto *refusal = std::get_if<VolumeRefusal>(&built);
    return refusal ? refusalName(refusal->reason, refusal->row) : QStringLiteral("built");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Choices in(data, size);
    const Drawn drawn = drawnList(in);
    const Intervals intervals = intervalsOf(drawn);
    // The reference reads as the locale does, so the numbers are read with the locale's own mark
    // rather than the one the report's fields might settle.
    const DecimalMark mark = drawn.locale == &german() ? DecimalMark::Comma : DecimalMark::Point;
    const auto built = VolumeLedger::build(intervals,
                                           std::make_shared<const IntervalNumbers>(intervals, *drawn.locale, mark));
    const Reference reference(drawn);
    FUZZ_CHECK_EQUAL(refusalText(built), reference.buildRefusal.value_or(QStringLiteral("built")));
    const VolumeLedger *ledger = std::get_if<VolumeLedger>(&built);
    if (!ledger)
        return 0;
    FUZZ_CHECK_EQUAL(ledger->answersRefusal() ? ledger->answersRefusal()->text() : QString(),
                     reference.answersRefusal.value_or(QString()));

    const DecimalReader reader(*drawn.locale);
    const char point = drawn.locale == &german() ? ',' : '.';
    for (int question = 0; question < 8 && !in.done(); ++question) {
        const bool atDepth = in.next(2) == 0;
        const Value value = atDepth ? askedDepth(in, drawn) : askedVolume(in, reference);
        const Text asked = in.next(16) == 15 ? notNumber(in) : written(in, value, in.next(2) ? point : '.');
        Decimal number;
        FUZZ_CHECK_EQUAL(reader.read(asked.text, number), asked.number);
        if (!asked.number)
            continue;
        if (atDepth)
            FUZZ_CHECK_EQUAL(answerText(ledger->volumeAt(number, asked.text)), reference.volumeAt(asked));
        else
            FUZZ_CHECK_EQUAL(answerText(ledger->depthOf(number, asked.text)), reference.depthOf(asked));
    }
    return 0;
}
