// ExactInt and ExactColumn against a reference that works on decimal digit strings with
// schoolbook arithmetic (support/schoolbook.h), shares nothing with ExactInt's limbs, and is
// itself checked on rows worked out by hand. The rows stand on both sides of every boundary of the inline value (64 and
// 128 bits), of one and two limbs, and of the long division's rare steps; a seeded sweep adds
// values made of limbs that are all zeros, all ones or a single top bit.
#include "common/exactint.h"

#include "support/schoolbook.h"

#include <QRandomGenerator>
#include <QTest>

#include <bit>
#include <cfloat>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace {

using Reference = Schoolbook::Number;
using Schoolbook::powerOfTwo;

// Schoolbook works on std::string, so Qt text crosses over here on the way in and through textOf
// on the way out.
Reference parsed(const QString &text)
{
    return Schoolbook::parsed(text.toStdString());
}

QString textOf(const Reference &value)
{
    return QString::fromStdString(Schoolbook::text(value));
}

// fromDigits takes digit values 0 to 9, not characters, so '7' becomes 7 in a copy of the string.
// The sign travels apart from the digits, and the shift of 0 adds no zeros after them.
ExactInt exactOf(const Reference &value)
{
    std::string digits = value.digits;
    for (char &c : digits)
        c = char(c - '0');
    return ExactInt::fromDigits(digits.data(), int(digits.size()), 0, value.negative);
}

ExactInt exactOf(const QString &text)
{
    return exactOf(parsed(text));
}

// ExactInt gives its sign and its magnitude separately. Putting them together here means a zero
// that reported itself negative would show as "-0" and fail the comparison with the expected "0".
QString textOf(const ExactInt &value)
{
    return QString::fromStdString((value.isNegative() ? "-" : "") + value.magnitudeDigits());
}

// The value also built from a 64-bit integer where it fits one, as the columns build theirs.
std::optional<ExactInt> viaInt64(const Reference &value)
{
    // The range test is left to toLongLong on the decimal text, so it does not depend on ExactInt.
    // Both ends, -2^63 and 2^63 - 1, still fit; one step beyond either gives nullopt.
    bool fits = false;
    const qint64 small = textOf(value).toLongLong(&fits);
    return fits ? std::optional<ExactInt>(ExactInt(std::int64_t(small))) : std::nullopt;
}

// Every operation on a and b, each result against the reference's.
void checkOperations(const Reference &a, const Reference &b)
{
    // Results are compared as decimal text, so the two sides need no common number type. A failing
    // QCOMPARE returns from this function alone, which is why callers ask
    // QTest::currentTestFailed() before they go on.
    const ExactInt x = exactOf(a);
    const ExactInt y = exactOf(b);
    QCOMPARE(textOf(x), textOf(a));
    QCOMPARE(textOf(x + y), textOf(a + b));
    QCOMPARE(textOf(x - y), textOf(a - b));
    QCOMPARE(textOf(y - x), textOf(b - a));
    QCOMPARE(textOf(x * y), textOf(a * b));
    QCOMPARE(textOf(-x), textOf(-a));
    // The reference's digits carry no sign, so they are the expected absolute value as they stand.
    QCOMPARE(textOf(x.abs()), QString::fromStdString(a.digits));
    QCOMPARE(ExactInt::compare(x, y), compare(a, b));
    QCOMPARE(x == y, compare(a, b) == 0);
    QCOMPARE(x < y, compare(a, b) < 0);
    // Zero is asked for first, so its sign is 0 whatever the negative flag says.
    QCOMPARE(x.sign(), a.digits == "0" ? 0 : a.negative ? -1 : 1);
    // The compound operators change their left side in place. When a + b is wider than a, taking b
    // away again has to come back to a value that compares equal to x, whichever form the sum
    // passed through.
    ExactInt sum = x;
    sum += y;
    QCOMPARE(textOf(sum), textOf(a + b));
    sum -= y;
    QCOMPARE(sum, x);
    bool fits = false;
    const qint64 small = textOf(a).toLongLong(&fits);
    // toInt64 must give the number exactly where toLongLong accepts it and nullopt elsewhere, so a
    // value just past 64 bits may not come back cut short.
    QCOMPARE(x.toInt64(), fits ? std::optional<std::int64_t>(small) : std::nullopt);
    // Neither quotient is asked for with a zero divisor. A zero b still goes through the
    // operations above.
    if (b.digits != "0") {
        QCOMPARE(textOf(ExactInt::roundedQuotient(x, y)), textOf(rounded(a, b)));
        QCOMPARE(textOf(ExactInt::flooredQuotient(x, y)), textOf(floored(a, b)));
    }
    // A value built from 64 bits is the same value, in every operation.
    if (const std::optional<ExactInt> inline64 = viaInt64(a)) {
        // x came from decimal digits and inline64 from an integer. Equality has to hold between
        // the two ways of building, and the operations below repeat with the integer-built value
        // on the left.
        QCOMPARE(*inline64, x);
        QCOMPARE(textOf(*inline64), textOf(a));
        QCOMPARE(textOf(-*inline64), textOf(-a));
        QCOMPARE(textOf(*inline64 + y), textOf(a + b));
        QCOMPARE(textOf(*inline64 - y), textOf(a - b));
        QCOMPARE(textOf(*inline64 * y), textOf(a * b));
        QCOMPARE(ExactInt::compare(*inline64, y), compare(a, b));
        if (b.digits != "0")
            QCOMPARE(textOf(ExactInt::roundedQuotient(*inline64, y)), textOf(rounded(a, b)));
    }
}

