#pragma once

#include <QRect>

class QWidget;

// Keeps a new window within the screen's available area: the window opens where the window
// system puts new windows, and only where that would run off the screen is it moved in.
namespace ScreenFit {

// Where a window whose frame is `frame` stands within `available`: unchanged where it fits;
// else moved left and up just far enough, and where it is larger than the area, to the area's
// left and top edges, so that its title bar stays within reach.
QRect fitted(const QRect &frame, const QRect &available);

// Moves `window`, a top-level window not shown yet, into the available area of its screen when
// it is first shown, once the window system has placed it.
void keepOnScreen(QWidget *window);

} // namespace ScreenFit
