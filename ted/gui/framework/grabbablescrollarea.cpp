#include "ted/gui/framework/grabbablescrollarea.h"

#include "ted/gui/framework/editorpartsmixin.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <utility>

namespace kiv {
namespace ted {
namespace gui {

// Watches the whole application while a grab lasts, for the right button's
// release going to a widget outside the area (a popup, another window):
// the grab ends there as it would at a release inside.
class GrabbableScrollArea::ReleaseWatch : public QObject {
public:
  explicit ReleaseWatch(GrabbableScrollArea *area) : QObject(area), m_area(area) {}

  bool eventFilter(QObject *object, QEvent *event) override {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::RightButton && object->isWidgetType() &&
        !inside(object))
      m_area->endGrabWithoutRelease();
    return false;
  }

private:
  // The area's own widgets, windows of their own among them (a detached
  // editor keeps its parent), are watched by the area itself.
  bool inside(QObject *object) const {
    for (QObject *o = object; o; o = o->parent())
      if (o == m_area)
        return true;
    return false;
  }

  GrabbableScrollArea *m_area;
};

GrabbableScrollArea::GrabbableScrollArea(QWidget *parent)
    : QScrollArea(parent), GrabbableScrollAreaMixin(this), m_releaseWatch(new ReleaseWatch(this)) {
  connect(this, &GrabbableScrollArea::afterMouseRelease, this,
          &GrabbableScrollArea::onAfterMouseRelease, Qt::QueuedConnection);
  setBackgroundRole(QPalette::Light);
}

GrabbableScrollArea::~GrabbableScrollArea() {
  if (qApp)
    qApp->removeEventFilter(m_releaseWatch);
}

void GrabbableScrollArea::refreshContents() { hookChildren(this); }

void GrabbableScrollArea::hookChildren(QObject *parent) {
  for (QObject *child : parent->children()) {
    if (auto *w = qobject_cast<QWidget *>(child)) {
      // Installing twice keeps one filter: Qt moves it to the front.
      w->installEventFilter(this);
      hookChildren(w);
    }
    if (auto *part = dynamic_cast<EditorPartsMixin *>(child)) {
      if (QWidget *pw = part->widget())
        connect(pw, &QWidget::customContextMenuRequested, this,
                &GrabbableScrollArea::onMouseRelease, Qt::UniqueConnection);
    }
  }
}

void GrabbableScrollArea::startGrab() {
  GrabbableScrollAreaMixin::grab();
  m_grabbing = true;
  qApp->installEventFilter(m_releaseWatch);
}

void GrabbableScrollArea::continueGrab() {
  drag();
  m_dragged = true;
}

void GrabbableScrollArea::onMouseRelease() {
  // A control's menu opened: the press's own menu is not shown after it.
  m_heldMenu = HeldMenu();
  endGrab();
}

void GrabbableScrollArea::onAfterMouseRelease() { m_dragged = false; }

void GrabbableScrollArea::endGrab() {
  m_grabbing = false;
  if (qApp)
    qApp->removeEventFilter(m_releaseWatch);
  release();
  emit afterMouseRelease();
}

void GrabbableScrollArea::endGrabWithoutRelease() {
  if (!m_grabbing)
    return;
  m_heldMenu = HeldMenu();
  endGrab();
}

// A press of the right button starts a grab; a press of another button is
// a new gesture, and a grab whose right button is up by now (its release
// went where the area never saw it) ends there.  The press may reach the
// area more than once (through the filters of a control and its parents,
// and the area's own handler); each time does the same.
void GrabbableScrollArea::pressed(const QMouseEvent *event) {
  if (event->button() == Qt::RightButton) {
    m_heldMenu = HeldMenu();
    m_dragged = false;
    m_pressGlobal = event->globalPos();
    startGrab();
    return;
  }
  if (m_grabbing && !(event->buttons() & Qt::RightButton))
    endGrabWithoutRelease();
  if (!m_grabbing)
    m_dragged = false;
}

// The right button is up.  When the page was not pulled, the menu its press
// asked for opens now, after the release has reached the control, where
// the press was.
void GrabbableScrollArea::rightReleased() {
  HeldMenu menu = std::exchange(m_heldMenu, HeldMenu());
  endGrab();
  if (m_dragged || menu.target.isNull())
    return;
  QMetaObject::invokeMethod(
      this,
      [this, menu] {
        // Pressed again meanwhile, or gone: this menu is stale.
        if (m_grabbing || menu.target.isNull() || !menu.target->isVisible())
          return;
        QContextMenuEvent e(QContextMenuEvent::Mouse, menu.pos, menu.globalPos, menu.modifiers);
        QCoreApplication::sendEvent(menu.target, &e);
      },
      Qt::QueuedConnection);
}

void GrabbableScrollArea::holdBackMenu(QWidget *target, const QContextMenuEvent *event) {
  if (!m_heldMenu.target.isNull())
    return;
  m_heldMenu.target = target;
  m_heldMenu.pos = event->pos();
  m_heldMenu.globalPos = event->globalPos();
  m_heldMenu.modifiers = event->modifiers();
}

void GrabbableScrollArea::mousePressEvent(QMouseEvent *event) {
  QScrollArea::mousePressEvent(event);
  pressed(event);
}

void GrabbableScrollArea::mouseReleaseEvent(QMouseEvent *event) {
  QScrollArea::mouseReleaseEvent(event);
  if (event->button() == Qt::RightButton)
    rightReleased();
}

void GrabbableScrollArea::mouseMoveEvent(QMouseEvent *event) {
  QScrollArea::mouseMoveEvent(event);
  followPointer(event);
}

void GrabbableScrollArea::followPointer(const QMouseEvent *event) {
  if (!m_grabbing)
    return;
  // The right button is up, yet its release never came here (a menu or
  // another window took it): the grab ended there, and the pointer moving
  // on scrolls nothing.
  if (!(event->buttons() & Qt::RightButton)) {
    endGrabWithoutRelease();
    return;
  }
  // A hand that shakes a little while clicking does not pull the page.
  if (!m_dragged && (event->globalPos() - m_pressGlobal).manhattanLength() < QApplication::startDragDistance())
    return;
  drag();
  m_dragged = true;
}

bool GrabbableScrollArea::eventFilter(QObject *object, QEvent *event) {
  switch (event->type()) {
  case QEvent::MouseButtonPress:
    pressed(static_cast<QMouseEvent *>(event));
    break;
  case QEvent::MouseButtonRelease:
    if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
      rightReleased();
    if (m_dragged)
      return true; // the release that ends a drag does not reach the control
    break;
  case QEvent::ContextMenu: {
    // The menu key and Shift+F10 open the menu at once.
    const auto *menu = static_cast<QContextMenuEvent *>(event);
    if (menu->reason() != QContextMenuEvent::Mouse)
      break;
    // The menu a pull's release would bring (where the window system asks
    // for it at the release) is not shown.
    if (m_dragged)
      return true;
    // The window system asks for the menu at the right button's press (on
    // X11 and Wayland): it waits for the release, so that a pull scrolls
    // the page and a click shows the menu.
    if (m_grabbing) {
      if (auto *w = qobject_cast<QWidget *>(object))
        holdBackMenu(w, menu);
      return true;
    }
    break;
  }
  case QEvent::MouseMove:
    followPointer(static_cast<QMouseEvent *>(event));
    break;
  case QEvent::WindowDeactivate:
    // Another window took the pointer: no release comes.
    endGrabWithoutRelease();
    break;
  default:
    break;
  }
  return QScrollArea::eventFilter(object, event);
}

} // namespace gui
} // namespace ted
} // namespace kiv
