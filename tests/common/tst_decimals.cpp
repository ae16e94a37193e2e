/*
 * Checks how report numbers are read, how the report's decimal mark is settled and how tenths are
 * written out. Most of the tests pair a _data method, which fills a table of named rows, with a
 * method of the same name that Qt Test runs once for each row. The reading tests go through
 * written(), which turns a Decimal into short text such as "1431e-2", so that a wrong digit, sign,
 * exponent or refusal shows up as a plain difference between two strings. Places and doubles are
 * checked apart from it, because that text doesn't carry them. No state is shared between the
 * tests: each builds its own reader or writer for the locale it needs.
 */
#include "common/decimals.h"

#include <QTest>

#include <bit>
#include <cstdlib>

namespace {

// A number read as "digits e exponent", "-" for a negative one, "..." after digits that were
// dropped; "0" for zero, "refused" for a text that is not a number.
QString written(const DecimalReader &reader, const QString &text)
{
    // Looked at only after read() has returned true; a refused text leaves through the return
    // below before any of its fields are used.
    Decimal number;
    if (!reader.read(text, number))
        return QStringLiteral("refused");
    // Zero is answered before the sign and the exponent are looked at, so "-0" and "0.0" both come
    // out as "0". A row expecting "0" therefore says nothing about the sign or the places that
    // were read.
    if (number.isZero())
        return QStringLiteral("0");
    QString out = number.negative ? QStringLiteral("-") : QString();
    // The digits are kept as values from 0 to 9, the most significant first, not as characters;
    // adding u'0' makes them printable. Only the first count entries belong to the number.
    for (int k = 0; k < number.count; ++k)
        out += QChar(u'0' + number.digits[k]);
    // The dots stand between the digits and the exponent, so a number that lost digits can't
    // compare equal to one that has the same leading digits and nothing more.
    if (number.truncated)
        out += QStringLiteral("...");
    // The exponent counts from the last digit kept: 14.31 is 1431 times 10^-2 and gives "1431e-2",
    // while 1200 drops its two zeros and gives "12e2".
    return out + u'e' + QString::number(number.exponent);
}

} // namespace

// Qt Test finds the tests through the private slots, and ties a table to its test by name alone:
// read_data() feeds read(). Renaming one of a pair without the other parts them. hugeTexts() has
// no table and runs once.
class TestDecimals : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void grouped_data();
    void grouped();
    void marks_data();
    void marks();
    void settledMark_data();
    void settledMark();
    void markNames_data();
    void markNames();
    void hugeTexts();
    void writtenPlaces_data();
    void writtenPlaces();
    void toDouble_data();
    void toDouble();
    void tenths_data();
    void tenths();
};

