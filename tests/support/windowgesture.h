#pragma once
// Mouse gestures as the window system delivers them.  Every event goes to
// the window of the widget (its `windowHandle()`), so that Qt itself finds
// the widget under the pointer, brings the context menu event at the right
// button's press as it does on X11, and hands the events to a popup that is
// open, as a popup's pointer grab does; the pointer stands where each event
// happens.  A menu that opens on the way (modal, from inside one of the
// events) does not stop the gesture: each step runs from the event loop,
// and the next one from within the menu's own loop when the step opened it.

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest>

#include <functional>
#include <memory>

namespace gesture {

// One mouse event to `window` at `inWindow` (window coordinates); the
// pointer moves there first.
inline void atWindow(QWindow *window, QTest::MouseAction action, Qt::MouseButton button, const QPoint &inWindow) {
  QCursor::setPos(window->mapToGlobal(inWindow));
  switch (action) {
  case QTest::MousePress:
    QTest::mousePress(window, button, Qt::NoModifier, inWindow);
    break;
  case QTest::MouseRelease:
    QTest::mouseRelease(window, button, Qt::NoModifier, inWindow);
    break;
  case QTest::MouseMove:
    QTest::mouseMove(window, inWindow);
    break;
  default:
    QTest::mouseClick(window, button, Qt::NoModifier, inWindow);
    break;
  }
}

// One mouse event to the window of `w` at the point `at` of `w`.
inline void toWindow(QWidget *w, QTest::MouseAction action, Qt::MouseButton button, const QPoint &at) {
  QWidget *top = w->window();
  atWindow(top->windowHandle(), action, button, w->mapTo(top, at));
}

// `w` scrolled into view in the scroll areas of its window (the point `at`
// as near the middle as the page allows), as a user scrolls to a control
// before using it.  True when the point `at` of `w`
// is then in view and not covered.
inline bool bringIntoView(QWidget *w, const QPoint &at) {
  for (QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
    if (auto *area = qobject_cast<QScrollArea *>(p))
      if (area->widget() && area->widget()->isAncestorOf(w)) {
        const QPoint inContent = w->mapTo(area->widget(), at);
        // In the middle of the view where the page allows it, so that a
        // pull either way has room.
        area->ensureVisible(inContent.x(), inContent.y(), area->viewport()->width() / 2 - 1,
                            area->viewport()->height() / 2 - 1);
      }
    if (p->isWindow())
      break;
  }
  QCoreApplication::processEvents();
  return w->isVisible() && w->visibleRegion().contains(at);
}

// The points from `from` to `to` in steps of at most two pixels, `to`
// last: a hand's pull reports many small moves.
inline QList<QPoint> pathTo(const QPoint &from, const QPoint &to) {
  const QPoint d = to - from;
  const int n = qMax(1, (qMax(qAbs(d.x()), qAbs(d.y())) + 1) / 2);
  QList<QPoint> points;
  for (int i = 1; i <= n; ++i)
    points << from + QPoint(d.x() * i / n, d.y() * i / n);
  return points;
}

// What a gesture met: the entries of every menu that opened on the way
// (one text per menu, its entries joined by ", "), and whether the entry
// asked for was chosen from the menu open after the release.
struct Outcome {
  QStringList menus;
  bool chosen = false;
  bool finished = false;
  QString seen() const {
    return menus.isEmpty() ? QStringLiteral("no menu opened")
                           : QStringLiteral("menus opened: ") + menus.join(QLatin1String(" / "));
  }
};

// A gesture of the right button on `w`: pressed at `from` (with `held`
// already down, pressed before it as part of the gesture), moved along
// `path` with the button down, let go at the last point (at `from` when
// the path is empty); `midway` runs after the moves, before the release.
// A menu still open after the release has `entry` chosen by a left click
// on it, or is closed with Esc when `entry` is empty or missing.
struct RightGesture {
  QWidget *widget = nullptr;
  QPoint from;
  QList<QPoint> path;
  QString entry;
  std::function<void()> midway;
  int waitForMenu = 5; // event-loop turns a menu may take to open after the release

  Outcome run() const {
    auto out = std::make_shared<Outcome>();
    auto steps = std::make_shared<QList<std::function<void()>>>();
    const QPoint last = path.isEmpty() ? from : path.last();
    const auto noteMenu = [out] {
      auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
      if (!menu || menu->property("gestureSeen").toBool())
        return menu;
      menu->setProperty("gestureSeen", true);
      QStringList texts;
      for (QAction *a : menu->actions())
        if (!a->isSeparator())
          texts << a->text();
      out->menus << texts.join(QLatin1String(", "));
      return menu;
    };
    // The pointer's places are fixed on the screen before the gesture
    // starts: the page moves under it.
    QWidget *top = widget->window();
    QPointer<QWindow> window = top->windowHandle();
    const auto place = [&](const QPoint &p) { return widget->mapTo(top, p); };
    *steps << [window, at = place(from)] { atWindow(window, QTest::MousePress, Qt::RightButton, at); };
    for (const QPoint &p : path)
      *steps << [window, at = place(p)] { atWindow(window, QTest::MouseMove, Qt::NoButton, at); };
    if (midway)
      *steps << midway;
    *steps << [window, at = place(last)] { atWindow(window, QTest::MouseRelease, Qt::RightButton, at); };
    for (int i = 0; i < waitForMenu; ++i)
      *steps << [] {};
    const QString wanted = entry;
    *steps << [out, noteMenu, wanted] {
      QMenu *menu = noteMenu();
      out->finished = true;
      if (!menu)
        return;
      for (QAction *a : menu->actions()) {
        if (!wanted.isEmpty() && a->text() == wanted && a->isEnabled()) {
          out->chosen = true;
          QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
          return;
        }
      }
      QTest::keyClick(menu, Qt::Key_Escape);
    };
    // Each step first schedules the next, so that a step that opens a
    // menu (and waits in its loop) does not hold the rest of the gesture.
    auto next = std::make_shared<std::function<void(int)>>();
    std::weak_ptr<std::function<void(int)>> weakNext = next;
    *next = [steps, noteMenu, weakNext](int i) {
      if (i >= steps->size())
        return;
      QTimer::singleShot(0, [weakNext, i] {
        if (auto n = weakNext.lock())
          (*n)(i + 1);
      });
      noteMenu();
      steps->at(i)();
    };
    (*next)(0);
    QElapsedTimer clock;
    clock.start();
    while (!out->finished && clock.elapsed() < 10000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Nothing may stay open behind the test.
    while (QWidget *popup = QApplication::activePopupWidget())
      popup->close();
    QCoreApplication::processEvents();
    return *out;
  }
};

// A right click on `w` at `at` and `entry` chosen from the menu it opens.
inline Outcome rightClick(QWidget *w, const QPoint &at, const QString &entry = QString()) {
  RightGesture g;
  g.widget = w;
  g.from = at;
  g.entry = entry;
  return g.run();
}

// A right-button pull on `w` from `from` to `to`, in small moves.
inline Outcome rightPull(QWidget *w, const QPoint &from, const QPoint &to, const QString &entry = QString()) {
  RightGesture g;
  g.widget = w;
  g.from = from;
  g.path = pathTo(from, to);
  g.entry = entry;
  return g.run();
}

} // namespace gesture
