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
    later.columns = std::max(later.columns, 1);
    later.rowsPerColumn = std::max(later.rowsPerColumn, 1);
    QList<Page> pages;
    int next = 0;
    Room room = first;
    do {
        Page page;
        for (int c = 0; c < room.columns && room.rowsPerColumn > 0 && next < rows; ++c) {
            const int n = std::min(room.rowsPerColumn, rows - next);
            page.append({next, n});
            next += n;
        }
        pages.append(page);
        room = later;
    } while (next < rows);
    return pages;
}

bool usesLetterPaper(const QLocale &locale)
{
    // The territories that the Unicode locale data gives US Letter as their paper.
    static constexpr QLocale::Territory letter[] = {
        QLocale::Belize,     QLocale::Canada,    QLocale::Chile,      QLocale::Colombia,
        QLocale::CostaRica,  QLocale::ElSalvador, QLocale::Guatemala, QLocale::Mexico,
        QLocale::Nicaragua,  QLocale::Panama,    QLocale::Philippines, QLocale::PuertoRico,
        QLocale::UnitedStates, QLocale::Venezuela,
    };
    return locale.measurementSystem() == QLocale::ImperialUSSystem
        || std::find(std::begin(letter), std::end(letter), locale.territory()) != std::end(letter);
}

} // namespace PdfPages