void TestDecimals::read_data()
{
    // The column types and names have to match the QFETCH calls in read(), and each row has to
    // stream its values in this order. Qt checks this only when the test runs, not when it is
    // compiled.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("number");

    QTest::newRow("plain") << "14.31"
                           << "en_US"
                           << "1431e-2";
    QTest::newRow("whole number, trailing zeros") << "1200"
                                                  << "en_US"
                                                  << "12e2";
    // Zeros at both ends go: 007.2500 has the digits 725 left, with two of them after the point,
    // hence 725e-2. The places as written are kept separately, which writtenPlaces() checks.
    QTest::newRow("leading and trailing zeros") << "007.2500"
                                                << "en_US"
                                                << "725e-2";
    QTest::newRow("leading point") << ".6"
                                   << "en_US"
                                   << "6e-1";
    QTest::newRow("trailing point") << "5."
                                    << "en_US"
                                    << "5e0";
    QTest::newRow("zero") << "0.0"
                          << "en_US"
                          << "0";
    QTest::newRow("negative zero") << "-0"
                                   << "en_US"
                                   << "0";
    QTest::newRow("minus") << "-.5"
                           << "en_US"
                           << "-5e-1";
    QTest::newRow("plus") << "+3"
                          << "en_US"
                          << "3e0";
    QTest::newRow("minus sign character") << QStringLiteral(u"\u22123") << "en_US"
                                          << "-3e0";
    QTest::newRow("blanks around") << " \t4.5 "
                                   << "en_US"
                                   << "45e-1";
    QTest::newRow("exponent") << "1e3"
                              << "en_US"
                              << "1e3";
    QTest::newRow("exponent with sign") << "2.5E-2"
                                        << "en_US"
                                        << "25e-3";
    // The written exponent and the places after the point add up: 1.5 is 15e-1, and +2 makes it
    // 15e1.
    QTest::newRow("exponent with plus") << "1.5e+2"
                                        << "en_US"
                                        << "15e1";
    QTest::newRow("the largest exponent") << "1e9999"
                                          << "en_US"
                                          << "1e9999";
    // The bound of 9999 holds for the exponent as written, not for the one that results. Here
    // -9999 is accepted, and the digit after the point then takes the result to -10000.
    QTest::newRow("the smallest exponent") << "-2.5e-9999"
                                           << "en_US"
                                           << "-25e-10000";
    // Leading zeros don't count towards the bound, so an exponent can't be refused just for being
    // long. hugeTexts() takes this to a hundred million zeros.
    QTest::newRow("an exponent with leading zeros") << "1e-000000000000000000000003"
                                                    << "en_US"
                                                    << "1e-3";
    // More digits than a 64-bit integer or a double can hold are kept exactly. Only the last zero
    // moves into the exponent, which leaves 29 digits and e1.
    QTest::newRow("30 digits") << "123456789012345678901234567890"
                               << "en_US"
                               << "12345678901234567890123456789e1";
    QTest::newRow("German comma") << "12,2"
                                  << "de_DE"
                                  << "122e-1";
    QTest::newRow("German point") << "14.31"
                                  << "de_DE"
                                  << "1431e-2";
    // A point is read as a decimal point even where the locale groups with it, so this is 1.234
    // and not 1234.
    QTest::newRow("German 1.234 with its point") << "1.234"
                                                 << "de_DE"
                                                 << "1234e-3";
    QTest::newRow("French comma") << "-0,25"
                                  << "fr_FR"
                                  << "-25e-2";
    // Swedish writes the minus as U+2212 and the exponent as a multiplication sign followed by
    // 10^. The value is 15e-1 times 10^3, hence -15e2.
    QTest::newRow("Swedish minus and exponent") << QStringLiteral(u"\u22121,5\u00d710^3") << "sv_SE"
                                                << "-15e2";
    // The sign is two characters here, an invisible Arabic letter mark (U+061C) and a hyphen. The
    // digits are 1 and 2, then the Arabic decimal separator U+066B, then 3, which makes -12.3.
    QTest::newRow("Arabic digits, separator and sign") << QStringLiteral(u"\u061c-\u0661\u0662\u066b\u0663") << "ar_EG"
                                                       << "-123e-1";
    QTest::newRow("Arabic locale, report digits") << "12.5"
                                                  << "ar_EG"
                                                  << "125e-1";

    QTest::newRow("empty") << ""
                           << "en_US"
                           << "refused";
    QTest::newRow("blanks only") << "   "
                                 << "en_US"
                                 << "refused";
    QTest::newRow("point alone") << "."
                                 << "en_US"
                                 << "refused";
    QTest::newRow("sign alone") << "-"
                                << "en_US"
                                << "refused";
    QTest::newRow("two signs") << "--5"
                               << "en_US"
                               << "refused";
    QTest::newRow("two points") << "1.2.3"
                                << "en_US"
                                << "refused";
    QTest::newRow("comma under English") << "12,5"
                                         << "en_US"
                                         << "refused";
    QTest::newRow("English group separator") << "1,234"
                                             << "en_US"
                                             << "refused";
    // A narrow no-break space, as French groups with. The three digits after it make a whole
    // group, so this is 1234.5; grouped_data() covers the other blanks.
    QTest::newRow("French group separator") << QStringLiteral(u"1\u202f234,5") << "fr_FR"
                                            << "12345e-1";
    QTest::newRow("blank inside") << "1 234"
                                  << "en_US"
                                  << "refused";
    QTest::newRow("unit") << "12 m3"
                          << "en_US"
                          << "refused";
    QTest::newRow("exponent without digits") << "1e"
                                             << "en_US"
                                             << "refused";
    QTest::newRow("exponent sign without digits") << "1e+"
                                                  << "en_US"
                                                  << "refused";
    // Nothing is skipped to reach a number: one foreign character in front refuses the whole text,
    // just as the unit behind the number does in "12 m3".
    QTest::newRow("a depth joined to the word before it") << ">48063.50"
                                                          << "en_US"
                                                          << "refused";
    QTest::newRow("exponent without mantissa") << "e5"
                                               << "en_US"
                                               << "refused";
    QTest::newRow("fraction in the exponent") << "1e2.5"
                                              << "en_US"
                                              << "refused";
    // The C library's strtod() takes this text as 16, and also reads the next two, NaN and inf.
    // The reader must refuse all three, so its grammar can't simply be handed over to that
    // function.
    QTest::newRow("hexadecimal") << "0x10"
                                 << "en_US"
                                 << "refused";
    QTest::newRow("NaN") << "NaN"
                         << "en_US"
                         << "refused";
    QTest::newRow("inf") << "inf"
                         << "en_US"
                         << "refused";

    // Exponents beyond the bound are no numbers, whatever their digits: none of them may overflow
    // or ask for billions of places.
    QTest::newRow("an exponent beyond the bound") << "1e10000"
                                                  << "en_US"
                                                  << "refused";
    QTest::newRow("zero with a huge exponent") << "0e999999999999"
                                               << "en_US"
                                               << "refused";
    // A zero has places too, and this one would have 2147483647 of them, the most a signed 32-bit
    // integer holds. It is refused although its value would be a plain zero.
    QTest::newRow("zero with 2^31 - 1 places") << "0e-2147483647"
                                               << "en_US"
                                               << "refused";
    // Minus 2^31 fits a signed 32-bit integer but its opposite doesn't, so turning this exponent
    // into a count of places would overflow at that width.
    QTest::newRow("the exponent -2^31") << "0e-2147483648"
                                        << "en_US"
                                        << "refused";
    QTest::newRow("an exponent beyond 32 bits") << "0e-3000000000"
                                                << "en_US"
                                                << "refused";
    // The exponent has more digits than any 64-bit integer, so collecting it whole before
    // comparing it with the bound would overflow.
    QTest::newRow("an exponent beyond 64 bits") << "1.5e99999999999999999999999999"
                                                << "en_US"
                                                << "refused";
    QTest::newRow("a German exponent beyond the bound") << "1,5E-10000"
                                                        << "de_DE"
                                                        << "refused";
}

