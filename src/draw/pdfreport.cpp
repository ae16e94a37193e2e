#include "draw/pdfreport.h"

#include "common/appinfo.h"
#include "common/savefile.h"
#include "draw/cellglyphs.h"
#include "draw/chartimage.h"
#include "volume/pdfpages.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>

#include <algorithm>

namespace {

// The writer's own resolution: painter coordinates are 1/1200 inch.
constexpr int Resolution = 1200;
constexpr qreal MarginMm = 15;
// The chart is as high as this part of its width, so that a short table fits under it on page 1.
constexpr qreal ChartAspect = 0.6;
// The chart is laid out at the size it would have on a 96 DPI screen, so that its fonts keep their
// on-screen proportion to it, and then scaled to the page.
constexpr qreal ScreenDpi = 96;
constexpr int MaxTitleLines = 2;
constexpr int MaxPathLines = 3;
constexpr int MaxInfoLines = 2;
// Warnings beyond these are counted, not listed, so that a long list leaves room for the chart.
constexpr int MaxListedWarnings = 10;
constexpr int MaxWarningLines = 2;

qreal points(qreal pt)
{
    return pt * Resolution / 72.0;
}

// A comparison is named by its reports: "pond.txt against design.txt".
QString comparedTitle(const QList<PdfSource> &sources)
{
    QStringList others;
    for (qsizetype k = 1; k < sources.size(); ++k)
        others.append(sources[k].name);
    return sources.constFirst().name + QStringLiteral(" against ") + others.join(QStringLiteral(", "));
}

QFont font(qreal pointSize, bool bold = false)
{
    QFont f;
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    // No ligatures: a reader who copies "cut-fill.txt" out of the PDF gets those letters back.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

// Draws the pages of one report on a painter that is open on a QPdfWriter.
class ReportPainter
{
public:
    ReportPainter(QPdfWriter &writer, QPainter &painter, const PdfReport &report)
        : m_writer(writer)
        , m_painter(painter)
        , m_report(report)
        , m_width(writer.width())
        , m_height(writer.height())
        , m_title(font(14, true))
        , m_text(font(9))
        , m_bold(font(9, true))
        , m_small(font(8))
        , m_textMetrics(m_text, &writer)
        , m_boldMetrics(m_bold, &writer)
        , m_cellGlyphs(m_text, &writer)
    {
    }

    bool draw(const DepthChart *chart)
    {
        qreal y = m_report.sources.isEmpty() ? heading() : comparedHeading();
        y = warnings(m_report.warnings, MaxListedWarnings, y);
        if (chart) {
            // A tall heading leaves the chart the room down to the footer, as far as half its
            // height, rather than drawing it into the footer.
            const qreal height = m_width * ChartAspect;
            const QRectF area(0, y, m_width, std::clamp(m_height - footerHeight() - y, height / 2, height));
            drawChart(*chart, area);
            y = area.bottom() + points(12);
        }
        // The bands follow the volume table on pages of their own, under their title; every page
        // is counted in the footers.
        const qreal bandsTop = m_boldMetrics.lineSpacing() + points(6);
        QList<PdfPages::Page> bandPages;
        if (!m_report.bands.isEmpty()) {
            m_table = &m_report.bands;
            measureTable();
            bandPages = PdfPages::layOut(dataRows(), room(bandsTop), room(0));
            m_table = &m_report.table;
        }
        measureTable();
        const QList<PdfPages::Page> pages = PdfPages::layOut(dataRows(), room(y), room(0));
        const int count = int(pages.size() + bandPages.size());
        for (qsizetype p = 0; p < pages.size(); ++p) {
            if (p > 0 && !m_writer.newPage())
                return false;
            drawTablePage(pages[p], p == 0 ? y : 0);
            footer(int(p + 1), count);
        }
        if (bandPages.isEmpty())
            return true;
        m_table = &m_report.bands;
        measureTable();
        for (qsizetype p = 0; p < bandPages.size(); ++p) {
            if (!m_writer.newPage())
                return false;
            if (p == 0)
                wrapped(QStringLiteral("Volumes by band"), m_bold, 0, m_width, 1, QTextOption::NoWrap);
            drawTablePage(bandPages[p], p == 0 ? bandsTop : 0);
            footer(int(pages.size() + p + 1), count);
        }
        return true;
    }

private:
    QString fileName() const
    {
        if (!m_report.sources.isEmpty())
            return comparedTitle(m_report.sources);
        return m_report.reportPath.isEmpty() ? QStringLiteral("(no report file)")
                                             : QFileInfo(m_report.reportPath).fileName();
    }

    qreal pathLines(const QString &reportPath, qreal y)
    {
        return wrapped(QDir::toNativeSeparators(QFileInfo(reportPath).absoluteFilePath()), m_text, y, m_width,
                       MaxPathLines, QTextOption::WrapAtWordBoundaryOrAnywhere);
    }

    QString dateAndVersion() const
    {
        return QStringLiteral("Date: %1     %2 %3")
            .arg(m_report.date.toString(Qt::ISODate), QLatin1String(AppInfo::Title), AppInfo::version());
    }

    // A comparison's heading: each report with its path, its column ends and its warnings, then the
    // date and the comparison's summary. The warnings share the room that one report's have.
    qreal comparedHeading()
    {
        qreal y = wrapped(fileName(), m_title, 0, m_width, MaxTitleLines, QTextOption::WrapAtWordBoundaryOrAnywhere);
        const int listed = std::max(1, MaxListedWarnings / int(m_report.sources.size()));
        for (const PdfSource &source : m_report.sources) {
            y = wrapped(source.name, m_bold, y + points(4), m_width, 1, QTextOption::NoWrap);
            if (!source.reportPath.isEmpty())
                y = pathLines(source.reportPath, y);
            const QString ends = QStringLiteral("End Column 1: %1     End Column 2: %2%3")
                                     .arg(source.colEnd1)
                                     .arg(source.colEnd2)
                                     .arg(source.suggested ? QStringLiteral(" (suggested)") : QString());
            y = wrapped(ends, m_text, y, m_width, MaxInfoLines, QTextOption::WordWrap);
            y = bullets(source.warnings, listed, y);
        }
        y = wrapped(dateAndVersion(), m_text, y + points(6), m_width, MaxInfoLines, QTextOption::WordWrap);
        if (!m_report.summary.isEmpty())
            y = wrapped(m_report.summary, m_text, y + points(2), m_width, MaxInfoLines, QTextOption::WordWrap);
        return y + points(10);
    }

    qreal heading()
    {
        qreal y = wrapped(fileName(), m_title, 0, m_width, MaxTitleLines, QTextOption::WrapAtWordBoundaryOrAnywhere);
        if (!m_report.reportPath.isEmpty())
            y = pathLines(m_report.reportPath, y);
        const QString info =
            QStringLiteral("End Column 1: %1     End Column 2: %2     ").arg(m_report.colEnd1).arg(m_report.colEnd2)
            + dateAndVersion();
        y = wrapped(info, m_text, y + points(2), m_width, MaxInfoLines, QTextOption::WordWrap);
        // What the table comes to, in one line, with the totals of cut and fill where there are any,
        // and their factors where they were given.
        QString summary = PdfPages::tableSummary(m_report.table, m_report.fromBottom);
        if (!summary.isEmpty() && !m_report.totals.isEmpty())
            summary += QStringLiteral(", ") + m_report.totals;
        if (!summary.isEmpty() && !m_report.factors.isEmpty())
            summary += QStringLiteral("; ") + m_report.factors;
        if (!summary.isEmpty())
            y = wrapped(summary, m_text, y + points(2), m_width, MaxInfoLines, QTextOption::WordWrap);
        return y + points(10);
    }

    // The warnings under their title, the first `most` of them listed.
    qreal warnings(const QStringList &all, int most, qreal y)
    {
        if (all.isEmpty())
            return y;
        y = wrapped(QStringLiteral("Warnings"), m_bold, y, m_width, 1, QTextOption::NoWrap);
        return bullets(all, most, y) + points(10);
    }

    // The first `most` warnings, each after a bullet, and how many more there are.
    qreal bullets(const QStringList &all, int most, qreal y)
    {
        const qreal indent = m_textMetrics.horizontalAdvance(QStringLiteral("\u2022 "));
        const qsizetype listed = std::min<qsizetype>(all.size(), most);
        for (qsizetype i = 0; i < listed; ++i) {
            m_painter.setFont(m_text);
            m_painter.drawText(QPointF(0, y + m_textMetrics.ascent()), QStringLiteral("\u2022"));
            y = wrapped(all[i], m_text, y, m_width - indent, MaxWarningLines, QTextOption::WordWrap, indent);
        }
        if (all.size() > listed) {
            const qsizetype more = all.size() - listed;
            y = wrapped(more == 1 ? QStringLiteral("1 more warning, not listed")
                                  : QStringLiteral("%1 more warnings, not listed").arg(more),
                        m_text, y, m_width - indent, 1, QTextOption::NoWrap, indent);
        }
        return y;
    }

    // Draws text from the top y in at most maxLines lines of the width; a text that needs more
    // ends its last line in an ellipsis. Returns the y below it.
    qreal wrapped(const QString &text, const QFont &font, qreal y, qreal width, int maxLines,
                  QTextOption::WrapMode mode, qreal x = 0)
    {
        QTextLayout layout(text, font, &m_writer);
        QTextOption option;
        option.setWrapMode(mode);
        layout.setTextOption(option);
        layout.beginLayout();
        QList<QTextLine> lines;
        qreal height = 0;
        for (QTextLine line = layout.createLine(); line.isValid() && lines.size() < maxLines;
             line = layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, height));
            height += line.height();
            lines.append(line);
        }
        layout.endLayout();
        if (lines.isEmpty())
            return y;
        const QTextLine last = lines.constLast();
        const bool cut = last.textStart() + last.textLength() < text.size() || last.naturalTextWidth() > width;
        m_painter.setFont(font);
        for (qsizetype i = 0; i < lines.size() - (cut ? 1 : 0); ++i)
            lines[i].draw(&m_painter, QPointF(x, y));
        if (cut) {
            const QString rest = QFontMetricsF(font, &m_writer)
                                     .elidedText(text.mid(last.textStart()), Qt::ElideRight, width);
            m_painter.drawText(QPointF(x, y + last.y() + last.ascent()), rest);
        }
        return y + height;
    }

