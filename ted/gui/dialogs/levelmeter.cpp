/*
 * Paints level columns and turns mouse positions into column values. Mouse input goes through
 * setValueAtPoint to setValue, which stores the value and starts that column's timer;
 * sendTimerSlot later emits valueChanged if the value is new. Each timer carries its column index
 * and last announced value as properties. Setting a value does not repaint, so the mouse handlers
 * call update() themselves.
 */
#include "ted/gui/dialogs/levelmeter.h"

#include <QApplication>
#include <QDebug>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace kiv {
namespace ted {
namespace gui {

namespace {
const char kColumnProperty[] = "column";
const char kPrevProperty[] = "prev";

// The event's position, each coordinate to the nearest integer (halves up).
QPoint roundedPosition(const QMouseEvent *event) {
  const QPointF p = event->localPos();
  return QPoint(int(std::floor(p.x() + 0.5)), int(std::floor(p.y() + 0.5)));
}
} // namespace

LevelMeter::LevelMeter(QWidget *parent) : QWidget(parent) {
  setMinimumHeight(50);
  // Without tracking, moves would arrive only while a button is held and the hover strip could not
  // follow the pointer.
  setMouseTracking(true);
  setColumnCount(16);
}

LevelMeter::~LevelMeter() {
  // The timers have no parent, so they must be deleted here and in setColumnCount.
  for (Column &c : m_columns)
    delete c.timer;
}

int LevelMeter::setColumnCount(int count) {
  while (m_columns.size() < count) {
    Column c;
    c.timer = new QTimer;
    c.timer->setInterval(kSendIntervalMs);
    // Columns are added and removed only at the end, so a stored index stays valid for the timer's
    // life.
    c.timer->setProperty(kColumnProperty, m_columns.size());
    connect(c.timer, &QTimer::timeout, this, &LevelMeter::sendTimerSlot);
    m_columns.append(c);
  }
  // A negative count is treated as 0, which stops the loop at an empty list.
  while (m_columns.size() > qMax(count, 0))
    delete m_columns.takeLast().timer;
  update();
  return m_columns.size();
}

int LevelMeter::value(int column) const { return isColumn(column) ? m_columns[column].value : 0; }

void LevelMeter::setValue(int column, int value) {
  if (!isColumn(column))
    return;
  m_columns[column].value = value;
  // A running timer is not restarted, or a steady drag would keep postponing the tick.
  if (!m_columns[column].timer->isActive())
    m_columns[column].timer->start();
}

void LevelMeter::setValueAndNotify(int column, int value) {
  if (!isColumn(column))
    return;
  m_columns[column].value = value;
  emit valueChanged(column, value);
}

void LevelMeter::resetAll() {
  for (int i = 0; i < m_columns.size(); ++i) {
    m_columns[i].timer->stop();
    m_columns[i].value = 0;
    // 0 is announced here, so a later tick of a column set back to the
    // value it had before the reset announces it again.
    m_columns[i].timer->setProperty(kPrevProperty, 0);
    emit valueChanged(i, 0);
  }
  update();
}

int LevelMeter::columnAt(int x) const {
  const int column = x / kColumnWidth;
  return isColumn(column) ? column : -1;
}

void LevelMeter::setValueAtPoint(int x, int y) {
  const int column = x / kColumnWidth;
  if (!isColumn(column))
    return;
  const double h = double(height());
  // The top edge is full scale. With height 100, y = 25 gives 0.75 * 127 = 95.25, stored as 95. A
  // drag above or below the widget is clamped.
  const double fraction = h > 0 ? qBound(0.0, 1.0 - y / h, 1.0) : 0.0;
  setValue(column, int(fraction * m_maximum));
}

void LevelMeter::sendTimerSlot() {
  auto *timer = qobject_cast<QTimer *>(sender());
  if (!timer)
    return;
  const int column = timer->property(kColumnProperty).toInt();
  if (!isColumn(column))
    return;
  const int v = m_columns[column].value;
  const QVariant prev = timer->property(kPrevProperty);
  // No previous value exists before the first tick, so that tick announces even a 0.
  if (!prev.isValid() || prev.toInt() != v)
    setValueAndNotify(column, v);
  timer->setProperty(kPrevProperty, v);
}

void LevelMeter::mousePressEvent(QMouseEvent *event) {
  if (event->buttons() & Qt::LeftButton) {
    const QPoint p = roundedPosition(event);
    setValueAtPoint(p.x(), p.y());
    update();
  }
}

void LevelMeter::mouseMoveEvent(QMouseEvent *event) {
  const QPoint p = roundedPosition(event);
  const bool drag = QApplication::mouseButtons() & Qt::LeftButton;
  if (drag)
    setValueAtPoint(p.x(), p.y());
  const int column = columnAt(p.x());
  // A drag repaints on every move because the level may change; plain hovering repaints only on
  // entering another column.
  if (drag || column != m_hoverColumn) {
    m_hoverColumn = column;
    update();
    qDebug() << p;
  }
}

void LevelMeter::leaveEvent(QEvent *) {
  m_hoverColumn = -1;
  update();
}

void LevelMeter::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setPen(Qt::NoPen);
  const int h = height();
  for (int i = 0; i < m_columns.size(); ++i) {
    const int left = columnLeft(i);
    QLinearGradient background(left, 0, left + kColumnWidth, 0);
    background.setColorAt(0, Qt::black);
    background.setColorAt(1, QColor(128, 128, 128));
    painter.fillRect(QRect(left, 0, kColumnWidth, h), background);
    // The bar grows from the bottom: at height 100, value 127 gives top 0 and value 0 gives top
    // 100, an empty bar.
    const int top = int(h * (1.0 - double(m_columns[i].value) / m_maximum));
    QLinearGradient bar(left, 0, left + kColumnWidth, 0);
    bar.setColorAt(0, QColor(0, 255, 0));
    bar.setColorAt(1, QColor(0, 160, 0));
    painter.fillRect(QRect(left, top, kColumnWidth, h - top), bar);
  }
  // Drawn last and translucent, so the bar stays visible beneath it.
  if (m_hoverColumn >= 0)
    painter.fillRect(QRect(columnLeft(m_hoverColumn), 0, kColumnWidth, h), QColor(255, 255, 255, 48));
}

} // namespace gui
} // namespace ted
} // namespace kiv