void TestDecimals::read()
{
    QFETCH(QString, text);
    QFETCH(QString, locale);
    QFETCH(QString, number);
    // The reader gets no mark here, so the locale decides what a comma means. A refusal is
    // compared as text like any other result, which lets good and bad input share one table.
    QCOMPARE(written(DecimalReader(QLocale(locale)), text), number);
}

// A grouped number reads under every locale where both marks make the grouping plain; a text
// that could be either, and groups that are not of three digits, are refused or read as they
// always were, never as another number.
void TestDecimals::grouped_data()
{
    // One text with three expected readings: English takes the comma for grouping, while German
    // and French take it for the decimal mark. Rows with three equal results show that the text
    // settles its own meaning.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("german");
    QTest::addColumn<QString>("french");

    QTest::newRow("comma groups, point") << "1,204.780"
                                         << "120478e-2"
                                         << "120478e-2"
                                         << "120478e-2";
    QTest::newRow("two comma groups") << "3,002,417.5"
                                      << "30024175e-1"
                                      << "30024175e-1"
                                      << "30024175e-1";
    // The last of two different marks is the decimal one. Without its group mark the text is
    // 1204,780, and dropping the last zero gives 120478e-2, under English as well.
    QTest::newRow("point groups, comma") << "1.204,780"
                                         << "120478e-2"
                                         << "120478e-2"
                                         << "120478e-2";
    QTest::newRow("two point groups") << "1.204.780,5"
                                      << "12047805e-1"
                                      << "12047805e-1"
                                      << "12047805e-1";
    // The group mark adds nothing to the exponent: 12345.6 is 123456e-1, and e3 brings it to
    // 123456e2.
    QTest::newRow("with a sign and an exponent") << "-12,345.6e3"
                                                 << "-123456e2"
                                                 << "-123456e2"
                                                 << "-123456e2";
    QTest::newRow("three digits before the first mark") << "999,999.9"
                                                        << "9999999e-1"
                                                        << "9999999e-1"
                                                        << "9999999e-1";
    // With a single comma only the locale can tell. German and French read 1.204; English would
    // have to take it for 1204, and refuses it instead.
    QTest::newRow("a comma alone could be either") << "1,204"
                                                   << "refused"
                                                   << "1204e-3"
                                                   << "1204e-3";
    QTest::newRow("a point alone is a decimal point") << "1.204"
                                                      << "1204e-3"
                                                      << "1204e-3"
                                                      << "1204e-3";
    // Two equal marks can't both be decimal, and no second kind of mark confirms that they group,
    // so even the locales with a decimal comma refuse this.
    QTest::newRow("commas alone") << "1,204,780"
                                  << "refused"
                                  << "refused"
                                  << "refused";
    QTest::newRow("a group of two digits") << "1,20.5"
                                           << "refused"
                                           << "refused"
                                           << "refused";
    QTest::newRow("a group of four digits") << "1,2345.0"
                                            << "refused"
                                            << "refused"
                                            << "refused";
    // The first group holds one to three digits. With four, the comma can't be a group mark,
    // although exactly three digits follow it.
    QTest::newRow("four digits before the first mark") << "1234,567.8"
                                                       << "refused"
                                                       << "refused"
                                                       << "refused";
    QTest::newRow("a mark after the decimal point") << "1,204.780.5"
                                                    << "refused"
                                                    << "refused"
                                                    << "refused";
    QTest::newRow("a group after the decimal point") << "1,204.780,500"
                                                     << "refused"
                                                     << "refused"
                                                     << "refused";
    // The first mark after the digits sets the grouping character and the other one ends the
    // groups; going back to a comma after the point fits neither reading.
    QTest::newRow("mixed group marks") << "1,204.780,5"
                                       << "refused"
                                       << "refused"
                                       << "refused";
    QTest::newRow("no digit before the first mark") << ",204.5"
                                                    << "refused"
                                                    << "refused"
                                                    << "refused";

    // Groups after blanks: a plain blank only with a decimal part, which then takes the decimal
    // separators of the locale; a no-break space, which parts no columns, also without one.
    QTest::newRow("blank groups, comma") << "1 112,14"
                                         << "refused"
                                         << "111214e-2"
                                         << "111214e-2";
    // A decimal point is accepted under all three locales, so this row reads everywhere, while the
    // comma in the row before is refused under English.
    QTest::newRow("blank groups, point") << "1 112.14"
                                         << "111214e-2"
                                         << "111214e-2"
                                         << "111214e-2";
    QTest::newRow("two blank groups, a sign") << "-12 345 678,5"
                                              << "refused"
                                              << "-123456785e-1"
                                              << "-123456785e-1";
    QTest::newRow("no-break space groups, comma") << QStringLiteral(u"1\u00a0112,14") << "refused"
                                                  << "111214e-2"
                                                  << "111214e-2";
    QTest::newRow("narrow no-break space groups, comma") << QStringLiteral(u"1\u202f112,14") << "refused"
                                                         << "111214e-2"
                                                         << "111214e-2";
    // The same digits with a plain blank are refused further down: "1 112" could be two
    // neighbouring columns, which a no-break space would not part.
    QTest::newRow("no-break space groups alone") << QStringLiteral(u"1\u00a0112") << "1112e0"
                                                 << "1112e0"
                                                 << "1112e0";
    QTest::newRow("narrow no-break space groups alone") << QStringLiteral(u"12\u202f345\u202f678") << "12345678e0"
                                                        << "12345678e0"
                                                        << "12345678e0";
    QTest::newRow("no-break space groups, an exponent") << QStringLiteral(u"1\u00a0112.5e3") << "11125e2"
                                                        << "11125e2"
                                                        << "11125e2";
    QTest::newRow("blank groups alone could be two numbers") << "1 112"
                                                             << "refused"
                                                             << "refused"
                                                             << "refused";
    // The mark alone doesn't count as a decimal part. Digits have to follow it before plain blanks
    // are taken for grouping, although "5." without blanks is a number.
    QTest::newRow("blank groups, a mark without digits") << "1 112,"
                                                         << "refused"
                                                         << "refused"
                                                         << "refused";
    QTest::newRow("a blank group of two digits") << "12 34,5"
                                                 << "refused"
                                                 << "refused"
                                                 << "refused";
    QTest::newRow("a blank group of four digits") << "1 1122,5"
                                                  << "refused"
                                                  << "refused"
                                                  << "refused";
    QTest::newRow("no-break space, a group of four digits") << QStringLiteral(u"1\u00a01122") << "refused"
                                                            << "refused"
                                                            << "refused";
    QTest::newRow("four digits before the first blank") << "1234 567,5"
                                                        << "refused"
                                                        << "refused"
                                                        << "refused";
    QTest::newRow("two blanks between groups") << "1  112,14"
                                               << "refused"
                                               << "refused"
                                               << "refused";
    // All groups of a number have to be parted by the same character; a no-break space followed by
    // a plain blank is refused even though each group has three digits.
    QTest::newRow("mixed blanks") << QStringLiteral(u"1\u00a0234 567,5") << "refused"
                                  << "refused"
                                  << "refused";
    QTest::newRow("blank and comma groups") << "1 234,567.5"
                                            << "refused"
                                            << "refused"
                                            << "refused";
    QTest::newRow("a blank group after the decimal part") << "1 234,567 890"
                                                          << "refused"
                                                          << "refused"
                                                          << "refused";
}

