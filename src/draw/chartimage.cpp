#include "draw/chartimage.h"

#include "common/savefile.h"
#include "draw/depthchart.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>

namespace {

void renderAt(const DepthChart &chart, QPainter &painter, QSize size)
{
    ChartExport::renderChart(chart, painter, QRectF(QPointF(0, 0), QSizeF(size)), size);
}

// A PNG image, or a JPEG one, which has no transparency.
std::optional<QByteArray> raster(const DepthChart &chart, QSize size, ChartExport::ImageFormat format)
{
    const bool jpeg = format == ChartExport::ImageFormat::Jpeg;
    QImage image(size, jpeg ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt; // too large to hold in memory
    image.fill(Qt::white);
    QPainter painter(&image);
    renderAt(chart, painter, size);
    painter.end();

    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    // Lines and labels stay sharp at a quality that still keeps the file small.
    if (!image.save(&bytes, jpeg ? "JPEG" : "PNG", jpeg ? 90 : -1))
        return std::nullopt;
    return bytes.data();
}

std::optional<QByteArray> svg(const DepthChart &chart, QSize size)
{
    QBuffer svg;
    QSvgGenerator generator;
    generator.setOutputDevice(&svg);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(QStringLiteral("Tarvel chart"));
    QPainter painter;
    if (!painter.begin(&generator))
        return std::nullopt;
    renderAt(chart, painter, size);
    if (!painter.end())
        return std::nullopt;
    // The generator gives the drawing's width and height in millimetres, which programs turn
    // into pixels at different resolutions; plain pixels read the same everywhere.
    QByteArray bytes = svg.data();
    static const QRegularExpression extent(QStringLiteral("<svg width=\"[^\"]*\" height=\"[^\"]*\""));
    const QRegularExpressionMatch match = extent.match(QString::fromLatin1(bytes.left(1024)));
    if (match.hasMatch())
        bytes.replace(
            match.capturedStart(), match.capturedLength(),
            QStringLiteral("<svg width=\"%1\" height=\"%2\"").arg(size.width()).arg(size.height()).toLatin1());
    return bytes;
}

} // namespace

namespace ChartExport {

void renderChart(const DepthChart &chart, QPainter &painter, const QRectF &target, QSizeF layoutSize)
{
    // A copy laid out at the picture's size; the chart on the screen keeps its own layout.
    DepthChart laidOut = chart;
    laidOut.resize(layoutSize);
    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    painter.translate(target.topLeft());
    painter.scale(target.width() / layoutSize.width(), target.height() / layoutSize.height());
    laidOut.paint(painter, DepthChart::Target::Picture);
    painter.restore();
}

std::optional<QByteArray> chartImage(const DepthChart *chart, QSize size, ImageFormat format)
{
    if (!chart || size.width() < MinimumSide || size.height() < MinimumSide || size.width() > MaximumSide
        || size.height() > MaximumSide)
        return std::nullopt;
    return format == ImageFormat::Svg ? svg(*chart, size) : raster(*chart, size, format);
}

bool saveChartImage(const DepthChart *chart, const QString &path, QSize size, ImageFormat format)
{
    const std::optional<QByteArray> bytes = chartImage(chart, size, format);
    return bytes && SaveFile::write(path, *bytes);
}

bool saveChartImage(const DepthChart *chart, const QString &path, QSize size)
{
    return saveChartImage(chart, path, size, formatOf(path));
}

} // namespace ChartExport
