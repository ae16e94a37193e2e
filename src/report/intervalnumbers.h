#pragma once

#include "common/decimals.h"
#include "common/exactint.h"
#include "report/intervals.h"

#include <QLocale>
#include <QString>

#include <array>
#include <initializer_list>
#include <vector>

// What an answer between the depths can carry: a depth with more decimal places, or more digits
// before its point, is refused by name rather than written out at any length.
inline constexpr int MaxDepthPlaces = 30;
inline constexpr int MaxDepthDigits = 40;

// "Cut, else fill": the volume Calculate counts for an interval is its cut volume where that text
// is not empty, else its fill volume.
inline bool countsCutVolume(const IntervalRecord &record)
{
    return !record.CutVolume.isEmpty();
}
inline const QString &countedVolume(const IntervalRecord &record)
{
    return countsCutVolume(record) ? record.CutVolume : record.FillVolume;
}

// The numbers of an interval list, read once for everything that computes with them (the checks,
// the volume ledger, the answers): each interval's two depths and two volumes, as exact whole
// numbers of one depth unit and one volume unit. Volumes read as Calculate reads them; a volume
// outside the volume bounds (isVolume) is not a number.
class IntervalNumbers
{
public:
    enum Field { Initial, End, Cut, Fill };
    enum State : quint8 {
        Empty,      // an empty text
        Read,       // one number, within the bounds of its kind
        NotNumber,  // not one number as a whole, or a volume beyond the volume bounds
        TooLong,    // a depth with more places or digits than an answer carries
        TwoNumbers, // two numbers with blanks between: a further volume column in the field
    };
    // The way the depths run, as the first interval of some thickness sets it: down as depths
    // grow, or up as elevations fall.
    enum class Direction { Down, Up };

    IntervalNumbers();
    // The numbers under `locale` with the decimal mark `chosen`: where that is the locale's
    // (Locale), the report's own fields settle the mark where they plainly write one.
    IntervalNumbers(const Intervals &intervals, const QLocale &locale, DecimalMark chosen = DecimalMark::Locale);

    int intervalCount() const { return int(m_states.size()); }
    // Rows of the interval table, from 1.
    State state(int row, Field field) const { return m_states[size_t(row - 1)][field]; }
    bool isRead(int row, Field field) const { return state(row, field) == Read; }
    // A field that was read, in units of 10^-depthPlaces() for the depths and of
    // 10^-volumePlaces() for the volumes; 0 for one that was not.
    ExactInt units(int row, Field field) const { return m_units[field].at(row - 1); }
    // The units of one field, row 1 first.
    const ExactColumn &column(Field field) const { return m_units[field]; }
    // The places that a depth's own text writes ("0.50": 2).
    int writtenPlaces(int row, Field field) const { return m_places[field == End][size_t(row - 1)]; }

    int depthPlaces() const { return m_depthPlaces; }
    int volumePlaces() const { return m_volumePlaces; }
    Direction direction() const { return m_direction; }
    // The decimal mark the numbers were read with: the one chosen, else the report's, else
    // Locale.
    DecimalMark mark() const { return m_mark; }
    // "numbers read with a decimal comma" where the mark reads otherwise than the locale; empty
    // else.
    QString markNote() const;
    // The decimal separator the answers write depths with: depthPointOf() the first and the last
    // depth.
    const QString &depthPoint() const { return m_depthPoint; }
    // The decimal separator that depths are written back with: the one of those the mark reads
    // ("," under a comma, the locale's own under Locale) that the depths it is written for use,
    // else ".".
    static QString depthPointOf(DecimalMark mark, const QLocale &locale, std::initializer_list<QStringView> depths);
    // The locale the numbers were read under, for writing them.
    const QLocale &locale() const { return m_locale; }

private:
    QLocale m_locale;
    DecimalMark m_mark = DecimalMark::Locale;
    std::vector<std::array<State, 4>> m_states;
    std::array<ExactColumn, 4> m_units;
    std::array<std::vector<quint8>, 2> m_places;
    int m_depthPlaces = 0;
    int m_volumePlaces = 0;
    Direction m_direction = Direction::Down;
    QString m_depthPoint;
};