void TestDecimals::grouped()
{
    QFETCH(QString, text);
    QFETCH(QString, english);
    QFETCH(QString, german);
    QFETCH(QString, french);
    // The same text goes through three readers, each built for one locale. QCOMPARE leaves the
    // method at the first mismatch, so a failure under English hides the results of the other two.
    QCOMPARE(written(DecimalReader(QLocale(QStringLiteral("en_US"))), text), english);
    QCOMPARE(written(DecimalReader(QLocale(QStringLiteral("de_DE"))), text), german);
    QCOMPARE(written(DecimalReader(QLocale(QStringLiteral("fr_FR"))), text), french);
}

// The report's own mark reads as the report writes, whatever the locale: "," is never a decimal
// point under Point and always one under Comma; "." and grouped numbers read under every mark.
void TestDecimals::marks_data()
{
    // The last two columns are the readings of one text under DecimalMark::Point and
    // DecimalMark::Comma, with the locale in the second column left to supply the rest.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("point");
    QTest::addColumn<QString>("comma");

    QTest::newRow("a decimal comma, C locale") << "158,22"
                                               << "C"
                                               << "refused"
                                               << "15822e-2";
    QTest::newRow("a decimal comma, German locale") << "158,22"
                                                    << "de_DE"
                                                    << "refused"
                                                    << "15822e-2";
    QTest::newRow("a decimal point, German locale") << "12.5"
                                                    << "de_DE"
                                                    << "125e-1"
                                                    << "125e-1";
    // Once the mark is known to be a comma this is 1.234, with no doubt left about groups. Under
    // Point the lone comma stays refused, not read as 1234.
    QTest::newRow("a comma and three digits") << "1,234"
                                              << "C"
                                              << "refused"
                                              << "1234e-3";
    QTest::newRow("comma groups") << "1,204.780"
                                  << "de_DE"
                                  << "120478e-2"
                                  << "120478e-2";
    QTest::newRow("point groups") << "1.204,780"
                                  << "C"
                                  << "120478e-2"
                                  << "120478e-2";
    QTest::newRow("blank groups, comma") << "1 112,14"
                                         << "C"
                                         << "refused"
                                         << "111214e-2";
    // A mark set to Point or Comma replaces the separator of the locale, so U+066B, which
    // read_data() shows being accepted without one, is refused here.
    QTest::newRow("the Arabic separator is the locale's alone")
        << QStringLiteral(u"\u0661\u0662\u066b\u0663") << "ar_EG"
        << "refused"
        << "refused";
    // Only the separator is replaced. The locale still supplies the digits, so Arabic digits with
    // a comma read as 12.3 under Comma.
    QTest::newRow("Arabic digits keep their locale") << QStringLiteral(u"\u0661\u0662,\u0663") << "ar_EG"
                                                     << "refused"
                                                     << "123e-1";
}

