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

// Shares a narrow view's width between a column that takes the spare width
// (stretch) and one that would like more than its contents (flexible: it is
// preferred pixels wide while there is room, and shrinks towards least, its
// widest text, when there is not).  The other visible columns keep their
// widths.  The stretching column never gets less than its header text
// needs; when even that does not fit, the view scrolls sideways, so no
// header and no text of the flexible column is cut.  Call after a rebuild,
// after a resize and when the flexible column's widest text grows.
void fitColumnsWithin(QTreeView *view, int stretch, int flexible, int preferred, int least);

} // namespace gui
} // namespace lorb
} // namespace kiv
