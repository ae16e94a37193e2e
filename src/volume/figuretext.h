#pragma once

#include "common/decimals.h"
#include "common/exactint.h"
#include "common/tabletext.h"

#include <QLocale>
#include <QString>

#include <cstdint>

class VolumeLedger;

// The locale's decimal separator where it is one ASCII character and the locale writes ASCII
// digits, so that a figure can be written as bytes; 0 else.
char plainDecimalPoint(const QLocale &locale);

// Units of 10^-places written with exactly `places` places after `point`, a digit at least
// before it: "117.30", "-0.05".
QString fixedPointText(const ExactInt &units, int places, const QString &point);

// Tenths written by `writer`: with `plain`, as the totals write them ("0.0", "-0.4"), else with
// the volume table's "#.0" (".4").
QString tenthsText(const TenthsWriter &writer, const ExactInt &tenths, bool plain);

// The figures of the answers made of a ledger, written as its totals and its depths are: volumes
// to a tenth with the locale's decimal separator, depths with `depthPlaces` places and the
// depths' own separator. A plain value that keeps no reference to the ledger.
class FigureText
{
public:
    FigureText(const VolumeLedger &ledger, int depthPlaces);

    int depthPlaces() const { return m_depthPlaces; }
    QString tenths(const ExactInt &tenths) const { return tenthsText(m_writer, tenths, true); }
    // A depth in units of 10^-depthPlaces().
    QString depth(const ExactInt &units) const { return fixedPointText(units, m_depthPlaces, m_depthPoint); }

    // The same as CSV fields: bytes where they are plain ASCII, else quoted as CSV needs.
    void writeTenths(TableText::CsvWriter &writer, const ExactInt &tenths) const;
    void writeTenths(TableText::CsvWriter &writer, std::int64_t tenths) const;
    void writeDepth(TableText::CsvWriter &writer, const ExactInt &units) const;
    void writeDepth(TableText::CsvWriter &writer, std::int64_t units) const;

    // Whether the figures of 64 bits are written as plain ASCII that a CSV field takes as it is,
    // by the two below: each writes at `out` (room for 64 bytes) and gives the end.
    bool plain() const { return m_point != 0 && m_depthPoint8 != 0 && m_depthPlaces <= 30; }
    char *tenthsChars(std::int64_t tenths, char *out) const;
    char *depthChars(std::int64_t units, char *out) const;

private:
    TenthsWriter m_writer;
    char m_point;       // plainDecimalPoint() of the locale; 0 where figures go through QString
    char m_depthPoint8; // the depths' separator as a byte, where it is one ASCII character other than ","
    QString m_depthPoint;
    int m_depthPlaces;
};
