#pragma once

#include <QByteArray>

// The reports that the benchmark measures on. Seeded, so every run measures the same bytes.
namespace BenchReports {

// Column ends that divide the generated interval lines, as for examples/cut-fill.txt.
inline constexpr int ColEnd1 = 20;
inline constexpr int ColEnd2 = 35;

// `lines` interval lines in the layout of examples/cut-fill.txt, each followed by CR LF.
QByteArray intervalReport(int lines, quint32 seed);

// About `targetBytes` of a paged report in which `lines` interval lines stand among page
// headers, footers and remarks that hold no ">".
QByteArray pagedReport(int lines, qint64 targetBytes, quint32 seed);

} // namespace BenchReports
