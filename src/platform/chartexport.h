#pragma once

#include <QByteArray>
#include <QDialog>
#include <QSize>
#include <QString>

#include <optional>

class QChart;
class QPainter;
class QRectF;
class QSizeF;
class QSpinBox;
class QWidget;
class Services;

// Saving a chart as a picture file, at a size the user chooses.
namespace ChartExport {

// The sizes a picture may be given, in pixels, each way.
inline constexpr int MinimumSide = 16;
inline constexpr int MaximumSide = 8000;

enum class ImageFormat { Png, Svg, Jpeg };

// A series whose property of this name is true shows on the screen only, as a highlighted point
// does: a picture of the chart leaves it out.
inline constexpr auto ScreenOnly = "screenOnly";

// Lays the chart out at `layoutSize` and draws it scaled into `target` of the painter, as
// vectors where the painter keeps them, without the series that show on the screen only;
// afterwards the chart has its former size again.
void renderChart(QChart *chart, QPainter &painter, const QRectF &target, QSizeF layoutSize);

// What a picture's name says it is, in any case: an SVG drawing for ".svg", a JPEG image for
// ".jpg" and ".jpeg", a PNG image for ".png"; nullopt for any other suffix. A name without a
// suffix (standard output, a device) is a PNG image.
std::optional<ImageFormat> formatOfName(const QString &path);
// As formatOfName(), with a PNG image for any other suffix too.
ImageFormat formatOf(const QString &path);
// The suffixes formatOfName() knows, as a usage message names them.
inline constexpr auto PictureSuffixes = ".png, .svg, .jpg or .jpeg";

// The file's bytes of the chart drawn at `size` pixels in the given format, shown or not; nullopt
// when the size is out of range. A chart on screen keeps its size.
std::optional<QByteArray> chartImage(QChart *chart, QSize size, ImageFormat format);

// Draws the chart into `path`, whole or not at all. False when it cannot be drawn or the file
// cannot be written.
bool saveChartImage(QChart *chart, const QString &path, QSize size, ImageFormat format);
bool saveChartImage(QChart *chart, const QString &path, QSize size);

// Gives chartControl a context menu with "Save as PNG..." and "Save as SVG...", which ask for
// the picture's size (the chart's present size first) and then the file, and report a failed
// save with a message.
void installChartExportMenu(QWidget *chartControl, QChart *chart, Services &services);

} // namespace ChartExport

// The small dialog that asks for a picture's width and height in pixels (Services::imageSize).
class ImageSizeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ImageSizeDialog(QSize initial, QWidget *parent = nullptr);

    QSize imageSize() const;
    void setImageSize(QSize size);

private:
    QSpinBox *m_width = nullptr;
    QSpinBox *m_height = nullptr;
};