    void drawChart(const DepthChart &chart, const QRectF &area)
    {
        ChartExport::renderChart(chart, m_painter, area, area.size() * (ScreenDpi / Resolution));
    }

    int columnCount() const { return m_table->isEmpty() ? 0 : int(m_table->constFirst().size()); }
    int dataRows() const { return columnCount() == 0 ? 0 : int(m_table->size() - 1); }
    // A row shorter than the header has empty cells after its end.
    const QString &cell(int row, int column) const
    {
        static const QString none;
        const QStringList &cells = (*m_table)[row];
        return column < cells.size() ? cells[column] : none;
    }

    // Every cell is measured once: the widest sets its column's width, and the widths right-align
    // the cells as they are drawn. A column never takes more than its share of the page.
    void measureTable()
    {
        const int columns = columnCount();
        m_cellGap = points(10);
        m_groupGap = points(24);
        m_rowHeight = m_textMetrics.lineSpacing();
        m_headerHeight = m_boldMetrics.lineSpacing() + points(3);
        const qreal share = columns ? (m_width - (columns - 1) * m_cellGap) / columns : 0;
        m_columnWidths.fill(0, columns);
        m_advances.resize(qsizetype(dataRows()) * columns);
        for (int c = 0; c < columns; ++c)
            m_columnWidths[c] = m_boldMetrics.horizontalAdvance(cell(0, c));
        for (int r = 0; r < dataRows(); ++r) {
            for (int c = 0; c < columns; ++c) {
                const QString &text = cell(r + 1, c);
                const std::optional<qreal> plain = m_cellGlyphs.advance(text);
                const qreal advance = plain ? *plain : m_textMetrics.horizontalAdvance(text);
                m_advances[qsizetype(r) * columns + c] = advance;
                m_columnWidths[c] = std::max(m_columnWidths[c], advance);
            }
        }
        m_groupWidth = columns ? (columns - 1) * m_cellGap : 0;
        for (qreal &w : m_columnWidths) {
            w = std::min(w, share);
            m_groupWidth += w;
        }
    }

