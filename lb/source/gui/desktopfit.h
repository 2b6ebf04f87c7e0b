#pragma once

#include <QRect>

class QWidget;

namespace kiv {
namespace lorb {
namespace gui {

// Moves a top-level widget so that its frame lies inside the available area
// of the default screen (the desktop without task bars): a frame beyond the
// right or bottom edge is moved just inside it, then one beyond the left or
// top edge to that edge.  The size never changes, so a window larger than
// the area ends at the area's top-left corner.
void fitIntoDesktop(QWidget *widget);

// The same move applied to a rectangle: `rect` moved into `area` (beyond
// the right or bottom edge just inside it, then beyond the left or top edge
// to that edge), its size unchanged.
QRect fitIntoArea(const QRect &rect, const QRect &area);

// The available area of the default screen; null without a screen.
QRect desktopArea();

} // namespace gui
} // namespace lorb
} // namespace kiv
