#pragma once
// Scroll areas the user pulls with the right mouse button: pressing the
// right button over the area or any control in it and moving the mouse
// scrolls the content with the pointer.

#include <QScrollArea>

#include "lb/source/gui/grabbablescrollmixin.h"

namespace kiv {
namespace ted {
namespace gui {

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
  // A move while grabbing scrolls, unless the right button is up.
  void followPointer(const QMouseEvent *event);
  // Ends a grab whose release went elsewhere, as the release would.
  void endGrabWithoutRelease();

  bool m_grabbing = false;
  bool m_dragged = false;
};

} // namespace gui
} // namespace ted
} // namespace kiv