    // The room for the table from y down to the footer.
    PdfPages::Room room(qreal top) const
    {
        const qreal height = m_height - footerHeight() - top - m_headerHeight;
        return {PdfPages::groupsAcross(m_width, m_groupWidth, m_groupGap), height > 0 ? int(height / m_rowHeight) : 0};
    }

    // The page's column groups share the page's width.
    void drawTablePage(const PdfPages::Page &page, qreal top)
    {
        const int columns = columnCount();
        const QList<PdfPages::Slot> places = PdfPages::slotsAcross(m_width, int(page.size()), m_groupGap);
        for (qsizetype g = 0; g < page.size(); ++g) {
            const qreal left = places[g].left;
            const QList<qreal> rights = PdfPages::cellRights(places[g], m_columnWidths, m_cellGap);
            m_painter.setFont(m_bold);
            for (int c = 0; c < columns; ++c)
                drawCell(cell(0, c), m_boldMetrics, m_boldMetrics.horizontalAdvance(cell(0, c)), rights[c],
                         m_columnWidths[c], top + m_boldMetrics.ascent());
            const qreal rule = top + m_boldMetrics.lineSpacing() + points(1);
            m_painter.save();
            m_painter.setPen(QPen(Qt::black, points(0.5)));
            m_painter.drawLine(QPointF(left, rule), QPointF(rights.isEmpty() ? left : rights.constLast(), rule));
            m_painter.restore();

            m_painter.setFont(m_text);
            drawDataRows(page[g], rights, top + m_headerHeight + m_textMetrics.ascent());
        }
    }