// The nearest double of digits x 10^-places, as the C library reads the text.
double nearestDouble(const Reference &value, int places)
{
    // The places become a negative exponent: 123 at 2 places is read as "123e-2", which is 1.23.
    // There is no decimal point in the text, so the locale's choice of one cannot change the
    // reading.
    const std::string text = (value.negative ? "-" : "") + value.digits + "e" + std::to_string(-places);
    return std::strtod(text.c_str(), nullptr);
}

// The same double, bit for bit: QCOMPARE would allow a few units in the last place.
bool sameDouble(double a, double b)
{
    // Comparing bits also tells 0.0 from -0.0, which == would call equal. The row that underflows
    // from a negative value depends on that.
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
}

// A value of a few limbs, each one of those where carries and normalising turn: zero, one, all
// ones, the top bit alone, or any; now and then 2^k +- 2 near a boundary, or digits that leave
// whole chunks of nine zeros for the decimal writing.
Reference randomValue(QRandomGenerator &random)
{
    // The same 32-bit patterns serve at any position of the number. 0xffffffff passes a carry on
    // when one is added, 0 passes a borrow on, and 0x80000000 has its top bit set already.
    static const quint32 Limbs[] = {0, 1, 2, 0x7fffffffu, 0x80000000u, 0xfffffffeu, 0xffffffffu, 0x0000ffffu};
    static const int Boundaries[] = {31, 32, 53, 63, 64, 95, 96, 127, 128, 159, 160};
    Reference value;
    // Cases 0 and 1 take a quarter of the draws each, and the default takes the other half.
    switch (random.bounded(4)) {
    case 0: {
        const int k = Boundaries[random.bounded(int(std::size(Boundaries)))];
        // The upper bound of bounded is exclusive, so the offset runs from -2 to 2. With k = 64
        // the values are 2^64 - 2 to 2^64 + 2, on both sides of the boundary.
        value = powerOfTwo(k) + parsed(QString::number(random.bounded(-2, 3)));
        break;
    }
    // One to 59 digits, about three quarters of them set to zero outright. That leaves long runs
    // of zeros, which must be written out in full inside a number and not dropped.
    case 1: {
        std::string digits(size_t(random.bounded(1, 60)), '0');
        for (char &c : digits)
            c = random.bounded(4) == 0 ? char('0' + random.bounded(10)) : '0';
        // The first digit is drawn again from 1 to 9, so the number has no leading zero and keeps
        // its full length.
        digits.front() = char('1' + random.bounded(9));
        value = Schoolbook::number(false, digits);
        break;
    }
    default: {
        // Zero to five limbs, the highest first: each round multiplies by 2^32 and adds the next
        // limb, so 1 then 0 gives 4294967296. A count of 0 leaves the value zero, and zero limbs
        // at the front make it shorter than the count.
        const int count = random.bounded(6);
        const Reference base = powerOfTwo(32);
        value = parsed(QStringLiteral("0"));
        for (int k = 0; k < count; ++k) {
            const quint32 limb = random.bounded(3) == 0 ? random.generate()
                                                        : Limbs[random.bounded(int(std::size(Limbs)))];
            value = value * base + parsed(QString::number(limb));
        }
    }
    }
    return random.bounded(2) ? -value : value;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself: it fills
// the rows for the slot of the same name, which then runs once for each row.
class TestExactInt : public QObject
{
    Q_OBJECT

private slots:
    void operations_data();
    void operations();
    void sweep();
    void inlineWidth();
    void fromDigits_data();
    void fromDigits();
    void powerOfTen();
    void toDouble_data();
    void toDouble();
    void toDoubleSweep();
    void column_data();
    void column();
};

void TestExactInt::operations_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    // Worked out by hand (a + b, a - b, a x b, a / b rounded half away from zero, and floored).
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QString>("difference");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("rounded");
    QTest::addColumn<QString>("floored");

    // The sum is the first value past a signed 64-bit integer, while both operands and the other
    // results still fit.
    QTest::newRow("2^63 - 1 and 1") << "9223372036854775807"
                                    << "1"
                                    << "9223372036854775808"
                                    << "9223372036854775806"
                                    << "9223372036854775807"
                                    << "9223372036854775807"
                                    << "9223372036854775807";
    // The quotient of the lowest 64-bit integer by -1 is 2^63, which a signed 64-bit integer
    // cannot hold. Dividing in 64 bits would overflow here, so the result has to come from
    // something wider.
    QTest::newRow("-2^63 and -1") << "-9223372036854775808"
                                  << "-1"
                                  << "-9223372036854775809"
                                  << "-9223372036854775807"
                                  << "9223372036854775808"
                                  << "9223372036854775808"
                                  << "9223372036854775808";
    // The product is 2^128 - 1, all ones in 128 bits. The quotient lies just below 1, so it rounds
    // to 1 but floors to 0.
    QTest::newRow("2^64 - 1 and 2^64 + 1") << "18446744073709551615"
                                           << "18446744073709551617"
                                           << "36893488147419103232"
                                           << "-2"
                                           << "340282366920938463463374607431768211455"
                                           << "1"
                                           << "0";
    // 2^127 - 1 is the largest signed 128-bit integer, so adding 1 must leave the inline form.
    QTest::newRow("2^127 - 1 and 1") << "170141183460469231731687303715884105727"
                                     << "1"
                                     << "170141183460469231731687303715884105728"
                                     << "170141183460469231731687303715884105726"
                                     << "170141183460469231731687303715884105727"
                                     << "170141183460469231731687303715884105727"
                                     << "170141183460469231731687303715884105727";
    // The difference is -2^127. A signed 128-bit integer could hold it, yet inlineWidth requires
    // it to be kept out of the inline form.
    QTest::newRow("-(2^127 - 1) and 1") << "-170141183460469231731687303715884105727"
                                        << "1"
                                        << "-170141183460469231731687303715884105726"
                                        << "-170141183460469231731687303715884105728"
                                        << "-170141183460469231731687303715884105727"
                                        << "-170141183460469231731687303715884105727"
                                        << "-170141183460469231731687303715884105727";
    // The exact quotient is 2^126 - 1/2. Half away from zero gives 2^126 and the floor 2^126 - 1;
    // with one sign turned, the two become -2^126 and -2^126.
    QTest::newRow("2^127 - 1 and 2") << "170141183460469231731687303715884105727"
                                     << "2"
                                     << "170141183460469231731687303715884105729"
                                     << "170141183460469231731687303715884105725"
                                     << "340282366920938463463374607431768211454"
                                     << "85070591730234615865843651857942052864"
                                     << "85070591730234615865843651857942052863";
    QTest::newRow("2^64 and 2^64") << "18446744073709551616"
                                   << "18446744073709551616"
                                   << "36893488147419103232"
                                   << "0"
                                   << "340282366920938463463374607431768211456"
                                   << "1"
                                   << "1";
    // The divisor goes in exactly 2^64 + 1 times, so both quotients agree. The product takes 192
    // bits, more than any 128-bit intermediate could hold.
    QTest::newRow("2^128 - 1 and 2^64 - 1") << "340282366920938463463374607431768211455"
                                            << "18446744073709551615"
                                            << "340282366920938463481821351505477763070"
                                            << "340282366920938463444927863358058659840"
                                            << "6277101735386680763495507056286727952620534092958556749825"
                                            << "18446744073709551617"
                                            << "18446744073709551617";
    // The remainder is 2 out of 3, above a half, so the rounded quotient ends in 336 and the
    // floored one in 335.
    QTest::newRow("10^30 + 7 and a divisor of one limb") << "1000000000000000000000000000007"
                                                         << "3"
                                                         << "1000000000000000000000000000010"
                                                         << "1000000000000000000000000000004"
                                                         << "3000000000000000000000000000021"
                                                         << "333333333333333333333333333336"
                                                         << "333333333333333333333333333335";
    // The divisor is 2^40 + 1 and the quotient 2^60 - 2^20. The remainder, 2^20 + 12345, is far
    // below half the divisor, so both quotients agree.
    QTest::newRow("2^100 + 12345 and a divisor of two limbs") << "1267650600228229401496703217721"
                                                              << "1099511627777"
                                                              << "1267650600228229402596214845498"
                                                              << "1267650600228229400397191589944"
                                                              << "1393796574909431596946210635015490342236217"
                                                              << "1152921504605798400"
                                                              << "1152921504605798400";
    // This is 2^160 - 1 over 2^96 - 1. The divisor is three 32-bit limbs of all ones, so it needs
    // no shift to bring its top bit up. The quotient is 2^64, whose lower limbs are zero and must
    // still be written.
    QTest::newRow("a divisor with its top bit set")
        << "1461501637330902918203684832716283019655932542975"
        << "79228162514264337593543950335"
        << "1461501637330902918282912995230547357249476493310"
        << "1461501637330902918124456670202018682062388592640"
        << "115792089237316195423570985007226406215939081747357651044227036650663653146625"
        << "18446744073709551616"
        << "18446744073709551616";
    // The divisor is 2^64 + 2^32 + 1, three limbs of 1 each, so bringing its top bit up takes a
    // shift of 31 bits. The dividend is 2^150 + 3 and the quotient 2^86 - 2^54.
    QTest::newRow("a divisor whose top limb is 1")
        << "1427247692705959881058285969449495136382746627"
        << "18446744078004518913"
        << "1427247692705959881058285987896239214387265540"
        << "1427247692705959881058285951002751058378227714"
        << "26328072923269278839370310047056956069383296609401961672708456451"
        << "77371252437321868671713280"
        << "77371252437321868671713280";
    // The quotient digit that the top limbs estimate is one too large only after the whole
    // divisor is taken away: the divisor is added back.
    QTest::newRow("add back, the divisor shifted 1 bit")
        << "170141183460469231713240559657206939648"
        << "39614081257132168792477040640"
        << "170141183500083312970372728449683980288"
        << "170141183420855150456108390864729899008"
        << "6739986666787659947205257710205798525052256525896125244318123294720"
        << "4294967296"
        << "4294967295";
    // The divisor's limbs are 0xfffffffe, 0xfffffffe and 0xffff, so its top bit is set already.
    // The floored quotient is 2^32 - 1, the largest digit one limb can hold, and the remainder is
    // over half, so rounding carries into a second limb.
    QTest::newRow("add back, the divisor not shifted")
        << "340282366841710300912216781690805157890"
        << "79228162495817593511244529663"
        << "340282366920938463408034375202049687553"
        << "340282366762482138416399188179560628227"
        << "26959946654596436319509170949121383512254450203215991607247503491070"
        << "4294967296"
        << "4294967295";
    // The divisor's limbs are 2, 1 and 0xffffffff; a top limb of 2 needs 30 bits of shift. The
    // floored quotient is 2^30 - 1, and rounding takes it to 2^30.
    QTest::newRow("add back, the divisor shifted 30 bits") << "39614081266355540832338670539"
                                                           << "36893488156009037823"
                                                           << "39614081303249028988347708362"
                                                           << "39614081229462052676329632716"
                                                           << "1461501638011467652037654060544494585664386796597"
                                                           << "1073741824"
                                                           << "1073741823";
    // The divisor is 2^100 + 2 and the dividend exactly 7.5 times that, so the tie goes away from
    // zero to 8. The same pair with one sign turned gives -8 both rounded and floored.
    QTest::newRow("an exact half of a large divisor")
        << "9507379501711720511225274040335"
        << "1267650600228229401496703205378"
        << "10775030101939949912721977245713"
        << "8239728901483491109728570834957"
        << "12052035331942427066564715692596749036923369335415847360921630"
        << "8"
        << "7";
    // One less than the dividend before it: the remainder falls one short of half the divisor, and
    // the quotient stays 7.
    QTest::newRow("just below an exact half") << "9507379501711720511225274040334"
                                              << "1267650600228229401496703205378"
                                              << "10775030101939949912721977245712"
                                              << "8239728901483491109728570834956"
                                              << "12052035331942427066564715692595481386323141106014350657716252"
                                              << "7"
                                              << "7";
    // The quotient is 2^70 + 5 with no remainder. With opposite signs the floor must not step down
    // by one, as it does when something is left over.
    QTest::newRow("a large divisor that divides")
        << "1496577676626844588246911521704976142376593262641162"
        << "1267650600228229401496703205378"
        << "1496577676626844588248179172305204371778089965846540"
        << "1496577676626844588245643871104747912975096559435784"
        << "1897137590064188545827821708609623944352192617576548460321899253557586183602569236"
        << "1180591620717411303429"
        << "1180591620717411303429";
    // With the operands the other way round the divisor is zero, and checkOperations then leaves
    // the quotients out.
    QTest::newRow("zero and a large value") << "0"
                                            << "1267650600228229401496703205376"
                                            << "1267650600228229401496703205376"
                                            << "-1267650600228229401496703205376"
                                            << "0"
                                            << "0"
                                            << "0";
    // 2^100 over 2^101 + 1 lies just below a half, so it rounds to 0. Halving this odd divisor
    // with truncation gives 2^100, equal to the remainder, and a rounding that compared against
    // that would wrongly answer 1.
    QTest::newRow("a large value over one just above twice it")
        << "1267650600228229401496703205376"
        << "2535301200456458802993406410753"
        << "3802951800684688204490109616129"
        << "-1267650600228229401496703205377"
        << "3213876088517980551083924184683592855644634216967082373808128"
        << "0"
        << "0";
    // 3.5 rounds to 4 and floors to 3. With one sign turned, -3.5 rounds to -4 and floors to -4 as
    // well.
    QTest::newRow("small exact halves") << "7"
                                        << "2"
                                        << "9"
                                        << "5"
                                        << "14"
                                        << "4"
                                        << "3";
    // -13 / 9 is about -1.44: the nearest integer is -1, but the floor goes down to -2, where
    // truncation would stop at -1.
    QTest::newRow("small below a half") << "-13"
                                        << "9"
                                        << "-4"
                                        << "-22"
                                        << "-117"
                                        << "-1"
                                        << "-2";
}

