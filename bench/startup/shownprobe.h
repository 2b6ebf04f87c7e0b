#pragma once
// Shared by the two programs of the start-up benchmark: reports the moment
// a window is first painted on screen (CLOCK_MONOTONIC, nanoseconds, one
// line "shown <ns>" on standard output) and then closes it, so the program
// ends through its normal path.

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

inline long long monotonicNanoseconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

class ShownProbe : public QObject {
public:
  explicit ShownProbe(QWidget *window) : QObject(window), m_window(window) {
    window->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (!m_reported && watched == m_window && event->type() == QEvent::Paint && m_window->isVisible()) {
      m_reported = true;
      std::printf("shown %lld\n", monotonicNanoseconds());
      std::fflush(stdout);
      QTimer::singleShot(0, m_window, [w = m_window] { w->close(); });
    }
    return false;
  }

private:
  QWidget *m_window;
  bool m_reported = false;
};
