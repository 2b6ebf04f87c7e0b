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
    event->ignore();
    return;
  }
  setSliderDown(true);
  setDragOrigin(qRound(event->localPos().y()));
  event->accept();
}

void UpDownDial::mouseMoveEvent(QMouseEvent *event) {
  if (!isSliderDown()) {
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

void UpDownDial::wheelEvent(QWheelEvent *event) {
  const QPoint delta = event->angleDelta();
  const int d = delta.y() != 0 ? delta.y() : delta.x();
  setValue(d < 0 ? value() - m_wheelStep : value() + m_wheelStep);
  event->accept();
}

} // namespace kiv
