#pragma once

#include "common/decimals.h"
#include "volume/comparison.h"
#include "volume/volumetable.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

// The column ends that a report is divided at.
struct ColumnEndPair
{
    int end1 = 0;
    int end2 = 0;

    bool operator==(const ColumnEndPair &) const = default;
};

// A report compared with the report's own: read from its file as the open button reads one,
// divided as Fill Grid divides, with its volume table as Calculate builds it.
struct OtherReport
{
    QString path;
    QString name; // its file name, which names it in the tables and on the chart
    ColumnEndPair ends;
    bool suggested = false; // the ends were read off its own lines
    std::shared_ptr<const VolumeTable> table;

    // The report as a comparison takes it.
    ComparedReport compared() const;
    // "other.txt: column ends 24 and 40, suggested"; "..., the main window's" where they were given.
    QString endsText() const;
};

// Reads the report at `path`, divides it at `ends` or, without them, at the ends its own lines
// suggest, reads its numbers under `locale` with the decimal `mark`, and builds its volume table.
// Or why not, naming the report: "other.txt: cannot be read: No such file or directory", "...: no
// line holds \">\"", "...: No pair of column ends divides every line: ...", Fill Grid's refusal,
// "...: no volume table: row 2 has no volume".
std::variant<OtherReport, QString> readOtherReport(const QString &path, std::optional<ColumnEndPair> ends,
                                                   DecimalMark mark, const QLocale &locale = QLocale());

// The comparison of the report's own volume table, named by its file ("report text" where it
// came from none), with the others, in that order. Where the own table sums from the bottom, the
// others are summed so too, so that every report counts alike.
std::variant<Comparison, QString> compareReports(const std::shared_ptr<const VolumeTable> &own,
                                                 const QList<OtherReport> &others,
                                                 Comparison::Depths depths = Comparison::Depths::Union);

// What a chart comparing reports says of them: the ends of the report added last and, with two
// reports, the comparison's summary: "other.txt: column ends 24 and 40, suggested — at 132.00: ...".
QString comparisonStatus(const Comparison &comparison, const QList<OtherReport> &others);
// The offer to divide that report the other way: "Take the main window's ends" where its ends
// were suggested and `mainEnds` differ from them, "Take its suggested ends" where they were given;
// empty where there is no other way.
QString endsOffer(const OtherReport &other, ColumnEndPair mainEnds);
