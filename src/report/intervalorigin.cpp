#include "report/intervalorigin.h"

#include <QFileInfo>

#include <algorithm>

QString IntervalOrigin::reportName() const
{
    return reportPath.isEmpty() ? QString() : QFileInfo(reportPath).fileName();
}

bool IntervalOrigin::olderThan(QStringView reportText, int end1, int end2) const
{
    if (generation == 0)
        return !reportText.isEmpty();
    if (end1 != colEnd1 || end2 != colEnd2)
        return true;
    // Usually the text area's own text, which the division shares: no need to compare it.
    return !(reportText.data() == text.constData() && reportText.size() == text.size()) && reportText != text;
}

int IntervalOrigin::rowOfLine(int line) const
{
    // The lines of the intervals grow with their rows, between the placeholder's and the closing
    // record's 0.
    if (line <= 0 || sourceLines.size() < 3)
        return 0;
    const auto first = sourceLines.cbegin() + 1;
    const auto last = sourceLines.cend() - 1;
    const auto found = std::lower_bound(first, last, line);
    return found != last && *found == line ? int(found - sourceLines.cbegin()) : 0;
}

int IntervalOrigin::lineOfRow(int row) const
{
    if (row <= 0 || row >= sourceLines.size())
        return 0;
    // The closing record's own entry is 0, so the entry before it answers; without intervals that
    // is the placeholder's 0.
    return row == sourceLines.size() - 1 ? sourceLines.value(row - 1) : sourceLines[row];
}
