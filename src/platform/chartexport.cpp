/*
 * Draws a chart at a chosen size as PNG, JPEG or SVG and saves it from a control's context menu. A
 * menu action runs saveAs(), which asks for a size and a path and hands them to saveChartImage().
 * chartImage() checks the size and picks raster() or svg(), and both draw through renderChart().
 * That function resizes the chart itself and sets it back afterwards, so the chart on the screen
 * is borrowed, not copied. The picture is complete in memory before the file is opened.
 */
#include "platform/chartexport.h"

#include "common/savefile.h"
#include "platform/services.h"

#include <QAction>
#include <QBuffer>
#include <QChart>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QSpinBox>
#include <QSvgGenerator>

#include <memory>

namespace {

// Lays the chart out as it is now. A new plot area may make the chart choose other axis marks,
// which ask for one more layout; that one is done here too, not left for the event loop.
void settle(QChart *chart)
{
    // An unchanged plot area ends the loop from the second pass on, as the first may still have
    // asked for another layout. The limit of three stops a chart whose marks and plot area keep
    // changing each other.
    for (int pass = 0; pass < 3 && chart->layout(); ++pass) {
        const QRectF area = chart->plotArea();
        // Delivers the layout requests already posted to this chart and leaves other events in the
        // queue.
        QCoreApplication::sendPostedEvents(chart, QEvent::LayoutRequest);
        chart->layout()->activate();
        if (chart->plotArea() == area && pass > 0)
            break;
    }
}

// The layout size equals the target's, so one unit of the chart becomes one pixel of the picture.
void renderAt(QChart *chart, QPainter &painter, QSize size)
{
    painter.setRenderHint(QPainter::Antialiasing);
    ChartExport::renderChart(chart, painter, QRectF(QPointF(0, 0), QSizeF(size)), size);
}

// A PNG image, or a JPEG one, which has no transparency: drawn over white.
std::optional<QByteArray> raster(QChart *chart, QSize size, ChartExport::ImageFormat format)
{
    const bool jpeg = format == ChartExport::ImageFormat::Jpeg;
    QImage image(size, jpeg ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt; // too large to hold in memory
    if (jpeg)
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

std::optional<QByteArray> svg(QChart *chart, QSize size)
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
    // The generator writes out the document when painting ends, so the buffer must not be read
    // before this.
    if (!painter.end())
        return std::nullopt;
    // The generator gives the drawing's width and height in millimetres, which programs turn
    // into pixels at different resolutions; plain pixels read the same everywhere.
    QByteArray bytes = svg.data();
    static const QRegularExpression extent(QStringLiteral("<svg width=\"[^\"]*\" height=\"[^\"]*\""));
    // Latin-1 gives one character for each byte, so the match's positions can be used as byte
    // positions in the replacement. Without a match the drawing keeps its size in millimetres.
    const QRegularExpressionMatch match = extent.match(QString::fromLatin1(bytes.left(1024)));
    if (match.hasMatch())
        bytes.replace(
            match.capturedStart(), match.capturedLength(),
            QStringLiteral("<svg width=\"%1\" height=\"%2\"").arg(size.width()).arg(size.height()).toLatin1());
    return bytes;
}

struct Format
{
    ChartExport::ImageFormat format;
    const char *name;   // in the menu and the dialogs' titles
    const char *suffix; // without the dot
};

// Asks for the size first, offering the chart's present one, and then for the path. No answer to
// either ends it without a message; a picture that cannot be drawn and a file that cannot be
// written give the same message.
void saveAs(QWidget *control, QChart *chart, Services &services, const Format &format)
{
    const QString title = QStringLiteral("Save as %1").arg(QLatin1String(format.name));
    const std::optional<QSize> size = services.imageSize(control, title, chart->size().toSize());
    if (!size)
        return;

    const QString suffix = QLatin1String(format.suffix);
    const std::optional<QString> path = services.saveFile(
        control, {title, QStringLiteral("%1 image|*.%2").arg(QLatin1String(format.name), suffix),
                  QStringLiteral("chart.") + suffix, suffix});
    if (!path)
        return;
    if (!ChartExport::saveChartImage(chart, *path, *size, format.format))
        services.message(control, QLatin1String(SaveFile::ErrorMessage), MessageButtons::Ok);
}

} // namespace

namespace ChartExport {

// Lays the chart out at `layoutSize` and scales that to `target`, so the two together set how
// large the text comes out: a layout of 800 by 600 drawn into 400 by 300 has labels of half the
// size. The chart must not be null.
void renderChart(QChart *chart, QPainter &painter, const QRectF &target, QSizeF layoutSize)
{
    // A chart shown nowhere has no scene to draw from; it lends itself to one for the while.
    std::unique_ptr<QGraphicsScene> ownScene;
    if (!chart->scene()) {
        ownScene = std::make_unique<QGraphicsScene>();
        ownScene->addItem(chart);
    }
    QList<QAbstractSeries *> hidden;
    for (QAbstractSeries *series : chart->series()) {
        // Series that are hidden already are not noted, so they are not made visible at the end.
        if (series->property(ScreenOnly).toBool() && series->isVisible()) {
            series->setVisible(false);
            hidden.append(series);
        }
    }
    const QSizeF shown = chart->size();
    chart->resize(layoutSize);
    // The axes and the plot area follow a new size only once the layout has run, so this must come
    // before the drawing.
    settle(chart);
    painter.save();
    painter.setClipRect(target);
    // The chart's background has rounded corners inside its edges; the picture is filled whole.
    painter.fillRect(target, chart->backgroundBrush());
    // The chart's whole rectangle fills the target and is stretched if the proportions differ.
    chart->scene()->render(&painter, target, chart->sceneBoundingRect(), Qt::IgnoreAspectRatio);
    painter.restore();
    chart->resize(shown);
    // Settled again at the old size, so that the plot area fits the screen as soon as this
    // returns.
    settle(chart);
    for (QAbstractSeries *series : std::as_const(hidden))
        series->setVisible(true);
    // addItem() made the scene the chart's owner; without this the chart would be deleted along
    // with the scene.
    if (ownScene)
        ownScene->removeItem(chart);
}

std::optional<ImageFormat> formatOfName(const QString &path)
{
    // Takes what follows the last dot, in any case: "depth.v2.SVG" is an SVG.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix.isEmpty() || suffix == QLatin1String("png"))
        return ImageFormat::Png;
    if (suffix == QLatin1String("svg"))
        return ImageFormat::Svg;
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return ImageFormat::Jpeg;
    return std::nullopt;
}

ImageFormat formatOf(const QString &path)
{
    // A suffix that is not known, such as "bmp", still gives PNG data; a caller that wants to
    // refuse such a name has to ask formatOfName().
    return formatOfName(path).value_or(ImageFormat::Png);
}

std::optional<QByteArray> chartImage(QChart *chart, QSize size, ImageFormat format)
{
    // Both limits are themselves allowed. The test comes before any image is made, so a huge size
    // costs no memory.
    if (!chart || size.width() < MinimumSide || size.height() < MinimumSide || size.width() > MaximumSide
        || size.height() > MaximumSide)
        return std::nullopt;
    return format == ImageFormat::Svg ? svg(chart, size) : raster(chart, size, format);
}

bool saveChartImage(QChart *chart, const QString &path, QSize size, ImageFormat format)
{
    const std::optional<QByteArray> bytes = chartImage(chart, size, format);
    // Without a picture no file is opened, and one already at the path stays as it was.
    return bytes && SaveFile::write(path, *bytes);
}

bool saveChartImage(QChart *chart, const QString &path, QSize size)
{
    return saveChartImage(chart, path, size, formatOf(path));
}

void installChartExportMenu(QWidget *chartControl, QChart *chart, Services &services)
{
    // Becomes null when the chart is deleted, and the actions then do nothing. `services` is held
    // by plain reference and must live as long as the control's actions can be triggered.
    const QPointer<QChart> guarded(chart);
    for (const Format &format : {Format{ImageFormat::Png, "PNG", "png"}, Format{ImageFormat::Svg, "SVG", "svg"}}) {
        auto *action = new QAction(QStringLiteral("Save as %1...").arg(QLatin1String(format.name)), chartControl);
        QObject::connect(action, &QAction::triggered, chartControl, [chartControl, guarded, &services, format] {
            if (guarded)
                saveAs(chartControl, guarded, services, format);
        });
        chartControl->addAction(action);
    }
    // This policy makes a menu of all the actions the widget has, so others added to the control
    // appear in it too.
    chartControl->setContextMenuPolicy(Qt::ActionsContextMenu);
}

} // namespace ChartExport

ImageSizeDialog::ImageSizeDialog(QSize initial, QWidget *parent)
    : QDialog(parent)
    , m_width(new QSpinBox(this))
    , m_height(new QSpinBox(this))
{
    setObjectName(QStringLiteral("ImageSizeDialog"));
    for (QSpinBox *box : {m_width, m_height}) {
        box->setRange(ChartExport::MinimumSide, ChartExport::MaximumSide);
        box->setSuffix(QStringLiteral(" px"));
    }
    m_width->setObjectName(QStringLiteral("width"));
    m_height->setObjectName(QStringLiteral("height"));
    m_width->setAccessibleName(QStringLiteral("Width"));
    m_height->setAccessibleName(QStringLiteral("Height"));
    // Must follow setRange(): a new spin box goes up to 99 and would cut a width of 800 down to
    // that.
    setImageSize(initial);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("&Width:"), m_width);
    layout->addRow(QStringLiteral("&Height:"), m_height);
    layout->addRow(buttons);
}

QSize ImageSizeDialog::imageSize() const
{
    return {m_width->value(), m_height->value()};
}

// The boxes pull a side outside their range to the nearest limit, so imageSize() may give back
// another size than was set.
void ImageSizeDialog::setImageSize(QSize size)
{
    m_width->setValue(size.width());
    m_height->setValue(size.height());
}