void TestDecimals::marks()
{
    QFETCH(QString, text);
    QFETCH(QString, locale);
    QFETCH(QString, point);
    QFETCH(QString, comma);
    QCOMPARE(written(DecimalReader(QLocale(locale), DecimalMark::Point), text), point);
    QCOMPARE(written(DecimalReader(QLocale(locale), DecimalMark::Comma), text), comma);
}

void TestDecimals::settledMark_data()
{
    // The fields are judged together, as a column of a report would be. Locale is the answer when
    // they settle nothing, and leaves the choice to the locale of the reader.
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<DecimalMark>("mark");

    // "1,234" could be a group or three decimals and settles nothing, but "158,22" can't be a
    // group of three, so the comma is the decimal mark for both.
    QTest::newRow("a comma and two digits") << QStringList{"1,234", "158,22"} << DecimalMark::Comma;
    QTest::newRow("a comma and four digits") << QStringList{"1,2345"} << DecimalMark::Comma;
    QTest::newRow("a comma and one digit, an exponent") << QStringList{"-1,5e3"} << DecimalMark::Comma;
    QTest::newRow("a point and two digits") << QStringList{"0.00", "2.50", "12.40"} << DecimalMark::Point;
    // Two kinds of mark in one number settle it even with three digits at the end: the comma comes
    // first and groups, so the point is decimal.
    QTest::newRow("comma groups, then a point") << QStringList{"1,204.780"} << DecimalMark::Point;
    QTest::newRow("point groups, then a comma") << QStringList{"1.204.780,5"} << DecimalMark::Comma;
    QTest::newRow("blank groups, then a comma") << QStringList{"1 112,14"} << DecimalMark::Comma;
    // Three digits after the comma would be open by themselves. The blank already does the
    // grouping here, so the comma can only be decimal.
    QTest::newRow("no-break space groups, then a comma")
        << QStringList{QStringLiteral(u"1\u00a0112,140")} << DecimalMark::Comma;
    QTest::newRow("a comma and three digits could be either") << QStringList{"1,234", "5"} << DecimalMark::Locale;
    QTest::newRow("a point and three digits could be either") << QStringList{"1.234"} << DecimalMark::Locale;
    QTest::newRow("commas alone are groups or nothing") << QStringList{"1,234,567"} << DecimalMark::Locale;
    QTest::newRow("a mark without digits after it") << QStringList{"12,", "7."} << DecimalMark::Locale;
    // A field has to be a number from end to end to count. "12,40 m3" would speak for a comma and
    // "v1.5" for a point, but the unit and the letter rule both out.
    QTest::newRow("words and units say nothing") << QStringList{"Cut, m3", "12,40 m3", "v1.5"} << DecimalMark::Locale;
    // The blanks are not to be counted as digits: " 12,345 " still has exactly three after its
    // comma and stays open.
    QTest::newRow("blanks around a comma and three digits")
        << QStringList{" 12,345 ", "- 1,234"} << DecimalMark::Locale;
    QTest::newRow("no mark") << QStringList{"", "12", "-3e2"} << DecimalMark::Locale;
    // One comma against two points gives no majority vote; a single contradiction is enough to
    // fall back to the locale.
    QTest::newRow("fields that contradict each other") << QStringList{"158,22", "0.00", "2.50"} << DecimalMark::Locale;
}

