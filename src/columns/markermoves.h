#pragma once

#include <array>

// Which column end the mouse moves and where it stops, as the character boundary under the
// pointer gives it: the rules of dragging the markers and clicking the ruler, apart from the
// window that turns the pointer into a boundary.
namespace MarkerMoves {

// End Column 1 and End Column 2, in this order.
using Ends = std::array<int, 2>;

// The end (1 or 2) that a click on the ruler at `boundary` takes: the nearer one. Midway between
// them, End Column 2 only when the click is right of both, so that a click midway between the
// ends takes End Column 1 and a click beside two ends on one place takes the end on its side.
int endForClick(int boundary, const Ends &ends);

// Both markers on one place, pressed at the boundary `pressed`: the end that a move to `boundary`
// takes, End Column 2 to the right and End Column 1 to the left; 0 while the pointer stays there.
int endFromOnePlace(int pressed, int boundary);

// The ends after end `end` (1 or 2) follows the pointer to `boundary`: within 0..80, and stopped
// next to the other end, so that End Column 1 stays left of End Column 2.
Ends follow(int end, int boundary, const Ends &ends);

} // namespace MarkerMoves
