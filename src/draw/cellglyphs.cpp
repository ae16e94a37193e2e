#include "draw/cellglyphs.h"

#include <QFont>
#include <QPaintDevice>

#include <cmath>

CellGlyphs::CellGlyphs(const QFont &font, const QPaintDevice *device)
    : m_font(QRawFont::fromFont(font))
{
    m_font.setPixelSize(font.pointSizeF() * device->logicalDpiY() / 72.0);
    QString characters;
    for (char16_t c = First; c <= Last; ++c)
        characters.append(QChar(c));
    const QList<quint32> glyphs = m_font.glyphIndexesForString(characters);
    if (glyphs.size() != Count)
        return; // no glyph for any: every text is drawn as text
    const QList<QPointF> advances = m_font.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    for (qsizetype k = 0; k < Count; ++k) {
        m_glyphs[k] = glyphs[k];
        m_advances[k] = advances[k].x();
    }
}

std::optional<qreal> CellGlyphs::advance(const QString &text) const
{
    qreal advance = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < First || u > Last || m_glyphs[u - First] == 0)
            return std::nullopt;
        advance += m_advances[u - First];
    }
    return advance;
}

bool CellGlyphs::append(const QString &text, QPointF origin, QList<quint32> &glyphs, QList<QPointF> &positions) const
{
    if (!advance(text))
        return false;
    for (const QChar c : text) {
        const qsizetype k = c.unicode() - First;
        glyphs.append(m_glyphs[k]);
        // On the device's own grid, a PDF's 1/1200 inch: the writer then writes each glyph's
        // place in a few digits, which makes its pages a seventh faster to write and compress.
        positions.append(QPointF(std::round(origin.x()), std::round(origin.y())));
        origin.rx() += m_advances[k];
    }
    return true;
}

QGlyphRun CellGlyphs::run(const QList<quint32> &glyphs, const QList<QPointF> &positions) const
{
    QGlyphRun run;
    run.setRawFont(m_font);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    return run;
}