void TestDecimals::settledMark()
{
    QFETCH(QStringList, fields);
    QFETCH(DecimalMark, mark);
    // The leading :: is needed because inside this class the plain name means the test method. The
    // function takes no list: it is given a callable, which it hands a note function to be called
    // once for each field. The fields can so come from any source without being copied into a
    // container first.
    QCOMPARE(::settledMark([&](auto note) {
                 for (const QString &field : fields)
                     note(field);
             }),
             mark);
}

void TestDecimals::markNames_data()
{
    QTest::addColumn<DecimalMark>("mark");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("name");
    // "differs" tells whether the mark departs from the locale's own separator, and "commaIsPoint"
    // whether a comma is read as a decimal mark. They are independent: a comma under German is
    // true for the second only.
    QTest::addColumn<bool>("differs");
    QTest::addColumn<bool>("commaIsPoint");

    QTest::newRow("comma, C") << DecimalMark::Comma << "C"
                              << "decimal comma" << true << true;
    QTest::newRow("comma, German") << DecimalMark::Comma << "de_DE"
                                   << "decimal comma" << false << true;
    QTest::newRow("point, C") << DecimalMark::Point << "C"
                              << "decimal point" << false << false;
    QTest::newRow("point, French") << DecimalMark::Point << "fr_FR"
                                   << "decimal point" << true << false;
    // Arabic has a separator of its own, neither point nor comma, so a point differs from it just
    // as it differs from the French comma.
    QTest::newRow("point, Arabic") << DecimalMark::Point << "ar_EG"
                                   << "decimal point" << true << false;
    // With Locale there is no mark to name and nothing to differ from, so only the last column
    // changes with the locale: false under C, true under German.
    QTest::newRow("locale, C") << DecimalMark::Locale << "C" << QString() << false << false;
    QTest::newRow("locale, German") << DecimalMark::Locale << "de_DE" << QString() << false << true;
}

void TestDecimals::markNames()
{
    QFETCH(DecimalMark, mark);
    QFETCH(QString, locale);
    QFETCH(QString, name);
    QFETCH(bool, differs);
    QFETCH(bool, commaIsPoint);
    QCOMPARE(decimalMarkName(mark), name);
    QCOMPARE(differsFromLocale(mark, QLocale(locale)), differs);
    QCOMPARE(commaIsDecimalPoint(mark, QLocale(locale)), commaIsPoint);
}

