#pragma once
// Scroll areas the user pulls with the right mouse button: pressing the
// right button over the area or any control in it and moving the mouse
// scrolls the content with the pointer.

#include <QCursor>
#include <QScrollArea>

class QAbstractScrollArea;

namespace kiv {
namespace ted {
namespace gui {

// The grab state of one scroll area and its arithmetic; views with their
// own mouse handlers call grab/drag/release.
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

class GrabbableScrollArea : public QScrollArea, public GrabbableScrollAreaMixin {
  Q_OBJECT
public:
  explicit GrabbableScrollArea(QWidget *parent = nullptr);

  // Hooks every widget inside the area (again after controls were added):
  // the area filters their mouse events, and a bound control's context-menu
  // request ends a grab.
  void refreshContents();
  void startGrab();
  void continueGrab();

  bool isGrabbing() const { return m_grabbing; }
  bool isDragged() const { return m_dragged; }

signals:
  void afterMouseRelease();

public slots:
  void onAfterMouseRelease();
  void onMouseRelease();

protected:
  bool eventFilter(QObject *object, QEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;

private:
  void hookChildren(QObject *parent);

  bool m_grabbing = false;
  bool m_dragged = false;
};

} // namespace gui
} // namespace ted
} // namespace kiv
