#pragma once

#include <QDialog>
#include <QSize>
#include <QString>

#include <optional>

class QChart;
class QSpinBox;
class QWidget;
class Services;

// Saving a chart as a picture file, at a size the user chooses.
namespace ChartExport {

// The sizes a picture may be given, in pixels, each way.
inline constexpr int MinimumSide = 16;
inline constexpr int MaximumSide = 8000;

enum class ImageFormat { Png, Svg };

// Draws the chart at `size` pixels into `path` in the given format. False when the chart has
// no scene to draw from, the size is out of range or the file cannot be written. The chart on
// screen keeps its size.
bool saveChartImage(QChart *chart, const QString &path, QSize size, ImageFormat format);
// The same, as an SVG drawing when the name ends in ".svg" (in any case), else a PNG image.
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
