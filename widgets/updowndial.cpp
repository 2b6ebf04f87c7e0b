#include "widgets/updowndial.h"

#include <QMouseEvent>
#include <QWheelEvent>

namespace kiv {

UpDownDial::UpDownDial(QWidget *parent) : QDial(parent) {}

void UpDownDial::setDragOrigin(int y) {
  m_originY = y;
  m_originValue = value();
}

void UpDownDial::mousePressEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) {
    // A drag held without the left button down lost its release.
    if (!(event->buttons() & Qt::LeftButton))
      releaseHeldDrag();
    event->ignore();
    return;
  }
  // A left press while a drag is held: the last release went elsewhere.
  releaseHeldDrag();
  setSliderDown(true);
  setDragOrigin(qRound(event->localPos().y()));
  event->accept();
}

void UpDownDial::mouseMoveEvent(QMouseEvent *event) {
  if (!isSliderDown()) {
    event->ignore();
    return;
  }
  // Moving without the left button: its release went elsewhere (the page's
  // right-button drag kept it, or a popup took it).  The drag ends with the
  // value it has; this move changes nothing.
  if (!(event->buttons() & Qt::LeftButton)) {
    releaseHeldDrag();
    event->ignore();
    return;
  }
  const int y = qRound(event->localPos().y());
  // Truncated toward zero; moving up (smaller y) raises the value.
  const double wanted = m_originValue - (y - m_originY) * m_sensitivity;
  const qint64 v = qint64(qBound(-2147483648.0, wanted, 2147483647.0));
  setValue(int(v));
  // Past an end the origin follows, so reversing acts at once.
  if (v < minimum() || v > maximum())
    setDragOrigin(y);
  event->accept();
}

void UpDownDial::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  setSliderDown(false);
  event->accept();
}

void UpDownDial::releaseHeldDrag() {
  if (!isSliderDown())
    return;
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(), Qt::LeftButton, Qt::NoButton,
                 Qt::NoModifier);
  mouseReleaseEvent(&up);
  setSliderDown(false);
}

// Hidden or its window deactivated, the dial gets no release: the drag
// ends there with the value it has.
bool UpDownDial::event(QEvent *event) {
  if (event->type() == QEvent::Hide || event->type() == QEvent::WindowDeactivate)
    releaseHeldDrag();
  return QDial::event(event);
}

void UpDownDial::wheelEvent(QWheelEvent *event) {
  const QPoint delta = event->angleDelta();
  const int d = delta.y() != 0 ? delta.y() : delta.x();
  setValue(d < 0 ? value() - m_wheelStep : value() + m_wheelStep);
  event->accept();
}

} // namespace kiv
