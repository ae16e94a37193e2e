#include "common/numbers.h"

#include <QTest>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace {

// Exact texts, so that a comparison fails on the last bit and tells -0 from 0.
QString exact(double value)
{
    return QString::number(value, 'g', 17);
}

QString exact(float value)
{
    return QString::number(double(value), 'g', 9);
}

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr float maxSingle = std::numeric_limits<float>::max();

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
    void textToSingle_data();
    void textToSingle();
    void formatTenths_data();
    void formatTenths();
    void shownValueIsTheTextRead_data();
    void shownValueIsTheTextRead();
    // Cases that shortcuts of the readers got wrong while the tables above still passed.
    void zerosAfterThePoint_data();
    void zerosAfterThePoint();
    void singleBeyondExactDigits_data();
    void singleBeyondExactDigits();
};

void TestNumbers::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("whole number") << "40" << 40.0;
    QTest::newRow("fraction") << "40.5" << 40.5;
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
    QTest::newRow("two signs") << "--5" << 0.0;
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
    QTest::newRow("exponent marker without digits") << "1e" << 1.0;
    QTest::newRow("exponent sign without digits") << "7e+x" << 7.0;
    QTest::newRow("exponent without mantissa") << "e5" << 0.0;
    QTest::newRow("hexadecimal is not read") << "0x10" << 0.0;
    QTest::newRow("beyond the double range") << "1e400" << inf;
    QTest::newRow("negative beyond the double range") << "-1e400" << -inf;
    QTest::newRow("below the double range") << "1e-400" << 0.0;
    QTest::newRow("many digits, small exponent") << "1" + QString(400, u'0') + "e-399" << 10.0;
    QTest::newRow("nearest double") << "0.1" << 0.1;
    // 1 + 2^-53 lies halfway between 1 and the next double; a 1 far behind it breaks the tie.
    QTest::newRow("digit far behind a tie")
        << "1.00000000000000011102230246251565404236316680908203125" + QString(800, u'0') + "1"
        << std::nextafter(1.0, 2.0);
    QTest::newRow("tie to even") << "1.00000000000000011102230246251565404236316680908203125" << 1.0;
}

void TestNumbers::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(exact(::leadingNumber(text)), exact(expected));
}

void TestNumbers::leadingNumberOfHugeText()
{
    // A pasted or corrupt value must neither hang nor crash the reader.
    const QString digits(100'000'000, u'9');
    QCOMPARE(::leadingNumber(digits), inf);
    const QString zeros = QString(100'000'000, u'0') + u'5';
    QCOMPARE(::leadingNumber(zeros), 5.0);
}

void TestNumbers::rounding_data()
{
    // An empty QVariant stands for an overflow.
    QTest::addColumn<double>("value");
    QTest::addColumn<QVariant>("int16");
    QTest::addColumn<QVariant>("int32");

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
    QTest::newRow("32767.5 overflows 16 bits") << 32767.5 << QVariant() << QVariant(32768);
    QTest::newRow("-32768.5 to even -32768") << -32768.5 << QVariant(-32768) << QVariant(-32768);
    QTest::newRow("-32768.6 overflows 16 bits") << -32768.6 << QVariant() << QVariant(-32769);
    QTest::newRow("2147483647.4 fits 32 bits") << 2147483647.4 << QVariant() << QVariant(2147483647);
    QTest::newRow("2147483647.5 overflows 32 bits") << 2147483647.5 << QVariant() << QVariant();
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
    if (got16)
        QCOMPARE(int(*got16), int16.toInt());

    const std::optional<qint32> got32 = roundToInt32(value);
    QCOMPARE(got32.has_value(), int32.isValid());
    if (got32)
        QCOMPARE(*got32, int32.toInt());
}