void TestExactInt::operations()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, sum);
    QFETCH(QString, difference);
    QFETCH(QString, product);
    QFETCH(QString, rounded);
    QFETCH(QString, floored);

    // The row's own signs are checked against the hand-worked text first. The sign combinations
    // further down have no written results and go by the reference.
    const ExactInt x = exactOf(a);
    const ExactInt y = exactOf(b);
    QCOMPARE(textOf(x + y), sum);
    QCOMPARE(textOf(x - y), difference);
    QCOMPARE(textOf(x * y), product);
    QCOMPARE(textOf(ExactInt::roundedQuotient(x, y)), rounded);
    QCOMPARE(textOf(ExactInt::flooredQuotient(x, y)), floored);
    // The reference agrees on the hand-worked rows, so that the sweep may trust it.
    QCOMPARE(textOf(parsed(a) + parsed(b)), sum);
    QCOMPARE(textOf(parsed(a) * parsed(b)), product);
    QCOMPARE(textOf(Schoolbook::rounded(parsed(a), parsed(b))), rounded);
    QCOMPARE(textOf(Schoolbook::floored(parsed(a), parsed(b))), floored);

    // Every sign of either, and either way round.
    for (const bool negateA : {false, true}) {
        for (const bool negateB : {false, true}) {
            const Reference ra = negateA ? -parsed(a) : parsed(a);
            const Reference rb = negateB ? -parsed(b) : parsed(b);
            // Swapping the operands also puts the small value over the large one, so quotients of
            // size zero or one are covered by the same row. The two orders under four sign pairs
            // make eight calls a row.
            checkOperations(ra, rb);
            checkOperations(rb, ra);
            if (QTest::currentTestFailed())
                return;
        }
    }
}

