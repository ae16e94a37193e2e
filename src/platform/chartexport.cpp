/*
 * Adds image export to a chart widget's context menu and defines the dialog that asks for the
 * picture's size. Each action passes its format to one shared routine, which asks for the size,
 * then the path, then writes the image; cancelling either question ends it without a message. The
 * actions keep a reference to the Services object, so it must live as long as they can be
 * triggered.
 */
#include "platform/chartexport.h"

#include "common/savefile.h"
#include "draw/depthchart.h"
#include "platform/services.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

namespace {

// Copied into each action's handler; the pointers stay valid there because they point to string
// literals.
struct Format
{
    ChartExport::ImageFormat format;
    const char *name;   // in the menu and the dialogs' titles
    const char *suffix; // without the dot
};

void saveAs(QWidget *control, const DepthChart *chart, Services &services, const Format &format)
{
    const QString title = QStringLiteral("Save as %1").arg(QLatin1String(format.name));
    const std::optional<QSize> size = services.imageSize(control, title, chart->size().toSize());
    if (!size)
        return;

    const QString suffix = QLatin1String(format.suffix);
    // For PNG this asks under the title "Save as PNG" with the filter "PNG image|*.png", the file
    // name "chart.png" and the suffix "png".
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

void installChartExportMenu(QWidget *chartControl, const DepthChart *chart, Services &services)
{
    for (const Format &format : {Format{ImageFormat::Png, "PNG", "png"}, Format{ImageFormat::Svg, "SVG", "svg"}}) {
        auto *action = new QAction(QStringLiteral("Save as %1...").arg(QLatin1String(format.name)), chartControl);
        // The action goes with the control, and the control's chart with it.
        QObject::connect(action, &QAction::triggered, chartControl,
                         [chartControl, chart, &services, format] { saveAs(chartControl, chart, services, format); });
        chartControl->addAction(action);
    }
    // Under this policy Qt builds the menu from the widget's own actions, so another action added
    // to the control appears in it too.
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
    // This must follow setRange: a spin box clamps its value to its range, and the default range
    // of 0 to 99 would cut 800 to 99.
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

// A side outside MinimumSide to MaximumSide is clamped by its box, so imageSize() may differ from
// what was set.
void ImageSizeDialog::setImageSize(QSize size)
{
    m_width->setValue(size.width());
    m_height->setValue(size.height());
}
