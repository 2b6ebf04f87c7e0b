#pragma once
// Gestures on a control as a display delivers them: the right button's
// press reaching the control through every event filter on its way (the
// page's scroll filter among them), the context menu event that press
// brings, an entry of the menu chosen by a left click, the release of the
// right button taken by the menu; and a fader's strip pressed, moved and
// let go with the left button.

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QtTest>

namespace formtest {

// A mouse event as the window system sends it to `w` (through the
// application, so that event filters see it).
inline void sendMouse(QWidget *w, QEvent::Type type, const QPoint &at, Qt::MouseButton button,
                      Qt::MouseButtons buttons) {
  QMouseEvent e(type, at, w->mapToGlobal(at), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// The right button pressed on `w` at `at`; `held` are the buttons already
// down.
inline void pressRight(QWidget *w, const QPoint &at, Qt::MouseButtons held = Qt::NoButton) {
  sendMouse(w, QEvent::MouseButtonPress, at, Qt::RightButton, held | Qt::RightButton);
}

// The context menu event the right button's press at `at` of `w` brings,
// and `entry` of the menu it opens chosen by a left click (an empty entry:
// the menu closed with Esc); the menu takes the release.  True when the
// entry was chosen (or the menu closed); otherwise `why` tells what the
// menu lacked.
inline bool chooseFromMenuOfPress(QWidget *w, const QPoint &at, const QString &entry, QString *why = nullptr) {
  bool chosen = false;
  QString seen = QStringLiteral("no menu opened");
  QTimer pick;
  pick.setSingleShot(true);
  QObject::connect(&pick, &QTimer::timeout, [&] {
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
      return;
    if (entry.isEmpty()) {
      QTest::keyClick(menu, Qt::Key_Escape);
      chosen = true;
      return;
    }
    QStringList texts;
    for (QAction *a : menu->actions()) {
      texts << a->text();
      if (a->text() == entry && a->isEnabled()) {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
        chosen = true;
        return;
      }
    }
    seen = QStringLiteral("the menu offers only: ") + texts.join(QLatin1String(", "));
    menu->close();
  });
  pick.start(0);
  QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, w->mapToGlobal(at), Qt::NoModifier);
  QApplication::sendEvent(w, &menuEvent);
  QCoreApplication::processEvents();
  if (!chosen && why)
    *why = seen;
  return chosen;
}

// The whole gesture: the right button pressed on `w` (with `held` already
// down), its menu opened and `entry` chosen.
inline bool chooseFromContextMenu(QWidget *w, const QPoint &at, const QString &entry, QString *why = nullptr,
                                  Qt::MouseButtons held = Qt::NoButton) {
  pressRight(w, at, held);
  return chooseFromMenuOfPress(w, at, entry, why);
}

// The rectangle of a slider's handle, as its style draws it.
inline QRect sliderHandleRect(QSlider *s) {
  QStyleOptionSlider opt;
  opt.initFrom(s);
  opt.orientation = s->orientation();
  opt.minimum = s->minimum();
  opt.maximum = s->maximum();
  opt.sliderPosition = s->sliderPosition();
  opt.sliderValue = s->value();
  opt.singleStep = s->singleStep();
  opt.pageStep = s->pageStep();
  opt.tickPosition = s->tickPosition();
  opt.tickInterval = s->tickInterval();
  // A vertical slider has its minimum at the bottom.
  opt.upsideDown = s->orientation() == Qt::Vertical ? !s->invertedAppearance() : s->invertedAppearance();
  opt.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
  return s->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, s);
}

// The strip of a fader pressed with the left button at `at` and moved by
// each of `moves` pixels in turn, the button held; returns where the
// pointer stands.
inline QPoint pressAndMove(QWidget *strip, QPoint at, const QList<int> &moves) {
  sendMouse(strip, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  for (int dx : moves) {
    at += QPoint(dx, 0);
    sendMouse(strip, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
  }
  return at;
}

inline void releaseLeft(QWidget *w, const QPoint &at) {
  sendMouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  QCoreApplication::processEvents();
}

} // namespace formtest