void TestExactInt::sweep()
{
    // A fixed seed gives the same pairs in each run, so a failure can be repeated.
    QRandomGenerator random(26);
    for (int k = 0; k < 3000; ++k) {
        const Reference a = randomValue(random);
        const Reference b = randomValue(random);
        // Now and then a dividend of an exact half, a whole multiple or one off either.
        Reference dividend = a;
        // Two values drawn apart would hardly ever divide evenly or leave exactly half, so such
        // dividends are built from a multiple of b. A zero b is left alone, as it has no quotient
        // to aim at.
        if (b.digits != "0" && random.bounded(3) == 0) {
            const Reference multiple = a * b;
            switch (random.bounded(4)) {
            case 0: {
                std::string half;
                std::string rest;
                // The division of b by 2 truncates. An even b gives an exact tie, an odd one a
                // remainder just below half.
                Schoolbook::divideMagnitudes(b.digits, "2", half, rest);
                // The half takes the sign of the product, so it moves the dividend away from zero.
                // With a = 7 and b = -2, -14 becomes -15 and the quotient is 7.5, rounded to 8;
                // with b = -3, -21 becomes -22 and the quotient rounds to 7.
                dividend = multiple + Schoolbook::number(a.negative != b.negative, half);
                break;
            }
            case 1:
                dividend = multiple;
                break;
            default:
                // One off a multiple, the remainder is as small as it can be or one short of the
                // whole divisor, so a floor that is wrong by one shows up.
                dividend = multiple + parsed(QString::number(random.bounded(2) ? 1 : -1));
            }
        }
        checkOperations(dividend, b);
        if (QTest::currentTestFailed()) {
            // The failed comparison shows one result and not what went in, so the operands are
            // printed to make the case repeatable.
            qWarning("a = %s, b = %s", qPrintable(textOf(dividend)), qPrintable(textOf(b)));
            return;
        }
    }
}

