#pragma once

#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>

#include <array>
#include <optional>

class QFont;
class QPaintDevice;

// The glyphs of short plain texts in one font on one device, each character looked up once: a
// table's tens of thousands of numbers are then drawn as a few runs of glyphs instead of one
// shaped text each. Only printable ASCII is looked up; a text with any other character, which
// may need another font or shaping, is left to be drawn as text.
class CellGlyphs
{
public:
    CellGlyphs(const QFont &font, const QPaintDevice *device);

    // The advance of `text`; nullopt where it is not plain.
    std::optional<qreal> advance(const QString &text) const;
    // Appends the glyphs of `text` and their places, from `origin` on its baseline, each on the
    // device's whole units; false, and nothing appended, where it is not plain.
    bool append(const QString &text, QPointF origin, QList<quint32> &glyphs, QList<QPointF> &positions) const;
    // The glyphs appended, as one run in this font.
    QGlyphRun run(const QList<quint32> &glyphs, const QList<QPointF> &positions) const;

private:
    static constexpr char16_t First = 0x20;
    static constexpr char16_t Last = 0x7e;
    static constexpr qsizetype Count = Last - First + 1;

    QRawFont m_font;
    std::array<quint32, Count> m_glyphs{}; // 0: not in the font
    std::array<qreal, Count> m_advances{};
};