    // The rows of a column group as one run of glyphs, row by row as they are read; a cell that
    // is not plain, or too wide, is drawn as text in its place in that order.
    void drawDataRows(const PdfPages::Column &column, const QList<qreal> &rights, qreal baseline)
    {
        const int columns = columnCount();
        QList<quint32> glyphs;
        QList<QPointF> positions;
        const auto flush = [&] {
            if (!glyphs.isEmpty())
                m_painter.drawGlyphRun(QPointF(0, 0), m_cellGlyphs.run(glyphs, positions));
            glyphs.clear();
            positions.clear();
        };
        for (int r = column.firstRow; r < column.firstRow + column.rows; ++r, baseline += m_rowHeight) {
            for (int c = 0; c < columns; ++c) {
                const QString &text = cell(r + 1, c);
                const qreal advance = m_advances[qsizetype(r) * columns + c];
                if (advance <= m_columnWidths[c]
                    && m_cellGlyphs.append(text, QPointF(rights[c] - advance, baseline), glyphs, positions))
                    continue;
                flush();
                drawCell(text, m_textMetrics, advance, rights[c], m_columnWidths[c], baseline);
            }
        }
        flush();
    }

    void drawCell(const QString &text, const QFontMetricsF &metrics, qreal advance, qreal right, qreal width,
                  qreal baseline)
    {
        if (advance <= width) {
            m_painter.drawText(QPointF(right - advance, baseline), text);
            return;
        }
        m_painter.drawText(QPointF(right - width, baseline), metrics.elidedText(text, Qt::ElideRight, width));
    }

    qreal footerHeight() const { return QFontMetricsF(m_small, &m_writer).lineSpacing() + points(8); }

    void footer(int page, int pages)
    {
        const QFontMetricsF metrics(m_small, &m_writer);
        const qreal baseline = m_height - metrics.descent();
        const QString number = QStringLiteral("page %1 of %2").arg(page).arg(pages);
        const qreal numberWidth = metrics.horizontalAdvance(number);
        m_painter.setFont(m_small);
        m_painter.drawText(QPointF(0, baseline),
                           metrics.elidedText(fileName(), Qt::ElideMiddle, m_width - numberWidth - points(24)));
        m_painter.drawText(QPointF(m_width - numberWidth, baseline), number);
    }

    QPdfWriter &m_writer;
    QPainter &m_painter;
    const PdfReport &m_report;
    const QList<QStringList> *m_table = &m_report.table; // the table being measured and drawn
    const qreal m_width;
    const qreal m_height;
    const QFont m_title;
    const QFont m_text;
    const QFont m_bold;
    const QFont m_small;
    const QFontMetricsF m_textMetrics;
    const QFontMetricsF m_boldMetrics;
    const CellGlyphs m_cellGlyphs; // of the data cells

    QList<qreal> m_columnWidths;
    QList<qreal> m_advances; // of the data cells, row by row
    qreal m_cellGap = 0;
    qreal m_groupGap = 0;
    qreal m_groupWidth = 0;
    qreal m_rowHeight = 1;
    qreal m_headerHeight = 0;
};

} // namespace

QPageSize pageSizeFor(const QLocale &locale)
{
    return QPageSize(PdfPages::usesLetterPaper(locale) ? QPageSize::Letter : QPageSize::A4);
}

std::optional<QByteArray> pdfReport(const PdfReport &report, const DepthChart *chart, const QPageSize &pageSize)
{
    if (!pageSize.isValid())
        return std::nullopt;
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setResolution(Resolution);
        writer.setCreator(AppInfo::versionTitle());
        if (!report.sources.isEmpty())
            writer.setTitle(comparedTitle(report.sources));
        else
            writer.setTitle(report.reportPath.isEmpty() ? QLatin1String(AppInfo::Title)
                                                        : QFileInfo(report.reportPath).fileName());
        if (!writer.setPageLayout(QPageLayout(pageSize, QPageLayout::Portrait,
                                              QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm),
                                              QPageLayout::Millimeter)))
            return std::nullopt;
        QPainter painter;
        if (!painter.begin(&writer))
            return std::nullopt;
        const bool drawn = ReportPainter(writer, painter, report).draw(chart);
        if (!painter.end() || !drawn)
            return std::nullopt;
    }
    return pdf.data();
}

bool savePdfReport(QSaveFile &file, const PdfReport &report, const DepthChart *chart, const QPageSize &pageSize)
{
    const std::optional<QByteArray> bytes = pdfReport(report, chart, pageSize);
    return bytes && SaveFile::write(file, *bytes);
}

bool savePdfReport(const QString &path, const PdfReport &report, const DepthChart *chart, const QPageSize &pageSize)
{
    QSaveFile file(path);
    return savePdfReport(file, report, chart, pageSize);
}