void TestExactInt::inlineWidth()
{
    // A build without 128-bit integers holds 64 bits inline, and beyond them takes the limbs.
#if defined(TARVEL_NO_INT128) || !defined(__SIZEOF_INT128__)
    QCOMPARE(sizeof(ExactInt::Small), size_t(8));
    // What isSmall() must answer below for values that need more than 64 bits but fit in 128.
    const bool wide = false;
#else
    QCOMPARE(sizeof(ExactInt::Small), size_t(16));
    const bool wide = true;
#endif
    // ±(2^63 - 1) must be inline in either build; from 2^63 on, the answer depends on the width.
    QVERIFY(exactOf(QStringLiteral("9223372036854775807")).isSmall());
    QVERIFY(exactOf(QStringLiteral("-9223372036854775807")).isSmall());
    QCOMPARE(exactOf(QStringLiteral("9223372036854775808")).isSmall(), wide);
    QCOMPARE(exactOf(QStringLiteral("170141183460469231731687303715884105727")).isSmall(), wide);
    // The inline range is symmetric in the 128-bit build too: 2^127 and -2^127 both go to limbs,
    // although the second would fit a signed 128-bit integer. Negating an inline value therefore
    // cannot leave the range.
    QVERIFY(!exactOf(QStringLiteral("170141183460469231731687303715884105728")).isSmall());
    QVERIFY(!exactOf(QStringLiteral("-170141183460469231731687303715884105728")).isSmall());

    // -2^63, the one 64-bit integer whose magnitude no 64-bit integer holds, is exact in either.
    const ExactInt lowest(std::numeric_limits<std::int64_t>::min());
    // In 64 bits, negating this value or taking its magnitude would overflow, so -lowest and abs()
    // have to reach 2^63 another way.
    QCOMPARE(textOf(lowest), QStringLiteral("-9223372036854775808"));
    QCOMPARE(textOf(-lowest), QStringLiteral("9223372036854775808"));
    QCOMPARE(textOf(lowest.abs()), QStringLiteral("9223372036854775808"));
    QCOMPARE(lowest.toInt64(), std::optional<std::int64_t>(std::numeric_limits<std::int64_t>::min()));
    // One side is built from the integer, the other from digits. They must be equal even in a
    // build where the two arrive by different forms.
    QCOMPARE(lowest, exactOf(QStringLiteral("-9223372036854775808")));
    QVERIFY(lowest < ExactInt(std::numeric_limits<std::int64_t>::min() + 1));
}

