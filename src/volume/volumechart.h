#pragma once

#include "common/chartseries.h"

#include <QList>
#include <QLocale>

struct VolumeRow;

// The chart of volume rows, as the chart window shows it and a picture or a PDF report draws it:
// the axes "Volume" across and "Depth" down, and one series "depth" with a point per row, at the
// number the row's volume text shows and its depth read as the checks read depths. A depth that
// is not a number leaves a gap.
ChartContent volumeChart(const QList<VolumeRow> &rows, const QLocale &locale);
