#pragma once
// Gestures on a control: an entry of its menu chosen as a display brings
// it (a right click through the window, the entry clicked); and a fader's
// strip pressed, moved and let go with the left button.

#include <QApplication>
#include <QMouseEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QtTest>

#include "tests/support/windowgesture.h"

namespace formtest {

// A mouse event as the window system sends it to `w` (through the
// application, so that event filters see it).
inline void sendMouse(QWidget *w, QEvent::Type type, const QPoint &at, Qt::MouseButton button,
                      Qt::MouseButtons buttons) {
  QMouseEvent e(type, at, w->mapToGlobal(at), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// `entry` of the menu of `w` chosen as a display brings it: the right
// button pressed and let go at `at` through the window (the context menu
// event comes with the press, the menu opens), and the entry clicked (an
// empty entry: the menu closed with Esc).  Buttons already held down
// through the window stay down.  True when the entry was chosen (or the
// menu closed); otherwise `why` tells what the menu lacked.
inline bool chooseFromContextMenu(QWidget *w, const QPoint &at, const QString &entry, QString *why = nullptr) {
  if (!gesture::bringIntoView(w, at)) {
    if (why)
      *why = QStringLiteral("the control is out of view");
    return false;
  }
  const gesture::Outcome out = gesture::rightClick(w, at, entry);
  const bool done = entry.isEmpty() ? !out.menus.isEmpty() : out.chosen;
  if (!done && why)
    *why = out.seen();
  return done;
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