void TestExactInt::fromDigits_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<int>("shift");
    QTest::addColumn<bool>("negative");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no digits") << "" << 0 << false << "0";
    // Neither the shift nor the sign may leave a trace on zero: no trailing zeros and no "-0".
    QTest::newRow("negative zero") << "000" << 5 << true << "0";
    // The shift counts zeros put after the digits: 123 shifted by 2 is 12300. The leading zeros
    // add nothing.
    QTest::newRow("leading zeros") << "000123" << 2 << false << "12300";
    QTest::newRow("2^63 - 1") << "9223372036854775807" << 0 << true << "-9223372036854775807";
    QTest::newRow("2^63") << "9223372036854775808" << 0 << false << "9223372036854775808";
    QTest::newRow("2^64 - 1, 20 digits") << "18446744073709551615" << 0 << false << "18446744073709551615";
    QTest::newRow("2^64") << "18446744073709551616" << 0 << false << "18446744073709551616";
    // Nineteen nines are below 2^64, so they fit one unsigned 64-bit word. The digits after them
    // do not, and have to be joined to what was read before.
    QTest::newRow("nineteen nines, then more") << "99999999999999999999999" << 0 << false << "99999999999999999999999";
    QTest::newRow("a run of zeros in the middle")
        << "1000000000000000000000000000000000000001" << 3 << false << "1000000000000000000000000000000000000001000";
    // 10^38 - 1 is below 2^127, about 1.7 x 10^38, so 38 digits of any kind fit. The shift of 2
    // then takes the value past 128 bits, so fitting digits alone do not settle the form.
    QTest::newRow("38 digits, the most taken inline")
        << QString(38, u'9') << 2 << true << "-" + QString(38, u'9') + "00";
    QTest::newRow("39 digits") << QString(39, u'9') << 0 << false << QString(39, u'9');
    QTest::newRow("2^128") << "340282366920938463463374607431768211456" << 0 << true
                           << "-340282366920938463463374607431768211456";
    QTest::newRow("one shifted 40 places") << "1" << 40 << false << "10000000000000000000000000000000000000000";
    // There are 201 digits but the value is 7, so the length of the input says nothing about the
    // size of the number.
    QTest::newRow("a long run of zeros before one") << QString(200, u'0') + u'7' << 0 << false << "7";
    QTest::newRow("160 digits") << QString(160, u'9') << 0 << false << QString(160, u'9');
}

void TestExactInt::fromDigits()
{
    QFETCH(QString, digits);
    QFETCH(int, shift);
    QFETCH(bool, negative);
    QFETCH(QString, expected);

    std::string values = digits.toStdString();
    for (char &c : values)
        c = char(c - '0');
    const ExactInt value = ExactInt::fromDigits(values.data(), int(values.size()), shift, negative);
    QCOMPARE(textOf(value), expected);
    // isZero has to agree with the text, including for rows whose digits are all zeros.
    QCOMPARE(value.isZero(), expected == QLatin1String("0"));
}

void TestExactInt::powerOfTen()
{
    Reference power = parsed(QStringLiteral("1"));
    const Reference ten = parsed(QStringLiteral("10"));
    // The reference power grows by one multiplication a round, so each n is checked. The range
    // crosses 64 bits between 10^18 and 10^19 and 127 bits between 10^38 and 10^39, and goes on
    // well into the limbs.
    for (int n = 0; n <= 120; ++n) {
        QCOMPARE(textOf(ExactInt::powerOfTen(n)), textOf(power));
        power = power * ten;
    }
}

