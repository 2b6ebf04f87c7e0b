#pragma once
// Helpers of the wave map tests: maps set up as the editor sets them up for
// each timbre kind, areas placed directly, and user input (mouse, keys, drops)
// sent to the view's viewport.

#include "widgets/wavemap/wavearea.h"
#include "widgets/wavemap/wavelayout.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGraphicsScene>
#include <QMenu>
#include <QMimeData>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QtTest>
#include <memory>

namespace wavemaptest {

inline int sceneHeightFor(int mode) { return mode == WaveLayout::MelodyMode ? 560 : 96; }

// A map as the editor leaves it after choosing a timbre kind: the scene
// rectangle on scene and view, the mode, the height fixed to the scene's + 2.
inline std::unique_ptr<WaveLayout> makeMap(int mode, int melodyFormat = 0) {
  auto map = std::make_unique<WaveLayout>(nullptr);
  const int h = sceneHeightFor(mode);
  map->scene()->setSceneRect(0, 0, 512, h);
  map->setSceneRect(0, 0, 512, h);
  map->setMode(mode);
  map->setMelodyFormat(melodyFormat);
  map->setFixedSize(514, h + 2);
  return map;
}

// An area put straight onto the map at a scene rectangle.
inline WaveArea *place(WaveLayout &map, const QRectF &r) {
  auto *area = new WaveArea(nullptr);
  map.scene()->addItem(area);
  area->setPos(r.topLeft());
  area->setRect(QRectF(0, 0, r.width(), r.height()));
  return area;
}

// The rectangle of keys kLow..kHigh and velocities vLow..vHigh on the map.
inline QRectF cells(int kLow, int kHigh, int vLow, int vHigh) {
  return QRectF(4 * kLow, 48 + 4 * (127 - vHigh), 4 * (kHigh - kLow + 1), 4 * (vHigh - vLow + 1));
}

inline QRectF sceneRectOf(const WaveArea *area) { return area->sceneBoundingRect(); }

inline QString fixture(const QString &name) {
  const QString dir = qEnvironmentVariable("VQ_FIXTURES");
  return QDir(dir).filePath(name);
}

inline QUrl fixtureUrl(const QString &name) { return QUrl::fromLocalFile(fixture(name)); }

inline void sendMouse(WaveLayout &map, QEvent::Type type, const QPointF &scenePos,
                      Qt::MouseButton button, Qt::MouseButtons buttons,
                      Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QWidget *vp = map.viewport();
  const QPoint p = map.mapFromScene(scenePos);
  QMouseEvent e(type, p, vp->mapToGlobal(p), button, buttons, mods);
  QApplication::sendEvent(vp, &e);
}

inline void hover(WaveLayout &map, const QPointF &scenePos) {
  sendMouse(map, QEvent::MouseMove, scenePos, Qt::NoButton, Qt::NoButton);
}

inline void click(WaveLayout &map, const QPointF &scenePos) {
  sendMouse(map, QEvent::MouseButtonPress, scenePos, Qt::LeftButton, Qt::LeftButton);
  sendMouse(map, QEvent::MouseButtonRelease, scenePos, Qt::LeftButton, Qt::NoButton);
}

// A left-button drag through the given scene points.
inline void drag(WaveLayout &map, const QList<QPointF> &points) {
  sendMouse(map, QEvent::MouseButtonPress, points.first(), Qt::LeftButton, Qt::LeftButton);
  for (int i = 1; i < points.size(); ++i)
    sendMouse(map, QEvent::MouseMove, points.at(i), Qt::NoButton, Qt::LeftButton);
  sendMouse(map, QEvent::MouseButtonRelease, points.last(), Qt::LeftButton, Qt::NoButton);
}

// Drags mime data carrying urls over the viewport and drops it at scenePos.
// Sends a context-menu request at a scene point; returns the texts of the
// menu shown (empty when none) and triggers the action named `choose`.
inline QStringList rightClick(WaveLayout &map, const QPointF &scenePos, const QString &choose = QString()) {
  QStringList shown;
  bool ran = false;
  map.setMenuRunner([&](QMenu &menu, const QPoint &) {
    ran = true;
    for (QAction *a : menu.actions())
      shown << a->text();
    for (QAction *a : menu.actions())
      if (a->text() == choose)
        a->trigger();
  });
  const QPoint p = map.mapFromScene(scenePos);
  QContextMenuEvent e(QContextMenuEvent::Mouse, p, map.viewport()->mapToGlobal(p));
  QApplication::sendEvent(map.viewport(), &e);
  map.setMenuRunner(nullptr);
  return ran ? shown : QStringList();
}

inline void dropUrls(WaveLayout &map, const QList<QUrl> &urls, const QPointF &scenePos) {
  QMimeData mime;
  mime.setUrls(urls);
  QWidget *vp = map.viewport();
  const QPoint p = map.mapFromScene(scenePos);
  QDragEnterEvent enter(p, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(vp, &enter);
  QDragMoveEvent move(p, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(vp, &move);
  QDropEvent drop(p, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(vp, &drop);
}

// What waveLayoutChanged carried, one entry per emission.
struct LayoutReport {
  bool assignable = false;
  WaveLayout::MelodyInfo rows;
};

// Declare the list before the map, so the map goes first.
inline void recordLayoutChanges(WaveLayout &map, QList<LayoutReport> &list) {
  QObject::connect(&map, &WaveLayout::waveLayoutChanged, &map,
                   [&list](bool assignable, WaveLayout::MelodyInfo &info) {
                     list.append(LayoutReport{assignable, info});
                   });
}

} // namespace wavemaptest
