#pragma once

#include <QStringView>

// The lines of a report text that Fill Grid divides: every line that is followed by CR LF,
// numbered from 1 as the text area numbers its lines. A lone CR or LF is a character of its line,
// and the text after the last CR LF is no such line. `visit(line, begin, end)` gets each line
// without its CR LF and returns false to stop.
template<typename Visit>
void forEachDividedLine(QStringView text, Visit visit)
{
    const char16_t *const chars = text.utf16();
    qsizetype lineStart = 0;
    qsizetype searchFrom = 0;
    int line = 0;
    while (true) {
        // The character search itself: QStringView::indexOf goes through the general string
        // search first, which costs more than the search on a report's short lines.
        const char16_t *const found = QtPrivate::qustrchr(text.sliced(searchFrom), u'\n');
        if (found == chars + text.size())
            return;
        const qsizetype lf = found - chars;
        searchFrom = lf + 1;
        if (lf == lineStart || chars[lf - 1] != u'\r')
            continue;
        const char16_t *const begin = chars + lineStart;
        lineStart = lf + 1;
        if (!visit(++line, begin, chars + lf - 1))
            return;
    }
}

// A divided line that holds only blanks (the space character alone) makes no interval.
inline bool isBlankLine(const char16_t *begin, const char16_t *end)
{
    for (; begin != end; ++begin) {
        if (*begin != u' ')
            return false;
    }
    return true;
}

// The lines that Fill Grid makes an interval of: the divided lines that are not blank, with their
// numbers as forEachDividedLine counts them.
template<typename Visit>
void forEachIntervalLine(QStringView text, Visit visit)
{
    forEachDividedLine(text, [&](int line, const char16_t *begin, const char16_t *end) {
        return isBlankLine(begin, end) || visit(line, begin, end);
    });
}