void TestNumbers::textToSingle_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<float>("expected");

    QTest::newRow("English point") << "12.2" << "en_US" << true << 12.2f;
    QTest::newRow("German comma") << "12,2" << "de_DE" << true << 12.2f;
    QTest::newRow("German refuses a point") << "12.2" << "de_DE" << false << 0.0f;
    QTest::newRow("literal 0.0 in German") << "0.0" << "de_DE" << true << 0.0f;
    QTest::newRow("literal 0.0 in French") << "0.0" << "fr_FR" << true << 0.0f;
    QTest::newRow("literal 0.0 in English") << "0.0" << "en_US" << true << 0.0f;
    QTest::newRow("other zero with a point in German") << "0.00" << "de_DE" << false << 0.0f;
    QTest::newRow("leading point") << ".6" << "en_US" << true << 0.6f;
    QTest::newRow("minus and leading point") << "-.5" << "en_US" << true << -0.5f;
    QTest::newRow("German leading comma") << ",6" << "de_DE" << true << 0.6f;
    QTest::newRow("German minus and leading comma") << "-,5" << "de_DE" << true << -0.5f;
    QTest::newRow("blanks around the number") << " 4.5\t" << "en_US" << true << 4.5f;
    QTest::newRow("whole number") << "7" << "en_US" << true << 7.0f;
    QTest::newRow("trailing point") << "5." << "en_US" << true << 5.0f;
    QTest::newRow("2^24 + 1 to even") << "16777217" << "en_US" << true << 16777216.0f;
    QTest::newRow("many digits") << "0.100000001490116119384765625000001" << "en_US" << true << 0.1f;
    QTest::newRow("minus alone") << "-" << "en_US" << false << 0.0f;
    QTest::newRow("point alone") << "." << "en_US" << false << 0.0f;
    QTest::newRow("two points") << "1.2.3" << "en_US" << false << 0.0f;
    QTest::newRow("exponent") << "1.5E3" << "en_US" << true << 1500.0f;
    QTest::newRow("empty") << "" << "en_US" << false << 0.0f;
    QTest::newRow("blanks only") << "   " << "en_US" << false << 0.0f;
    QTest::newRow("number with a unit") << "12 m" << "en_US" << false << 0.0f;
    QTest::newRow("word") << "abc" << "en_US" << false << 0.0f;
    QTest::newRow("two minus signs") << "--5" << "en_US" << false << 0.0f;
    QTest::newRow("English group separator refused") << "1,234" << "en_US" << false << 0.0f;
    QTest::newRow("German group separator refused") << "1.234,5" << "de_DE" << false << 0.0f;
    QTest::newRow("NaN") << "NaN" << "en_US" << false << 0.0f;
    QTest::newRow("nan") << "nan" << "C" << false << 0.0f;
    QTest::newRow("inf") << "inf" << "en_US" << false << 0.0f;
    QTest::newRow("minus inf") << "-inf" << "en_US" << false << 0.0f;
    QTest::newRow("Infinity") << "Infinity" << "en_US" << false << 0.0f;
    QTest::newRow("beyond the single range") << "1e39" << "en_US" << false << 0.0f;
    QTest::newRow("negative beyond the single range") << "-1e39" << "en_US" << false << 0.0f;
    QTest::newRow("beyond the double range") << "1e400" << "en_US" << false << 0.0f;
    QTest::newRow("10000 digits") << QString(10'000, u'9') << "en_US" << false << 0.0f;
    QTest::newRow("largest single") << "3.4028234663852886e38" << "en_US" << true << maxSingle;
    // 2^128 - 2^103 lies halfway between the largest single and 2^128 and rounds to even, out
    // of range; one less rounds down, although the nearest double is that halfway point.
    QTest::newRow("just below the overflow half")
        << "340282356779733661637539395458142568447" << "en_US" << true << maxSingle;
    QTest::newRow("overflow half") << "340282356779733661637539395458142568448" << "en_US" << false << 0.0f;
    QTest::newRow("between the largest single and the half")
        << "3.40282350e38" << "en_US" << true << maxSingle;
    // 1 + 2^-24 lies halfway between 1 and the next single; its nearest double is that point.
    QTest::newRow("exact half to even")
        << "1.000000059604644775390625" << "en_US" << true << 1.0f;
    QTest::newRow("just above the half")
        << "1.00000005960464477539062500000001" << "en_US" << true << std::nextafter(1.0f, 2.0f);
    QTest::newRow("just above the half, German")
        << "-1,00000005960464477539062500000001" << "de_DE" << true << -std::nextafter(1.0f, 2.0f);
    QTest::newRow("just below the half")
        << "1.00000005960464477539062499999999" << "en_US" << true << 1.0f;
    QTest::newRow("below the single range") << "1e-50" << "en_US" << true << 0.0f;
}

void TestNumbers::textToSingle()
{
    QFETCH(QString, text);
    QFETCH(QString, locale);
    QFETCH(bool, ok);
    QFETCH(float, expected);

    const std::optional<float> got = ::textToSingle(text, QLocale(locale));
    QCOMPARE(got.has_value(), ok);
    if (got)
        QCOMPARE(exact(*got), exact(expected));
}

