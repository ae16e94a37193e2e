#pragma once

// Where a column end may stand and where its marker stands over the text. Places are in twips;
// one character of the text area's fixed-pitch font is 120 twips wide.
namespace ColumnLayout {

// The range of a column end, that of its scroll bar.
inline constexpr int MinEnd = 0;
inline constexpr int MaxEnd = 80;
// The value the scroll bars stand at when the window is created.
inline constexpr int ScrollBarStart = 1;

// The text area's Left in the main window, the origin of the markers' places.
inline constexpr int TextEditLeft = 120;
inline constexpr int CharacterTwips = 120;

// The marker of column end c stands at TextEdit.Left + 45 + 120 × c: on the boundary after the
// c-th character. The sum is formed in double precision and kept as a single, as Left is.
inline constexpr int MarkerOffset = 45;
constexpr float markerLeft(double columnEnd)
{
    return float(TextEditLeft + MarkerOffset + columnEnd * CharacterTwips);
}

// The characters from the start of a line to the boundary that a marker at `left` stands on;
// fractional, and below 0 for the first place.
constexpr double columnsAt(float left)
{
    return (double(left) - TextEditLeft - MarkerOffset) / CharacterTwips;
}

// Both markers' place before any column end is set: TextEdit.Left + 30, the text's left edge.
inline constexpr float FirstPlace = float(TextEditLeft + 30);

} // namespace ColumnLayout
