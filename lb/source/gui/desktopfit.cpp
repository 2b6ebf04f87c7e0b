/*
 * Shifts a rectangle or a widget's frame into an area without resizing it.
 */
#include "lb/source/gui/desktopfit.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace kiv {
namespace lorb {
namespace gui {

QRect fitIntoArea(const QRect &rect, const QRect &a) {
  int x = rect.left();
  if (a.right() < rect.right())
    x += a.right() - rect.right();
  int y = rect.top();
  if (a.bottom() < rect.bottom())
    y += a.bottom() - rect.bottom();
  // Done last so that left and top win: in an area 100 wide starting at 0, a rectangle 150 wide at
  // 0 is first shifted to -50, then put back to 0.
  x = qMax(x, a.left());
  y = qMax(y, a.top());
  return QRect(QPoint(x, y), rect.size());
}

QRect desktopArea() {
  const QScreen *screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

void fitIntoDesktop(QWidget *widget) {
  const QRect area = desktopArea();
  if (!widget || area.isNull())
    return;
  widget->move(fitIntoArea(widget->frameGeometry(), area).topLeft());
}

} // namespace gui
} // namespace lorb
} // namespace kiv
