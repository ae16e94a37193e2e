/*
 * Compares the totals a report prints with those of the ledger. Each number on a total line is
 * turned into a whole count of units of its last printed place, the ledger's cut, fill and net are
 * brought to the same scale, and the comparison is then exact integer arithmetic. The style taken
 * from the printed text is used again to write the ledger's total and the difference in the
 * sentence.
 */
#include "volume/printedtotalchecks.h"

#include "volume/volumeledger.h"

#include <array>

namespace {

// A number written as the report wrote one: its decimal mark, its group mark if it had one, and its
// places.
struct Style
{
    int places = 0;
    QChar point = u'.';
    QChar group; // none where the printed number had no grouping
};

Style styleOf(const QString &printed, const Decimal &number)
{
    Style style;
    style.places = int(number.places);
    // With an exponent, the last characters are not the decimal places, so marks cannot be found
    // by counting from the end; the defaults stand.
    if (printed.contains(u'e', Qt::CaseInsensitive))
        return style;
    if (style.places > 0 && printed.size() > style.places) {
        // In "98,075.40" with 2 places, index 9 - 2 - 1 = 6 holds the point.
        const QChar mark = printed[printed.size() - style.places - 1];
        if (!mark.isDigit())
            style.point = mark;
    }
    for (const QChar mark : {QChar(u','), QChar(u'.'), QChar(u'\''), QChar(u'\u00a0'), QChar(u'\u202f')}) {
        // Only the part before the decimal mark is searched for grouping.
        const qsizetype whole = style.places > 0 ? printed.size() - style.places - 1 : printed.size();
        if (mark != style.point && printed.first(std::max<qsizetype>(whole, 0)).contains(mark))
            style.group = mark;
    }
    return style;
}

QString written(const ExactInt &units, const Style &style)
{
    const std::string digits = units.magnitudeDigits();
    QString whole = QString::fromLatin1(digits.data(), qsizetype(digits.size()));
    // Pads so that at least one digit is left before the mark: 5 units at 2 places become "005",
    // written "0.05".
    if (whole.size() <= style.places)
        whole.prepend(QString(style.places + 1 - whole.size(), u'0'));
    const QString fraction = whole.right(style.places);
    whole.chop(style.places);
    if (!style.group.isNull()) {
        // Runs from right to left so that an insertion does not shift the positions still to come:
        // "1234567" is split at 4, then at 1.
        for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, style.group);
    }
    QString text = units.isNegative() ? QStringLiteral("-") + whole : whole;
    if (style.places > 0)
        text += style.point + fraction;
    return text;
}

} // namespace

QList<PrintedTotalCheck> checkPrintedTotals(const VolumeLedger &ledger, const PrintedTotalLines &lines)
{
    QList<PrintedTotalCheck> checks;
    if (lines.isEmpty() || ledger.totalsRefusal())
        return checks;
    const DecimalReader reader(ledger.numbers().locale(), ledger.numbers().mark());
    const int last = ledger.rowCount() - 1;
    const int volumePlaces = ledger.volumePlaces();
    constexpr std::array<VolumeLedger::Column, 3> Columns{VolumeLedger::Cut, VolumeLedger::Fill, VolumeLedger::Net};
    const std::array<QString, 3> names{QStringLiteral("cut"), QStringLiteral("fill"), QStringLiteral("net")};
    for (const PrintedTotalLine &line : lines) {
        const QStringList numbers = printedNumbers(line.text, reader);
        for (qsizetype k = 0; k < numbers.size(); ++k) {
            Decimal number;
            reader.read(numbers[k], number);
            const Style style = styleOf(numbers[k], number);
            // Adding the places to the exponent makes the value an integer: "98,075.40" becomes
            // 9807540.
            const ExactInt printed = ExactInt::fromDigits(number.digits, number.count,
                                                          int(number.exponent + style.places), number.negative);
            // Each total taken to the printed places, half away from zero, as the report would print it.
            std::array<ExactInt, 3> totals;
            for (size_t c = 0; c < Columns.size(); ++c) {
                const ExactInt units = ledger.downTotal(Columns[c], last);
                // A total of 2147 units at 1 volume place becomes 21470 for a number printed with
                // 2 places, and 215 for one printed with none.
                totals[c] = style.places >= volumePlaces
                                ? units * ExactInt::powerOfTen(style.places - volumePlaces)
                                : ExactInt::roundedQuotient(units, ExactInt::powerOfTen(volumePlaces - style.places));
            }
            // The total of its place first, then the others in order.
            const size_t own = size_t(std::min<qsizetype>(k, 2));
            // The order is 0, 1, 2 for cut, 1, 0, 2 for fill and 2, 0, 1 for net; a fourth or
            // later number on a line starts from net as well.
            std::array<size_t, 3> order{own, own == 0 ? 1u : 0u, own == 2 ? 1u : 2u};
            size_t nearest = own;
            bool agrees = false;
            for (const size_t c : order) {
                if (totals[c] == printed) {
                    nearest = c;
                    agrees = true;
                    break;
                }
                // Strictly less, so on a tie the total tried earlier is kept, and the one of the
                // number's own place wins over the others.
                if ((totals[c] - printed).abs() < (totals[nearest] - printed).abs())
                    nearest = c;
            }
            checks.append(
                agrees ? PrintedTotalCheck{true, QStringLiteral("The report's own total %1 agrees with the %2 total")
                                                     .arg(numbers[k], names[nearest])}
                       : PrintedTotalCheck{false,
                                           QStringLiteral("The report's total %1 differs from the %2 total %3 by %4 "
                                                          "(line %5)")
                                               .arg(numbers[k], names[nearest], written(totals[nearest], style),
                                                    written((totals[nearest] - printed).abs(), style))
                                               .arg(line.line)});
        }
    }
    return checks;
}