void TestExactInt::toDouble_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("places");
    QTest::addColumn<double>("expected");

    const double infinity = std::numeric_limits<double>::infinity();
    QTest::newRow("zero") << "0" << 0 << 0.0;
    QTest::newRow("a tenth") << "1" << 1 << 0.1;
    // 10^22 is the largest power of ten that a double holds exactly. Up to there one division of
    // two exact doubles rounds correctly; at 23 places the divisor itself would already be
    // rounded.
    QTest::newRow("22 places") << "-7" << 22 << -7e-22;
    QTest::newRow("23 places") << "7" << 23 << 7e-23;
    QTest::newRow("2^53") << "9007199254740992" << 0 << 9007199254740992.0;
    // Exact halves between two doubles go to the even one.
    QTest::newRow("2^53 + 1, a tie") << "9007199254740993" << 0 << 9007199254740992.0;
    // Doubles are 2 apart here, so 2^53 + 3 lies midway between 2^53 + 2 and 2^53 + 4, and the
    // second has the even significand. The tie in the row before goes down, this one up.
    QTest::newRow("2^53 + 3, a tie") << "9007199254740995" << 0 << 9007199254740996.0;
    // The tie appears only after dividing by ten, so the rounding has to look at the exact
    // quotient and not at the digits as given.
    QTest::newRow("2^53 + 1 in tenths") << "90071992547409930" << 1 << 9007199254740992.0;
    QTest::newRow("2^64 + 1") << "18446744073709551617" << 0 << 18446744073709551616.0;
    // Rounding up carries through all the significand's bits and into the next exponent.
    QTest::newRow("2^127 - 1") << "-170141183460469231731687303715884105727" << 0 << -0x1p127;
    QTest::newRow("a 60-digit value at 30 places") << "123456789012345678901234567890123456789012345678901234567890"
                                                   << 30 << 123456789012345678901234567890.12345678901234567890;
    QTest::newRow("the largest double") << "17976931348623157" << -292 << DBL_MAX;
    // Below the half-way point to 2^1024 it is still the largest double; from there on, infinite.
    const Reference overflow = powerOfTwo(1024) - powerOfTwo(970);
    // DBL_MAX is 2^1024 - 2^971 and the next step up would be 2^1024, so the half-way point is
    // 2^1024 - 2^970. One less rounds down to DBL_MAX; the tie itself goes to the even side, which
    // is infinity.
    QTest::newRow("just below the overflow") << textOf(overflow - parsed(QStringLiteral("1"))) << 0 << DBL_MAX;
    QTest::newRow("the overflow") << textOf(overflow) << 0 << infinity;
    QTest::newRow("far beyond the range") << "1" << -400 << infinity;
    QTest::newRow("far beyond the range, negative") << "-1" << -400 << -infinity;
    QTest::newRow("many digits, beyond the range") << QString(400, u'9') << 0 << infinity;
    // 5 x 10^-324 is not exactly 2^-1074, about 4.94 x 10^-324, but that is the nearest double.
    QTest::newRow("the smallest double") << "5" << 324 << 0x1p-1074;
    // Half of the smallest double, 2^-1075 = 5^1075 x 10^-1075, goes to the even zero; anything
    // more, to the smallest.
    Reference half = parsed(QStringLiteral("1"));
    for (int k = 0; k < 1075; ++k)
        half = half * parsed(QStringLiteral("5"));
    QTest::newRow("half the smallest double") << textOf(half) << 1075 << 0.0;
    // The added 1 is in the last of more than 700 digits. Dropping it as too small to matter would
    // turn this back into the tie and give 0.
    QTest::newRow("just above half the smallest double")
        << textOf(half + parsed(QStringLiteral("1"))) << 1075 << 0x1p-1074;
    QTest::newRow("above half the smallest double") << "24703282292062328" << 340 << 0x1p-1074;
    // The magnitude is lost but the sign stays, so the result is -0.0.
    QTest::newRow("far below the range") << "-1" << 400 << -0.0;
}

void TestExactInt::toDouble()
{
    QFETCH(QString, value);
    QFETCH(int, places);
    QFETCH(double, expected);

    // A negative places is a value with that many zeros after its digits.
    Reference digits = parsed(value);
    for (; places < 0; ++places)
        digits = digits * parsed(QStringLiteral("10"));
    const double got = exactOf(digits).toDouble(places);
    // Seventeen significant digits are enough to tell any two different doubles apart in the
    // message.
    QVERIFY2(sameDouble(got, expected),
             qPrintable(QStringLiteral("%1, not %2").arg(got, 0, 'g', 17).arg(expected, 0, 'g', 17)));
}

