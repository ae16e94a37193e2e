#include "report/printedtotals.h"

#include <QRegularExpression>

#include <cstring>

namespace {

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

bool startsWith(const char *p, const char *end, const char *word)
{
    const size_t length = std::strlen(word);
    if (size_t(end - p) < length)
        return false;
    for (size_t k = 0; k < length; ++k) {
        if (lower(p[k]) != word[k])
            return false;
    }
    return true;
}

// Words printed beside a total that are neither the total nor the end of it.
bool passedOver(const QString &word)
{
    static const QStringList units{QStringLiteral("m3"), QStringLiteral("m\u00b3"), QStringLiteral("m^3"),
                                   QStringLiteral("cbm")};
    static const QRegularExpression marks(QStringLiteral("^[|:=;]+$"));
    return units.contains(word, Qt::CaseInsensitive) || marks.match(word).hasMatch();
}

// A word that refers to another page or sheet: the number after it is where the total stands,
// not the total ("Summe siehe Blatt 2").
bool refersToPage(const QString &word)
{
    static const QStringList pages{QStringLiteral("page"),  QStringLiteral("pages"),   QStringLiteral("p."),
                                   QStringLiteral("sheet"), QStringLiteral("blatt"),   QStringLiteral("seite"),
                                   QStringLiteral("s."),    QStringLiteral("feuille"), QStringLiteral("blad"),
                                   QStringLiteral("pagina")};
    return pages.contains(word, Qt::CaseInsensitive);
}

// A word that starts with a keyword, after any marks: "TOTAL", "Gesamtsumme", "(Summe". A page's
// or a part's sum ("Subtotal", "Zwischensumme", "Seitensumme") is no total of the report.
bool startsWithKeyword(const QString &word)
{
    const QByteArray latin = word.toLatin1();
    const char *p = latin.constData();
    const char *const end = p + latin.size();
    while (p != end && !((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z')))
        ++p;
    return printedTotalKeyword(p, end) > 0;
}

} // namespace

int printedTotalKeyword(const char *p, const char *end)
{
    for (const char *word : {"totaal", "total", "summe", "gesamt"}) {
        if (startsWith(p, end, word))
            return int(std::strlen(word));
    }
    return 0;
}

QStringList printedNumbers(const QString &line, const DecimalReader &reader)
{
    static const QRegularExpression blanks(QStringLiteral("[\\s\u00a0]+"));
    const QStringList words = line.split(blanks, Qt::SkipEmptyParts);
    QStringList numbers;
    Decimal number;
    qsizetype k = words.size() - 1;
    for (; k >= 0; --k) {
        if (reader.read(words[k], number))
            numbers.prepend(words[k]);
        else if (!passedOver(words[k]))
            break;
    }
    if (k >= 0 && refersToPage(words[k]))
        return {};
    // The numbers count where a word before them says "total": "Total général 298942,10"; not
    // where that is a page's ("Page total", "Seite Summe").
    for (; k >= 0; --k) {
        if (startsWithKeyword(words[k])) {
            if (k > 0 && refersToPage(words[k - 1]))
                return {};
            return numbers.mid(std::max<qsizetype>(0, numbers.size() - 3));
        }
    }
    return {};
}
