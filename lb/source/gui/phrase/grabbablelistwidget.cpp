#include "lb/source/gui/phrase/grabbablelistwidget.h"

#include <QMouseEvent>
#include <QScrollBar>

namespace kiv {
namespace lorb {
namespace gui {

GrabbableListWidget::GrabbableListWidget(QWidget *parent) : QListWidget(parent) {}

void GrabbableListWidget::mousePressEvent(QMouseEvent *event) {
  if (event->button() != Qt::RightButton) {
    QListWidget::mousePressEvent(event);
    return;
  }
  m_grabbing = true;
  m_grabPosition = event->pos();
  m_grabHorizontal = horizontalScrollBar()->value();
  m_grabVertical = verticalScrollBar()->value();
  m_cursor = viewport()->cursor();
  event->accept();
}

void GrabbableListWidget::mouseMoveEvent(QMouseEvent *event) {
  // Moving without the right button: the grab's release went elsewhere (a
  // menu or another window took it), so the grab is over and this move is
  // the list's own.
  if (m_grabbing && !(event->buttons() & Qt::RightButton))
    endGrab();
  if (!m_grabbing) {
    QListWidget::mouseMoveEvent(event);
    return;
  }
  const QPoint moved = event->pos() - m_grabPosition;
  horizontalScrollBar()->setValue(m_grabHorizontal - moved.x());
  verticalScrollBar()->setValue(m_grabVertical - moved.y());
  viewport()->setCursor(Qt::ClosedHandCursor);
  event->accept();
}

void GrabbableListWidget::mouseReleaseEvent(QMouseEvent *event) {
  if (!m_grabbing || event->button() != Qt::RightButton) {
    QListWidget::mouseReleaseEvent(event);
    return;
  }
  endGrab();
  event->accept();
}

void GrabbableListWidget::endGrab() {
  if (!m_grabbing)
    return;
  m_grabbing = false;
  viewport()->setCursor(m_cursor);
}

// Hidden or its window deactivated, the list gets no release: the grab
// ends there.
bool GrabbableListWidget::event(QEvent *event) {
  if (event->type() == QEvent::Hide || event->type() == QEvent::WindowDeactivate)
    endGrab();
  return QListWidget::event(event);
}

} // namespace gui
} // namespace lorb
} // namespace kiv