void TestExactInt::toDoubleSweep()
{
    QRandomGenerator random(53);
    for (int k = 0; k < 2000; ++k) {
        const Reference value = randomValue(random);
        // Two thirds of the draws stay below 40 places, where results are ordinary doubles. The
        // rest go up to 399, which reaches the subnormal numbers and zero.
        const int places = random.bounded(3) == 0 ? random.bounded(400) : random.bounded(40);
        const double expected = nearestDouble(value, places);
        const double got = exactOf(value).toDouble(places);
        if (!sameDouble(got, expected))
            QFAIL(qPrintable(QStringLiteral("%1 at %2 places: %3, not %4")
                                 .arg(textOf(value))
                                 .arg(places)
                                 .arg(got, 0, 'g', 17)
                                 .arg(expected, 0, 'g', 17)));
    }
}

void TestExactInt::column_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<int>("places");
    QTest::addColumn<bool>("small");         // after the values
    QTest::addColumn<bool>("smallRescaled"); // after the rescale

    QTest::newRow("empty") << QStringList{} << 5 << true << true;
    QTest::newRow("the ends of 64 bits") << QStringList{"0", "-1", "9223372036854775807", "-9223372036854775808"} << 0
                                         << true << true;
    // One value past 64 bits makes the whole column wide, including the 1 before it and the 2
    // after it.
    QTest::newRow("a value above 64 bits") << QStringList{"1", "9223372036854775808", "2"} << 0 << false << false;
    QTest::newRow("a value below -2^63") << QStringList{"-9223372036854775809", "4"} << 1 << false << false;
    // Times ten this is 9223372036854775800, 7 below the largest 64-bit integer. The next row's
    // 922337203685477581 gives ...810 and no longer fits.
    QTest::newRow("rescaled within 64 bits")
        << QStringList{"922337203685477580", "-922337203685477580"} << 1 << true << true;
    QTest::newRow("rescaled past 64 bits") << QStringList{"3", "922337203685477581"} << 1 << true << false;
    QTest::newRow("-2^63 rescaled") << QStringList{"-9223372036854775808"} << 1 << true << false;
    // 9 x 10^18 is still below 2^63, about 9.22 x 10^18.
    QTest::newRow("18 places") << QStringList{"9", "-9"} << 18 << true << true;
    // 10^19 does not fit a signed 64-bit integer, so neither the factor nor the 1 times it can
    // stay small.
    QTest::newRow("19 places") << QStringList{"1", "0"} << 19 << true << false;
    QTest::newRow("40 places of a wide column")
        << QStringList{"-1000000000000000000000000000000", "1"} << 40 << false << false;
}

void TestExactInt::column()
{
    QFETCH(QStringList, values);
    QFETCH(int, places);
    QFETCH(bool, small);
    QFETCH(bool, smallRescaled);

    // Each value goes in as 64 bits where it fits them, else as an ExactInt.
    ExactColumn column;
    column.reserve(values.size());
    std::vector<Reference> expected;
    // Appends to the column and to the expected list together, so that check can compare them
    // index by index. The result of toInt64 is taken without a test, since viaInt64 returns a
    // value only where it was built from 64 bits.
    const auto append = [&](const Reference &value) {
        if (const std::optional<ExactInt> inline64 = viaInt64(value))
            column.append(*inline64->toInt64());
        else
            column.append(exactOf(value));
        expected.push_back(value);
    };
    // Used both before and after the rescale. at() is read in either form, smallAt() only while
    // the column is small.
    const auto check = [&](bool isSmall) {
        QCOMPARE(column.isSmall(), isSmall);
        QCOMPARE(column.size(), qsizetype(expected.size()));
        for (qsizetype k = 0; k < column.size(); ++k) {
            QCOMPARE(textOf(column.at(k)), textOf(expected[size_t(k)]));
            if (isSmall)
                QCOMPARE(QString::number(column.smallAt(k)), textOf(expected[size_t(k)]));
        }
    };
    for (const QString &value : values)
        append(parsed(value));
    check(small);
    // The same numbers through an ExactInt: a value that fits 64 bits keeps the column small.
    ExactColumn throughExact;
    for (const QString &value : values)
        throughExact.append(exactOf(value));
    QCOMPARE(throughExact.isSmall(), small);

    // Rescaling multiplies the values already stored by 10^places. The expected ones are
    // multiplied by a factor built up from tens, without using ExactInt::powerOfTen.
    column.rescale(places);
    Reference factor = parsed(QStringLiteral("1"));
    for (int k = 0; k < places; ++k)
        factor = factor * parsed(QStringLiteral("10"));
    for (Reference &value : expected)
        value = value * factor;
    check(smallRescaled);
    // A later value joins the column in its present form.
    append(parsed(QStringLiteral("-7")));
    // The -7 is stored as given and not multiplied by the earlier factor. It would fit 64 bits,
    // yet a column that has become wide stays wide.
    check(smallRescaled);
}

// The guiless main runs the tests without a GUI application object, so no display is needed. The
// moc file is included below because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_GUILESS_MAIN(TestExactInt)
#include "tst_exactint.moc"
