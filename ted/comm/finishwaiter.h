#pragma once
// What a synchronous caller waits on.  watch() connects the command's
// started() and finished(QVariant) directly (they run on the communication
// thread) to a record shared with the connections, so a command that ends
// after the caller gave up writes into that record and into nothing that is
// gone.  waitFinish polls on the caller's thread without processing events.

#include <QObject>
#include <QVariant>

#include <memory>

namespace kiv {
namespace lorb {
namespace comm {
class AbstractCommand;
}
} // namespace lorb

namespace ted {
namespace comm {

class FinishWaiter : public QObject {
  Q_OBJECT
public:
  explicit FinishWaiter(QObject *parent = nullptr);

  // Follows a command; call it before the command is queued.
  void watch(kiv::lorb::comm::AbstractCommand *command);
  // Blocks until the watched command finished, polling every
  // CommTiming::syncPollMs().  A command still waiting to start after
  // CommTiming::syncStartTimeoutMs() sits behind one that does not end (a
  // load wait that was never cancelled): it is cancelled and the wait gives
  // up.  Once started, a command ends by its own time-outs.  True when the
  // command finished.
  bool waitFinish();
  bool isDone() const;
  // The wait gave up before the command started.
  bool timedOut() const;
  QVariant result() const;

public slots:
  // The command's result, for connections made by name.
  void finishSlot(QVariant value);

private:
  struct State;
  std::shared_ptr<State> m_state;
  kiv::lorb::comm::AbstractCommand *m_command = nullptr;
};

} // namespace comm
} // namespace ted
} // namespace kiv
