/*
 * Lets one thread block until a command run by another has ended. The two sides meet only in
 * State, guarded by its mutex: the command's signals set the flags, and waitFinish polls them
 * until done is set or the start time-out passes. Watch first, then queue the command, then wait.
 */
#include "ted/comm/finishwaiter.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include "lb/source/comm/abstractcommand.h"
#include "lb/source/comm/commtiming.h"

namespace kiv {
namespace ted {
namespace comm {

struct FinishWaiter::State {
  mutable QMutex mutex;
  QVariant result;
  bool started = false;
  bool done = false;
  bool timedOut = false;

  // Sets started as well, so a result that arrives without a started() signal cannot be taken for
  // a command still waiting in the queue.
  void finish(const QVariant &value) {
    QMutexLocker lock(&mutex);
    result = value;
    started = true;
    done = true;
  }
};

FinishWaiter::FinishWaiter(QObject *parent)
    : QObject(parent), m_state(std::make_shared<State>()) {}

void FinishWaiter::watch(kiv::lorb::comm::AbstractCommand *command) {
  if (!command)
    return;
  // A plain pointer: the caller keeps the command alive until waitFinish returns, as
  // executeIprSync does with its CommandPtr.
  m_command = command;
  const std::shared_ptr<State> state = m_state;
  connect(command, &kiv::lorb::comm::AbstractCommand::started, command,
          [state](QVariant) {
            QMutexLocker lock(&state->mutex);
            state->started = true;
          },
          Qt::DirectConnection);
  connect(command, qOverload<QVariant>(&kiv::lorb::comm::AbstractCommand::finished), command,
          [state](QVariant value) { state->finish(value); }, Qt::DirectConnection);
}

void FinishWaiter::finishSlot(QVariant value) { m_state->finish(value); }

bool FinishWaiter::isDone() const {
  QMutexLocker lock(&m_state->mutex);
  return m_state->done;
}

bool FinishWaiter::timedOut() const {
  QMutexLocker lock(&m_state->mutex);
  return m_state->timedOut;
}

QVariant FinishWaiter::result() const {
  QMutexLocker lock(&m_state->mutex);
  return m_state->result;
}

bool FinishWaiter::waitFinish() {
  using kiv::lorb::comm::CommTiming::syncPollMs;
  using kiv::lorb::comm::CommTiming::syncStartTimeoutMs;
  QElapsedTimer timer;
  timer.start();
  for (;;) {
    {
      QMutexLocker lock(&m_state->mutex);
      if (m_state->done)
        return true;
      // Only a watched command reports its start; the time-out needs it.
      if (m_command && !m_state->started && timer.elapsed() > syncStartTimeoutMs()) {
        m_state->timedOut = true;
        // Leaving the block releases the mutex before cancel(); a finished() emitted from there
        // would lock it again, and QMutex is not recursive by default.
        break;
      }
    }
    QThread::msleep(unsigned(syncPollMs()));
  }
  // Queued, not started: it finishes at once when its turn comes.
  m_command->cancel();
  return false;
}

} // namespace comm
} // namespace ted
} // namespace kiv
