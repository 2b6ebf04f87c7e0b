#pragma once
// Scroll areas the user pulls with the right mouse button: pressing the
// right button over the area or any control in it and moving the mouse
// scrolls the content with the pointer.

#include <QPoint>
#include <QPointer>
#include <QScrollArea>

#include "lb/source/gui/grabbablescrollmixin.h"

class QContextMenuEvent;

namespace kiv {
namespace ted {
namespace gui {

class GrabbableScrollArea : public QScrollArea, public GrabbableScrollAreaMixin {
  Q_OBJECT
public:
  explicit GrabbableScrollArea(QWidget *parent = nullptr);
  ~GrabbableScrollArea() override;

  // Hooks every widget inside the area (again after controls were added):
  // the area filters their mouse events, and a bound control's context-menu
  // request ends a grab.
  void refreshContents();
  void startGrab();
  void continueGrab();

  bool isGrabbing() const { return m_grabbing; }
  bool isDragged() const { return m_dragged; }
  // A menu asked for by the right button's press, waiting for its release.
  bool hasHeldBackMenu() const { return !m_heldMenu.target.isNull(); }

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
  class ReleaseWatch;

  void hookChildren(QObject *parent);
  void pressed(const QMouseEvent *event);
  void rightReleased();
  // A move while grabbing scrolls once the pointer has left the press's
  // place by the drag distance, unless the right button is up.
  void followPointer(const QMouseEvent *event);
  // Ends a grab whose release went elsewhere, as the release would; the
  // menu its press asked for is dropped.
  void endGrabWithoutRelease();
  void endGrab();
  void holdBackMenu(QWidget *target, const QContextMenuEvent *event);

  bool m_grabbing = false;
  bool m_dragged = false;
  QPoint m_pressGlobal;
  // The context-menu event of the right button's press: shown at the
  // release when the pointer stayed at the press's place, dropped when the
  // page was pulled.
  struct HeldMenu {
    QPointer<QWidget> target;
    QPoint pos;
    QPoint globalPos;
    Qt::KeyboardModifiers modifiers;
  } m_heldMenu;
  ReleaseWatch *m_releaseWatch = nullptr;
};

} // namespace gui
} // namespace ted
} // namespace kiv
