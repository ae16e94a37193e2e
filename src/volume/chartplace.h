#pragma once

// Where the chart window holds its chart, in twips: a picture drawn without the window takes the
// chart's size from it.
namespace ChartPlace {
inline constexpr int Left = 360;
inline constexpr int Top = 180;
inline constexpr int Width = 5655;
inline constexpr int Height = 4695;
} // namespace ChartPlace
