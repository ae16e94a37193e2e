#pragma once

#include "columns/columnchecks.h"
#include "columns/columnsuggestion.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>

// What the signs beside the column ends and --checks say of a report text and the column ends in
// effect, found once for both faces: the lines each end cuts, the lines that hold tabs, and,
// where the ends cut lines, the ends that the report's own lines suggest instead.
class EndWarnings
{
public:
    EndWarnings(QStringView reportText, int colEnd1, int colEnd2);
    // The same from what the division found on its pass over the lines.
    EndWarnings(std::array<int, 2> ends, std::array<ColumnChecks::Cuts, 2> cuts, LineNumbers tabs);

    bool cutsLines() const { return m_cuts[0].count > 0 || m_cuts[1].count > 0; }
    // The ends suggested for the report's lines, offered where the ends in effect cut lines and the
    // suggestion differs from them; the window suggests once per load, the command line for each
    // report.
    void offer(const ColumnSuggestion::Result &suggestion);

    // The signs' texts: for each end what it cuts and the offer (the key that applies it named),
    // the tabs with End Column 1, then `notApplied` of that end, one to a line.
    std::array<QString, 2> signTexts(const QString &key, const std::array<QString, 2> &notApplied) const;
    // --checks, in this order: End Column 1's cuts, the tabs, End Column 2's cuts, then the offer
    // as the option that applies it ("--ends 20,35 divides every line").
    QStringList checkLines() const;

private:
    std::array<int, 2> m_ends;
    std::array<ColumnChecks::Cuts, 2> m_cuts;
    LineNumbers m_tabs;
    std::optional<ColumnSuggestion::Result> m_offer;
};