void TestDecimals::hugeTexts()
{
    // A pasted or corrupt text is read in one pass, keeps its first digits, and tells that more
    // followed; zeros after them take no room.
    const DecimalReader reader(QLocale::c());
    // Each text has a hundred million characters, so work that grows faster than the length would
    // show as a test that hardly ends. The digits dropped still count in the exponent: 100,000,000
    // less the MaxDigits kept.
    QCOMPARE(written(reader, QString(100'000'000, u'9')),
             QString(Decimal::MaxDigits, u'9') + "...e" + QString::number(100'000'000 - Decimal::MaxDigits));
    QCOMPARE(written(reader, "1" + QString(100'000'000, u'0')), "1e100000000");
    // Leading zeros are counted but not stored. The 5 stands at place 100,000,001, and an exponent
    // that far out is accepted because the bound applies only to one written with an e.
    QCOMPARE(written(reader, "0." + QString(100'000'000, u'0') + "5"), "5e-100000001");
    // The zeros might have been followed by a digit that fits, but the last 1 comes too late to be
    // kept. What is left is a 1 without its trailing zeros, marked as truncated, with exponent 0.
    QCOMPARE(written(reader, "1." + QString(Decimal::MaxDigits, u'0') + "1"), "1...e0");
    // Just within the room kept, and a digit beyond it.
    QCOMPARE(written(reader, QString(Decimal::MaxDigits, u'7') + "00"), QString(Decimal::MaxDigits, u'7') + "e2");
    // The sevens, the 0 and the last 7 fill the room exactly, so nothing is truncated and the
    // inner zero is kept. With the zero after the point there are 1 + (MaxDigits - 2) + 2 places,
    // hence the exponent -(MaxDigits + 1).
    QCOMPARE(written(reader, "0.0" + QString(Decimal::MaxDigits - 2, u'7') + "07"),
             QString(Decimal::MaxDigits - 2, u'7') + "07e-" + QString::number(Decimal::MaxDigits + 1));
    // The room is full after the sevens. Both further digits raise the exponent to 2, but only the
    // 7 makes the number truncated; the "00" in the row above lost nothing.
    QCOMPARE(written(reader, QString(Decimal::MaxDigits, u'7') + "07"), QString(Decimal::MaxDigits, u'7') + "...e2");
    // An exponent's leading zeros take no room either, and its digits stop being read as soon as
    // they pass the bound.
    QCOMPARE(written(reader, "5e-" + QString(100'000'000, u'0') + "7"), "5e-7");
    // Nothing but nines, so the bound is passed at the fifth digit and the rest can't change the
    // answer.
    QCOMPARE(written(reader, "5e" + QString(100'000'000, u'9')), "refused");
}

void TestDecimals::writtenPlaces_data()
{
    // The places a text writes, trailing zeros and exponent counted: a gap between two depths is
    // stated with as many.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("locale");
    // The column is a qint64, so the rows have to cast their plain numbers: Qt Test checks that
    // the type streamed into a row is the type of the column.
    QTest::addColumn<qint64>("places");
    // Reading keeps only the digit 5 with exponent -1, from which the second place can't be worked
    // out again. That is why places is a field of its own.
    QTest::newRow("trailing zero") << "0.50"
                                   << "en_US" << qint64(2);
    QTest::newRow("whole number") << "132"
                                  << "en_US" << qint64(0);
    QTest::newRow("trailing point") << "5."
                                    << "en_US" << qint64(0);
    QTest::newRow("negative exponent") << "1e-3"
                                       << "en_US" << qint64(3);
    // The places are those after the point less the exponent, and not below zero: 1 - 2 would be
    // -1, and 150 has none.
    QTest::newRow("exponent beyond the places") << "1.5e2"
                                                << "en_US" << qint64(0);
    // Four digits after the point, two of them moved in front of it by the exponent: 123.45 has
    // two places.
    QTest::newRow("exponent within the places") << "1.2345e2"
                                                << "en_US" << qint64(2);
    QTest::newRow("German comma") << "100,250"
                                  << "de_DE" << qint64(3);
    QTest::newRow("zero with places") << "0.000"
                                      << "en_US" << qint64(3);
    QTest::newRow("zero with the most places an exponent writes") << "0e-9999"
                                                                  << "en_US" << qint64(9999);
    // Two places from the digits and 9999 from the exponent make 10001, so the result may exceed
    // the bound on the written exponent.
    QTest::newRow("places of the digits and the exponent") << "0.05e-9999"
                                                           << "en_US" << qint64(10001);
}

void TestDecimals::writtenPlaces()
{
    QFETCH(QString, text);
    QFETCH(QString, locale);
    QFETCH(qint64, places);
    Decimal number;
    // read() is called directly because written() leaves out the places. QVERIFY stops the test on
    // a refusal, so places is compared only for a number that was read.
    QVERIFY(DecimalReader(QLocale(locale)).read(text, number));
    QCOMPARE(number.places, places);
}

