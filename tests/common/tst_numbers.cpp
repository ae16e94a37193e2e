/*
 * Tests the reading of a number at the start of a text and the rounding of a double to 16 or 32
 * bits. leadingNumber gives 0 where no number starts the text and infinity beyond the double
 * range, and its results are mostly compared as exact texts. The rounding functions return an
 * optional that is empty when the rounded value does not fit, and one table drives both widths.
 * Each table is filled by the slot ending in _data and read by the slot of the same name.
 */
#include "common/numbers.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace {

// Exact texts, so that a comparison fails on the last bit and tells -0 from 0.
QString exact(double value)
{
    // 17 significant digits tell any two doubles apart: 1 and the next double give "1" and
    // "1.0000000000000002". QCOMPARE on the doubles themselves would take these two as equal.
    return QString::number(value, 'g', 17);
}

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

} // namespace

class TestNumbers : public QObject
{
    Q_OBJECT

private slots:
    void leadingNumber_data();
    void leadingNumber();
    void leadingNumberOfHugeText();
    void rounding_data();
    void rounding();
    // Cases that a shortcut of the reader got wrong while the table above still passed.
    void zerosAfterThePoint_data();
    void zerosAfterThePoint();
};

void TestNumbers::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("whole number") << "40" << 40.0;
    QTest::newRow("fraction") << "40.5" << 40.5;
    // Blanks are skipped wherever they stand, so they do not end the number.
    QTest::newRow("blank inside the number") << "4 5" << 45.0;
    QTest::newRow("blanks and tabs everywhere") << " \t1 2 . 5 " << 12.5;
    QTest::newRow("no leading number") << "abc" << 0.0;
    QTest::newRow("empty text") << "" << 0.0;
    QTest::newRow("blanks only") << "   " << 0.0;
    QTest::newRow("number then text") << "12.5abc" << 12.5;
    QTest::newRow("text then number") << "x12" << 0.0;
    QTest::newRow("minus") << "-3" << -3.0;
    QTest::newRow("blank after the sign") << "- 3" << -3.0;
    QTest::newRow("plus") << "+7" << 7.0;
    // One sign is allowed; the second is no digit, so no number has begun and the result is 0.
    QTest::newRow("two signs") << "--5" << 0.0;
    // The expected text is "0", so a sign without digits must not give -0.
    QTest::newRow("sign alone") << "-" << 0.0;
    QTest::newRow("point alone") << "." << 0.0;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("minus and leading point") << "-.5" << -0.5;
    QTest::newRow("trailing point") << "5." << 5.0;
    QTest::newRow("second point ends the number") << "1.5.3" << 1.5;
    QTest::newRow("comma ends the number") << "1,5" << 1.0;
    QTest::newRow("leading zeros") << "040" << 40.0;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    QTest::newRow("exponent with sign") << "1E+2" << 100.0;
    QTest::newRow("negative exponent") << "25e-1" << 2.5;
    QTest::newRow("D exponent") << "2d2" << 200.0;
    QTest::newRow("blanks in the exponent") << "1 e - 2" << 0.01;
    // An exponent marker with no digits behind it is ignored and the mantissa stands.
    QTest::newRow("exponent marker without digits") << "1e" << 1.0;
    QTest::newRow("exponent sign without digits") << "7e+x" << 7.0;
    QTest::newRow("exponent without mantissa") << "e5" << 0.0;
    // The number ends at the x, leaving the 0 before it.
    QTest::newRow("hexadecimal is not read") << "0x10" << 0.0;
    QTest::newRow("beyond the double range") << "1e400" << inf;
    QTest::newRow("negative beyond the double range") << "-1e400" << -inf;
    QTest::newRow("below the double range") << "1e-400" << 0.0;
    // The digits alone stand for 10^400, beyond the double range, yet with the exponent the value
    // is 10. The exponent has to be applied before the range is judged.
    QTest::newRow("many digits, small exponent") << "1" + QString(400, u'0') + "e-399" << 10.0;
    QTest::newRow("nearest double") << "0.1" << 0.1;
    // 1 + 2^-53 lies halfway between 1 and the next double; a 1 far behind it breaks the tie.
    QTest::newRow("digit far behind a tie")
        << "1.00000000000000011102230246251565404236316680908203125" + QString(800, u'0') + "1"
        << std::nextafter(1.0, 2.0);
    // Exactly halfway with nothing behind it, the value goes to the neighbour whose last bit is 0,
    // which is 1.
    QTest::newRow("tie to even") << "1.00000000000000011102230246251565404236316680908203125" << 1.0;
}

void TestNumbers::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    // The leading colons are needed: inside the class the bare name means this test slot, not the
    // function under test.
    QCOMPARE(exact(::leadingNumber(text)), exact(expected));
}

