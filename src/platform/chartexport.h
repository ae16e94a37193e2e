#pragma once

#include "draw/chartimage.h"

#include <QDialog>
#include <QSize>

class DepthChart;
class QSpinBox;
class QWidget;
class Services;

namespace ChartExport {

// Gives chartControl a context menu with "Save as PNG..." and "Save as SVG...", which ask for
// the picture's size (the chart's present size first) and then the file, and report a failed
// save with a message. `chart` is the one chartControl shows.
void installChartExportMenu(QWidget *chartControl, const DepthChart *chart, Services &services);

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
