#include "ted/gui/framework/grabbablescrollarea.h"

#include "ted/gui/framework/editorpartsmixin.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace kiv {
namespace ted {
namespace gui {

GrabbableScrollArea::GrabbableScrollArea(QWidget *parent)
    : QScrollArea(parent), GrabbableScrollAreaMixin(this) {
  connect(this, &GrabbableScrollArea::afterMouseRelease, this,
          &GrabbableScrollArea::onAfterMouseRelease, Qt::QueuedConnection);
  setBackgroundRole(QPalette::Light);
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
}

void GrabbableScrollArea::continueGrab() {
  drag();
  m_dragged = true;
}

void GrabbableScrollArea::onMouseRelease() {
  m_grabbing = false;
  release();
  emit afterMouseRelease();
}

void GrabbableScrollArea::onAfterMouseRelease() { m_dragged = false; }

void GrabbableScrollArea::mousePressEvent(QMouseEvent *event) {
  QScrollArea::mousePressEvent(event);
  if (event->button() == Qt::RightButton) {
    GrabbableScrollAreaMixin::grab();
    m_grabbing = true;
  }
}

void GrabbableScrollArea::mouseReleaseEvent(QMouseEvent *event) {
  QScrollArea::mouseReleaseEvent(event);
  if (event->button() == Qt::RightButton) {
    m_grabbing = false;
    release();
    emit afterMouseRelease();
  }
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
  drag();
  m_dragged = true;
}

void GrabbableScrollArea::endGrabWithoutRelease() {
  if (!m_grabbing)
    return;
  m_grabbing = false;
  release();
  emit afterMouseRelease();
}

bool GrabbableScrollArea::eventFilter(QObject *object, QEvent *event) {
  switch (event->type()) {
  case QEvent::MouseButtonPress:
    if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
      GrabbableScrollAreaMixin::grab();
      m_grabbing = true;
    }
    break;
  case QEvent::MouseButtonRelease:
    if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
      m_grabbing = false;
      release();
      emit afterMouseRelease();
    }
    if (m_dragged)
      return true; // the release that ends a drag does not reach the control
    break;
  case QEvent::ContextMenu:
    if (m_dragged)
      return true;
    break;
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