void TestNumbers::formatTenths_data()
{
    // The text is also read back in the same locale: each volume row starts from the one above.
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("readBack");

    QTest::newRow("12.2") << 12.2f << "en_US" << "12.2" << 12.2f;
    QTest::newRow("0.6 without leading zero") << 0.6f << "en_US" << ".6" << 0.6f;
    QTest::newRow("zero") << 0.0f << "en_US" << ".0" << 0.0f;
    QTest::newRow("negative zero") << -0.0f << "en_US" << ".0" << 0.0f;
    QTest::newRow("negative rounding to zero") << -0.04f << "en_US" << ".0" << 0.0f;
    QTest::newRow("-0.5") << -0.5f << "en_US" << "-.5" << -0.5f;
    QTest::newRow("1234.56 without grouping") << 1234.56f << "en_US" << "1234.6" << 1234.6f;
    QTest::newRow("16.74 to 16.7") << 16.74f << "en_US" << "16.7" << 16.7f;
    QTest::newRow("sum of 12.2 and 4.5") << 12.2f + 4.5f << "en_US" << "16.7" << 16.7f;
    QTest::newRow("0.04 to zero") << 0.04f << "en_US" << ".0" << 0.0f;
    QTest::newRow("0.05 lies above the half") << 0.05f << "en_US" << ".1" << 0.1f;
    QTest::newRow("0.25 exact half away from zero") << 0.25f << "en_US" << ".3" << 0.3f;
    QTest::newRow("-0.25 exact half away from zero") << -0.25f << "en_US" << "-.3" << -0.3f;
    QTest::newRow("0.35 lies below the half") << 0.35f << "en_US" << ".3" << 0.3f;
    QTest::newRow("9.96 carries into the whole part") << 9.96f << "en_US" << "10.0" << 10.0f;
    QTest::newRow("0.96 carries to 1") << 0.96f << "en_US" << "1.0" << 1.0f;
    QTest::newRow("whole number") << 40.0f << "en_US" << "40.0" << 40.0f;
    QTest::newRow("smallest single") << std::numeric_limits<float>::denorm_min() << "en_US" << ".0" << 0.0f;
    QTest::newRow("2^24 + 2") << 16777218.0f << "en_US" << "16777218.0" << 16777218.0f;
    QTest::newRow("1e30 with all its digits")
        << 1e30f << "en_US" << "1000000015047466219876688855040.0" << 1e30f;
    QTest::newRow("2^62") << 4611686018427387904.0f << "en_US" << "4611686018427387904.0" << 4611686018427387904.0f;
    QTest::newRow("largest single")
        << maxSingle << "en_US" << "340282346638528859811704183484516925440.0" << maxSingle;
    QTest::newRow("German 12.2") << 12.2f << "de_DE" << "12,2" << 12.2f;
    QTest::newRow("German 0.6") << 0.6f << "de_DE" << ",6" << 0.6f;
    QTest::newRow("German -0.5") << -0.5f << "de_DE" << "-,5" << -0.5f;
    QTest::newRow("German no grouping") << 1234.56f << "de_DE" << "1234,6" << 1234.6f;
    QTest::newRow("Swedish") << -0.5f << "sv_SE" << "-,5" << -0.5f;
    QTest::newRow("Arabic signs and digits")
        << -12.25f << "ar_EG" << QStringLiteral(u"-\u0661\u0662\u066B\u0663") << -12.3f;
}

void TestNumbers::formatTenths()
{
    QFETCH(float, value);
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(float, readBack);

    const QLocale l(locale);
    QCOMPARE(::formatTenths(value, l), text);
    const std::optional<float> read = ::textToSingle(text, l);
    QVERIFY(read);
    QCOMPARE(exact(*read), exact(readBack));
}

void TestNumbers::shownValueIsTheTextRead_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("English") << "en_US";
    QTest::newRow("German") << "de_DE";
    QTest::newRow("C") << "C";
    QTest::newRow("Arabic digits") << "ar_EG";
}

void TestNumbers::shownValueIsTheTextRead()
{
    // Each volume row starts from the text of the row above. The table takes that value from
    // the formatting instead of reading the text again: both must give the same single, and the
    // converter the same texts as the plain functions.
    QFETCH(QString, locale);
    const QLocale l(locale);
    const LocaleNumbers numbers(l);

    QList<float> values{0.0f, -0.0f, 0.04f, -0.04f, 0.05f, -0.25f, 0.35f, 9.96f, 1677721.5f, 1677721.6f,
                        16777216.0f, 16777218.0f, 1e30f, maxSingle, -maxSingle,
                        std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min()};
    std::mt19937 draw(20240314);
    for (int k = 0; k < 3000; ++k) {
        // Sums as a table makes them, and singles of every magnitude.
        values.append(float(draw() % 40'000'000) / 100.0f - 100'000.0f);
        const std::uint32_t bits = draw();
        float any;
        std::memcpy(&any, &bits, sizeof any);
        if (std::isfinite(any))
            values.append(any);
    }
    for (const float value : std::as_const(values)) {
        std::optional<float> shown;
        const QString text = numbers.formatTenths(value, shown);
        QCOMPARE(text, ::formatTenths(value, l));
        const std::optional<float> read = ::textToSingle(text, l);
        QCOMPARE(shown.has_value(), read.has_value());
        if (read)
            QCOMPARE(exact(*shown), exact(*read));
        QCOMPARE(numbers.textToSingle(text).has_value(), read.has_value());
    }
}

void TestNumbers::zerosAfterThePoint_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("0.05") << "0.05" << 0.05;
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

void TestNumbers::singleBeyondExactDigits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("expected");

    // 16777217 tenths: the digits as a whole number exceed 2^24, so they are no longer exact as
    // a single, and dividing them by 10 would give 1677721.625.
    QTest::newRow("1677721.7") << "1677721.7" << 1677721.75f;
    QTest::newRow("-1677721.7") << "-1677721.7" << -1677721.75f;
}

void TestNumbers::singleBeyondExactDigits()
{
    QFETCH(QString, text);
    QFETCH(float, expected);
    for (const char *locale : {"en_US", "C"}) {
        const std::optional<float> got = ::textToSingle(text, QLocale(QLatin1String(locale)));
        QVERIFY(got);
        QCOMPARE(exact(*got), exact(expected));
    }
}

QTEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
