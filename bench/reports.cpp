#include "reports.h"

#include <array>
#include <cstdio>
#include <random>

namespace BenchReports {
namespace {

// std::mt19937's output is fixed by the standard; the distributions are not, so the draws
// are taken by hand.
class Draw
{
public:
    explicit Draw(quint32 seed)
        : m_engine(seed)
    {
    }
    // 0 .. n - 1
    int below(int n) { return int(m_engine() % quint32(n)); }

private:
    std::mt19937 m_engine;
};

// A fixed-point number of hundredths as "12.34", right-aligned in `width` characters.
void appendHundredths(QByteArray &out, qint64 hundredths, int width)
{
    char number[32];
    const int n = std::snprintf(number, sizeof number, "%lld.%02lld", hundredths / 100, hundredths % 100);
    out.append(QByteArray(width - n, ' '));
    out.append(number, n);
}

// One line as examples/cut-fill.txt lays it out: the depths in characters 1-20, the cut volume
// right-aligned in 21-32 with three blanks after it, the fill volume right-aligned in 36-47.
class IntervalLines
{
public:
    explicit IntervalLines(quint32 seed)
        : m_draw(seed)
    {
    }

    void append(QByteArray &out)
    {
        const qint64 from = m_depth;
        m_depth += 50 * (1 + m_draw.below(5)); // 0.5 to 2.5 a step
        appendHundredths(out, from, 8);
        out.append(" >");
        appendHundredths(out, m_depth, 8);
        out.append("  ");
        // Mostly one of the two volumes, sometimes both, as real reports have them.
        const int kind = m_draw.below(10);
        const bool cut = kind < 6 || kind == 9;
        const bool fill = kind >= 6;
        if (cut)
            appendHundredths(out, 5 + m_draw.below(4000), 12);
        else
            out.append(QByteArray(12, ' '));
        out.append("   ");
        if (fill)
            appendHundredths(out, 5 + m_draw.below(4000), 12);
        else
            out.append(QByteArray(12, ' '));
        out.append("\r\n");
    }

private:
    Draw m_draw;
    qint64 m_depth = 10000; // hundredths: the first interval starts at 100.00
};

constexpr std::array Words{"survey",   "embankment", "section",  "north",   "south",     "layer",   "clay",   "gravel",
                           "sand",     "compacted",  "checked",  "level",   "benchmark", "station", "offset", "slope",
                           "drainage", "culvert",    "measured", "design",  "the",       "of",      "at",     "and",
                           "to",       "from",       "is",       "per",     "m3",        "-",       "=",      "(see",
                           "note)",    "\"as",       "built\"",  "remark:", "1:2",       "0.35",    "12",     "B7"};

// A remark line of ordinary prose, with commas where a writer would put them, and no ">".
void appendRemark(QByteArray &out, Draw &draw)
{
    const int length = 40 + draw.below(38);
    qsizetype start = out.size();
    out.append("    ");
    while (out.size() - start < length) {
        out.append(Words[draw.below(int(Words.size()))]);
        out.append(draw.below(8) == 0 ? ", " : " ");
    }
    out.append("\r\n");
}

void appendPageHeader(QByteArray &out, int page)
{
    char line[96];
    out.append("Earthworks survey - Section B7 North embankment\r\n");
    const int n = std::snprintf(line, sizeof line, "Printed: 14.03.2024, 09:42          Page %d\r\n", page);
    out.append(line, n);
    out.append("\r\n");
    out.append("Depth from - to      Cut m3         Fill m3\r\n");
    out.append("-----------------------------------------------\r\n");
}

void appendPageFooter(QByteArray &out, int page)
{
    char line[96];
    out.append("-----------------------------------------------\r\n");
    const int n = std::snprintf(line, sizeof line, "End of page %d, totals carried forward\r\n", page);
    out.append(line, n);
    out.append("\r\n\r\n");
}

} // namespace

QByteArray intervalReport(int lines, quint32 seed)
{
    QByteArray out;
    out.reserve(qsizetype(lines) * 49);
    IntervalLines intervals(seed);
    for (int k = 0; k < lines; ++k)
        intervals.append(out);
    return out;
}

QByteArray pagedReport(int lines, qint64 targetBytes, quint32 seed)
{
    constexpr int IntervalsPerPage = 40;
    QByteArray out;
    out.reserve(targetBytes + (1 << 16));
    IntervalLines intervals(seed);
    Draw draw(seed ^ 0x5eedu);
    int page = 0;
    for (int k = 0; k < lines; ++k) {
        if (k % IntervalsPerPage == 0) {
            if (page > 0)
                appendPageFooter(out, page);
            appendPageHeader(out, ++page);
        }
        intervals.append(out);
        // Remarks after each interval until the report has its share of the target size.
        const qint64 share = targetBytes * (k + 1) / lines - 256;
        while (out.size() < share)
            appendRemark(out, draw);
    }
    appendPageFooter(out, page);
    out.append("End of report\r\n");
    return out;
}

} // namespace BenchReports
