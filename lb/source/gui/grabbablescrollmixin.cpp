/*
 * Pulls a scroll area's content along with the pointer: grab() records the start, each drag()
 * works out both positions from that start, and release() puts the cursor back.
 */
#include "lb/source/gui/grabbablescrollmixin.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace kiv {
namespace ted {
namespace gui {

GrabbableScrollAreaMixin::GrabbableScrollAreaMixin(QAbstractScrollArea *area)
    : m_area(area), m_savedCursor(area ? area->cursor() : QCursor()) {}

GrabbableScrollAreaMixin::~GrabbableScrollAreaMixin() = default;

void GrabbableScrollAreaMixin::grab() {
  const QPoint p = QCursor::pos();
  m_pressX = p.x();
  m_pressY = p.y();
  if (!m_area)
    return;
  m_verticalStart = m_area->verticalScrollBar()->sliderPosition();
  m_horizontalStart = m_area->horizontalScrollBar()->sliderPosition();
}

void GrabbableScrollAreaMixin::drag() {
  if (!m_area)
    return;
  const QPoint p = QCursor::pos();
  // With the press at x 300, the bar then at 50 and the pointer now at 280, this gives 50 + 300 -
  // 280 = 70; the bar clamps results outside its range.
  m_area->horizontalScrollBar()->setSliderPosition(m_horizontalStart + m_pressX - p.x());
  m_area->verticalScrollBar()->setSliderPosition(m_verticalStart + m_pressY - p.y());
  m_area->setCursor(Qt::OpenHandCursor);
}

void GrabbableScrollAreaMixin::release() {
  if (m_area)
    m_area->setCursor(m_savedCursor);
}

} // namespace gui
} // namespace ted
} // namespace kiv
