#pragma once
// The grab state of a scroll area the user pulls with the right mouse
// button, and its arithmetic.  Kept below the editor framework so the
// transfer lists can pull their content the same way.

#include <QCursor>

class QAbstractScrollArea;

namespace kiv {
namespace ted {
namespace gui {

// Views with their own mouse handlers call grab/drag/release.
class GrabbableScrollAreaMixin {
public:
  explicit GrabbableScrollAreaMixin(QAbstractScrollArea *area);
  virtual ~GrabbableScrollAreaMixin();

  // On a press: the global pointer and both scroll-bar positions.
  void grab();
  // On a move: each scroll bar at its start plus the pointer's travel
  // against it; the cursor shows the open hand.
  void drag();
  // The cursor the area had when the mixin was made.
  void release();

protected:
  QAbstractScrollArea *m_area;
  int m_pressX = 0;
  int m_pressY = 0;
  int m_horizontalStart = 0;
  int m_verticalStart = 0;
  QCursor m_savedCursor;
};

} // namespace gui
} // namespace ted
} // namespace kiv
