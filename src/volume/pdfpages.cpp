/*
 * Works out the layout of a PDF report's volume table as plain numbers and text, without drawing
 * anything. Widths give the number of column groups that fit, that number and the rows per column
 * give the pages, and each page's column count gives the slots and then the right edges of the
 * cells inside them. The summary line and the choice of paper are independent of that chain.
 */
#include "volume/pdfpages.h"

#include <QLocale>

#include <algorithm>

namespace PdfPages {

int groupsAcross(qreal width, qreal groupWidth, qreal gap)
{
    // n groups take n widths and n - 1 gaps.
    return groupWidth + gap > 0 ? int((width + gap) / (groupWidth + gap)) : 0;
}

QList<Page> layOut(int rows, Room first, Room later)
{
    // Every later page must take at least one row, or the loop below would never reach `rows`.
    later.columns = std::max(later.columns, 1);
    later.rowsPerColumn = std::max(later.rowsPerColumn, 1);
    QList<Page> pages;
    int next = 0;
    Room room = first;
    do {
        Page page;
        if (room.columns > 0 && room.rowsPerColumn > 0 && next < rows) {
            // Multiplied in 64 bits, since the product of two large ints could overflow before the
            // minimum is taken.
            const int onPage = int(std::min<qint64>(qint64(room.columns) * room.rowsPerColumn, rows - next));
            // Rounded up: 45 rows at 43 a column give 87 / 43 = 2 columns.
            const int columns = (onPage + room.rowsPerColumn - 1) / room.rowsPerColumn;
            for (int c = 0; c < columns; ++c) {
                // For those 45 rows, 45 / 2 = 22 with 1 left over, so column 0 takes 23 and column
                // 1 takes 22.
                const int n = onPage / columns + (c < onPage % columns ? 1 : 0);
                page.append({next, n});
                next += n;
            }
        }
        pages.append(page);
        room = later;
    } while (next < rows);
    return pages;
}

QList<Slot> slotsAcross(qreal width, int count, qreal gap)
{
    QList<Slot> places;
    if (count <= 0)
        return places;
    // Width 100, three groups and a gap of 5 give each 30, at 0, 35 and 70.
    const qreal each = (width - (count - 1) * gap) / count;
    for (int k = 0; k < count; ++k)
        places.append({k * (each + gap), each});
    return places;
}

QList<qreal> cellRights(const Slot &slot, const QList<qreal> &widths, qreal gap)
{
    qreal used = widths.isEmpty() ? 0 : (widths.size() - 1) * gap;
    for (const qreal w : widths)
        used += w;
    // Held at zero when the columns are too wide, so they run past the slot rather than shrink.
    const qreal share = widths.isEmpty() ? 0 : std::max<qreal>(slot.width - used, 0) / widths.size();
    QList<qreal> rights;
    qreal right = slot.left;
    for (qsizetype c = 0; c < widths.size(); ++c) {
        right += (c ? gap : 0) + widths[c] + share;
        rights.append(right);
    }
    return rights;
}

namespace {

QString shortened(const QString &text)
{
    constexpr qsizetype Longest = 15;
    return text.size() <= Longest ? text : text.left(Longest) + QChar(0x2026);
}

} // namespace

QString tableSummary(const QList<QStringList> &table, bool fromBottom)
{
    if (table.size() < 2)
        return {};
    const qsizetype intervals = table.size() - 2; // a row per depth boundary: one more than intervals
    const QString counted = intervals == 1 ? QStringLiteral("1 interval")
                                           : QStringLiteral("%1 intervals").arg(intervals);
    // The total is the answer, and never longer than the single range's 39 digits: it stands whole.
    const QString total = (fromBottom ? table[1] : table.constLast()).value(1);
    const QString direction = fromBottom ? QStringLiteral(", summed from the bottom") : QString();
    if (intervals == 0)
        return QStringLiteral("%1, total %2").arg(counted, total) + direction;
    return QStringLiteral("%1 from %2 to %3, total %4")
               .arg(counted, shortened(table[1].value(0)), shortened(table.constLast().value(0)), total)
           + direction;
}

bool usesLetterPaper(const QLocale &locale)
{
    // The territories that the Unicode locale data gives US Letter as their paper.
    static constexpr QLocale::Territory letter[] = {
        QLocale::Belize,      QLocale::Canada,     QLocale::Chile,        QLocale::Colombia,  QLocale::CostaRica,
        QLocale::ElSalvador,  QLocale::Guatemala,  QLocale::Mexico,       QLocale::Nicaragua, QLocale::Panama,
        QLocale::Philippines, QLocale::PuertoRico, QLocale::UnitedStates, QLocale::Venezuela,
    };
    return locale.measurementSystem() == QLocale::ImperialUSSystem
           || std::find(std::begin(letter), std::end(letter), locale.territory()) != std::end(letter);
}

} // namespace PdfPages
