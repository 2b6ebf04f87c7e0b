#pragma once
// The one worker thread that runs queued commands, one at a time.  Each pass
// takes the next command (or, when the queue is empty, waits until one is
// queued, at most an idle poll) and then posts the next pass to the
// thread's own event loop, so a stop request is seen between two commands.

#include <QMutex>
#include <QThread>

#include <atomic>

#include "lb/source/comm/commandqueue.h"

namespace kiv {
namespace lorb {
namespace comm {

class CommunicationThread : public QThread {
  Q_OBJECT
public:
  explicit CommunicationThread(QObject *parent = nullptr);
  ~CommunicationThread() override;

  CommandQueue &queue() { return m_queue; }
  const CommandQueue &queue() const { return m_queue; }

  // The command being executed, or null.
  CommandPtr currentCommand() const;
  // Asks the thread to leave its loop after the running command; does not
  // wait.  No further command is taken once it is called.
  void requestStop();
  bool isStopRequested() const { return m_stop.load(); }

signals:
  void proceed();

public slots:
  void executeCommand();

protected:
  void run() override;

private:
  CommandQueue m_queue;
  mutable QMutex m_currentMutex;
  CommandPtr m_current;
  std::atomic<bool> m_stop{false};
};

} // namespace comm
} // namespace lorb
} // namespace kiv
