#pragma once

class QTreeView;

namespace kiv {
namespace lorb {
namespace gui {

// Lets the column take the view's spare width while its contents fit, and
// gives it its contents' width (the view then scrolls sideways) once they do
// not, so long item names are never cut short.  Call after a rebuild and
// after a resize.
void stretchColumnUnlessCut(QTreeView *view, int column);

} // namespace gui
} // namespace lorb
} // namespace kiv
