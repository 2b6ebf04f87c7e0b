#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <utility>

namespace vqtest {

// Keeps the messages a filter chooses while it is installed, for a test to
// take and check; the handler installed before it (the test harness's) still
// sees every message.
class MessageRecorder {
public:
  using Filter = std::function<bool(QtMsgType, const QString &)>;

  static void install(Filter filter) {
    state().filter = std::move(filter);
    state().previous = qInstallMessageHandler(&handle);
  }

  static void uninstall() {
    qInstallMessageHandler(state().previous);
    state().previous = nullptr;
  }

  // The messages kept since the last call.
  static QStringList take() {
    QMutexLocker lock(&state().mutex);
    return std::exchange(state().kept, QStringList());
  }

private:
  struct State {
    QtMessageHandler previous = nullptr;
    QMutex mutex;
    QStringList kept;
    Filter filter;
  };

  static State &state() {
    static State s;
    return s;
  }

  static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    State &s = state();
    if (s.filter && s.filter(type, text)) {
      QMutexLocker lock(&s.mutex);
      s.kept.append(text);
    }
    if (s.previous)
      s.previous(type, context, text);
  }
};

} // namespace vqtest