void TestNumbers::leadingNumberOfHugeText()
{
    // A pasted or corrupt value must neither hang nor crash the reader.
    const QString digits(100'000'000, u'9');
    QCOMPARE(::leadingNumber(digits), inf);
    // A reader that keeps a limited number of digits must not count leading zeros among them, or
    // the 5 at the end is lost.
    const QString zeros = QString(100'000'000, u'0') + u'5';
    QCOMPARE(::leadingNumber(zeros), 5.0);
}

void TestNumbers::rounding_data()
{
    // An empty QVariant stands for an overflow.
    QTest::addColumn<double>("value");
    QTest::addColumn<QVariant>("int16");
    QTest::addColumn<QVariant>("int32");

    // Halves go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4; rounding halves away
    // from zero would give 3 for the first.
    QTest::newRow("2.5 to even 2") << 2.5 << QVariant(2) << QVariant(2);
    QTest::newRow("3.5 to even 4") << 3.5 << QVariant(4) << QVariant(4);
    QTest::newRow("0.5 to even 0") << 0.5 << QVariant(0) << QVariant(0);
    QTest::newRow("40.5 to even 40") << 40.5 << QVariant(40) << QVariant(40);
    QTest::newRow("-2.5 to even -2") << -2.5 << QVariant(-2) << QVariant(-2);
    QTest::newRow("-1.5 to even -2") << -1.5 << QVariant(-2) << QVariant(-2);
    QTest::newRow("just below a half") << 2.4999999999 << QVariant(2) << QVariant(2);
    QTest::newRow("just above a half") << 2.5000000001 << QVariant(3) << QVariant(3);
    QTest::newRow("4.6 to 5") << 4.6 << QVariant(5) << QVariant(5);
    QTest::newRow("2137.5 to even 2138") << 2137.5 << QVariant(2138) << QVariant(2138);
    QTest::newRow("2138.5 to even 2138") << 2138.5 << QVariant(2138) << QVariant(2138);
    QTest::newRow("32767.4 fits 16 bits") << 32767.4 << QVariant(32767) << QVariant(32767);
    // The range is judged after rounding: 32767.5 goes to the even 32768, one too many for 16 bits
    // but fine for 32.
    QTest::newRow("32767.5 overflows 16 bits") << 32767.5 << QVariant() << QVariant(32768);
    // The value itself lies below the 16-bit range, but it rounds to -32768, which fits.
    QTest::newRow("-32768.5 to even -32768") << -32768.5 << QVariant(-32768) << QVariant(-32768);
    QTest::newRow("-32768.6 overflows 16 bits") << -32768.6 << QVariant() << QVariant(-32769);
    QTest::newRow("2147483647.4 fits 32 bits") << 2147483647.4 << QVariant() << QVariant(2147483647);
    QTest::newRow("2147483647.5 overflows 32 bits") << 2147483647.5 << QVariant() << QVariant();
    // Written as a subtraction because 2147483648 does not fit an int, so the negated literal
    // would have a wider type.
    QTest::newRow("-2147483648.5 to even") << -2147483648.5 << QVariant() << QVariant(-2147483647 - 1);
    QTest::newRow("huge") << 1e300 << QVariant() << QVariant();
    QTest::newRow("NaN") << notANumber << QVariant() << QVariant();
    QTest::newRow("infinity") << inf << QVariant() << QVariant();
    QTest::newRow("minus infinity") << -inf << QVariant() << QVariant();
}

void TestNumbers::rounding()
{
    QFETCH(double, value);
    QFETCH(QVariant, int16);
    QFETCH(QVariant, int32);

    const std::optional<qint16> got16 = roundToInt16(value);
    QCOMPARE(got16.has_value(), int16.isValid());
    // The number is compared only when there is one; dereferencing an empty optional is undefined.
    if (got16)
        QCOMPARE(int(*got16), int16.toInt());

    const std::optional<qint32> got32 = roundToInt32(value);
    QCOMPARE(got32.has_value(), int32.isValid());
    if (got32)
        QCOMPARE(*got32, int32.toInt());
}

void TestNumbers::zerosAfterThePoint_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    // Dropping the zero after the point would turn 0.05 into 0.5.
    QTest::newRow("0.05") << "0.05" << 0.05;
    // Here no digit comes before the point, so the zero that must count is the first digit of the
    // text.
    QTest::newRow(".06") << ".06" << 0.06;
    QTest::newRow("0.06") << "0.06" << 0.06;
}

void TestNumbers::zerosAfterThePoint()
{
    // The zeros between the point and the first other digit count.
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(exact(::leadingNumber(text)), exact(expected));
}

QTEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