void TestDecimals::toDouble_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("plain") << "101.5" << true << 101.5;
    QTest::newRow("nearest double") << "0.1" << true << 0.1;
    QTest::newRow("negative") << "-3" << true << -3.0;
    QTest::newRow("largest double") << "1.7976931348623157e308" << true << 1.7976931348623157e308;
    // Too large a number is refused rather than given as infinity, whereas the next row, too small
    // for a double, is accepted as zero. The value in a refused row is only a filler and isn't
    // compared.
    QTest::newRow("beyond the double range") << "1e999" << false << 0.0;
    QTest::newRow("below the double range") << "1e-999" << true << 0.0;
    // Neither half fits a double by itself: 400 ones are beyond its range and 1e-399 is below it.
    // Only digits and exponent taken together give 1.11..., so they can't be converted one after
    // the other.
    QTest::newRow("many digits") << QString(400, u'1') + "e-399" << true << 1.1111111111111112;
    QTest::newRow("a digit far behind the others") << "1." + QString(200, u'0') + "1" << true << 1.0;
    QTest::newRow("not a number") << "deep" << false << 0.0;

    // 16 and 17 digits above 2^53 do not fit a double exactly: scaling them by a power of ten
    // after taking their double rounds twice, one unit off in the last place. The reference is
    // the C library's correctly rounded reading of the same text.
    const auto correctlyRounded = [](const char *name, const char *text) {
        QTest::newRow(name) << QString::fromLatin1(text) << true << std::strtod(text, nullptr);
    };
    correctlyRounded("16 digits and a decimal point", "960384643652.9217");
    correctlyRounded("16 digits and trailing zeros", "904517810919305500000000");
    correctlyRounded("16 digits and an exponent", "9.730069154384831e27");
    // As an integer the digits are 33283796933301434, where doubles are 4 apart. It lies midway
    // and rounds to ...432; a tenth of that is 3328379693330143.2, which rounds again, to
    // ...143.0. The right answer is ...143.5, the double nearest to ...143.4.
    correctlyRounded("17 digits, a total to the tenth", "3328379693330143.4");
    correctlyRounded("17 digits and trailing zeros", "412183623441351970000");
    correctlyRounded("17 digits and an exponent", "2.8312884422755462e13");
}

void TestDecimals::toDouble()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    const std::optional<double> got = DecimalReader(QLocale::c()).toDouble(text);
    QCOMPARE(got.has_value(), ok);
    // Bit for bit: a fuzzy compare passes a double one unit off in the last place.
    if (got)
        QCOMPARE(std::bit_cast<quint64>(*got), std::bit_cast<quint64>(value));
}

void TestDecimals::tenths_data()
{
    // The sign, the whole digits and the tenth come separately, already rounded by the caller. An
    // empty whole part stands for a number below 1.
    QTest::addColumn<bool>("negative");
    QTest::addColumn<QString>("whole");
    QTest::addColumn<int>("tenth");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::newRow("12.2") << false << "12" << 2 << "en_US"
                          << "12.2";
    // No zero is put in front of the separator: the whole part is written as given, and here it is
    // empty.
    QTest::newRow("below 1") << false << "" << 6 << "en_US"
                             << ".6";
    QTest::newRow("zero") << false << "" << 0 << "en_US"
                          << ".0";
    QTest::newRow("negative") << true << "" << 5 << "en_US"
                              << "-.5";
    // The sign is dropped when the whole part is empty and the tenth is 0, so a small negative
    // value that was rounded away doesn't appear as "-.0".
    QTest::newRow("negative shown as zero") << true << "" << 0 << "en_US"
                                            << ".0";
    QTest::newRow("no grouping") << false << "1234" << 6 << "en_US"
                                 << "1234.6";
    // The locale changes the separator to a comma but adds no group mark, although German would
    // write 1.234,6.
    QTest::newRow("German") << true << "1234" << 6 << "de_DE"
                            << "-1234,6";
    // Digits and separator both follow the locale. The minus is a bare hyphen, without the letter
    // mark in front that read_data() has for the same locale.
    QTest::newRow("Arabic digits") << true << "12" << 3 << "ar_EG" << QStringLiteral(u"-\u0661\u0662\u066b\u0663");
}

void TestDecimals::tenths()
{
    QFETCH(bool, negative);
    QFETCH(QString, whole);
    QFETCH(int, tenth);
    QFETCH(QString, locale);
    QFETCH(QString, text);
    // The string_view below only points at these bytes and doesn't own them, so they are held in a
    // local that outlives the call to text().
    const QByteArray digits = whole.toLatin1();
    QCOMPARE(TenthsWriter(QLocale(locale))
                 .text(negative, std::string_view(digits.constData(), size_t(digits.size())), tenth),
             text);
}

// Runs the tests with a core application only, as nothing here needs a window; the test can so run
// on a machine without a display.
QTEST_GUILESS_MAIN(TestDecimals)
#include "tst_decimals.moc"
