/*
 * Turns the cuts and tabs found at construction into two sets of warnings, one for the signs and
 * one for the checks list. An offer must be made before either is asked for, since both add the
 * suggested ends only from the stored offer.
 */
#include "columns/endwarnings.h"

EndWarnings::EndWarnings(QStringView reportText, int colEnd1, int colEnd2)
    : m_ends{colEnd1, colEnd2}
    , m_cuts(ColumnChecks::findCuts(reportText, colEnd1, colEnd2))
    , m_tabs(ColumnChecks::findTabs(reportText))
{
}

EndWarnings::EndWarnings(std::array<int, 2> ends, std::array<ColumnChecks::Cuts, 2> cuts, LineNumbers tabs)
    : m_ends(ends)
    , m_cuts(std::move(cuts))
    , m_tabs(std::move(tabs))
{
}

void EndWarnings::offer(const ColumnSuggestion::Result &suggestion)
{
    // A suggestion that fails this test leaves the stored offer as it was. One differing end is
    // enough: 20 and 35 against 20 and 34 is offered.
    if (cutsLines() && suggestion.found() && (suggestion.end1 != m_ends[0] || suggestion.end2 != m_ends[1]))
        m_offer = suggestion;
}

std::array<QString, 2> EndWarnings::signTexts(const QString &key, const std::array<QString, 2> &notApplied) const
{
    // Tabs concern the whole division, which starts at End Column 1: its sign tells of them.
    const QString tabs = ColumnChecks::tabWarning(m_tabs);
    const QString hint = m_offer ? ColumnSuggestion::hintText(key, *m_offer) : QString();
    std::array<QString, 2> signs;
    for (int i : {0, 1}) {
        // The hint follows the cut warning, so an end without one shows no hint even while an
        // offer is stored.
        const QString cut = ColumnChecks::cutWarning(i + 1, m_ends[size_t(i)], m_cuts[size_t(i)]);
        signs[size_t(i)] = ColumnChecks::signText(
            {cut, cut.isEmpty() ? QString() : hint, i == 0 ? tabs : QString(), notApplied[size_t(i)]});
    }
    return signs;
}

QStringList EndWarnings::checkLines() const
{
    QStringList lines;
    for (const QString &warning : {ColumnChecks::cutWarning(1, m_ends[0], m_cuts[0]), ColumnChecks::tabWarning(m_tabs),
                                   ColumnChecks::cutWarning(2, m_ends[1], m_cuts[1])}) {
        if (!warning.isEmpty())
            lines.append(warning);
    }
    // No cut test is needed here, because an offer is stored only when some end cuts lines.
    if (m_offer)
        lines.append(QStringLiteral("--ends %1,%2 divides every line").arg(m_offer->end1).arg(m_offer->end2));
    return lines;
}
