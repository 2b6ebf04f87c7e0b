#include "lb/source/comm/communicationthread.h"

#include <QMutexLocker>

#include "lb/source/comm/commtiming.h"

namespace kiv {
namespace lorb {
namespace comm {

CommunicationThread::CommunicationThread(QObject *parent) : QThread(parent) {
  moveToThread(this);
  connect(this, &CommunicationThread::proceed, this, &CommunicationThread::executeCommand,
          Qt::QueuedConnection);
}

CommunicationThread::~CommunicationThread() {
  requestStop();
  wait();
  // The queue (and with it every command still queued) goes with the thread.
}

CommandPtr CommunicationThread::currentCommand() const {
  QMutexLocker lock(&m_currentMutex);
  return m_current;
}

void CommunicationThread::requestStop() {
  m_stop.store(true);
  m_queue.wake();
  quit();
}

void CommunicationThread::run() {
  if (m_stop.load())
    return;
  emit proceed();
  exec();
}

void CommunicationThread::executeCommand() {
  if (m_stop.load()) {
    quit();
    return;
  }
  if (m_queue.firstNonEmptyPriority() == -1) {
    // Idle: sleep until a command is queued (at most one idle poll, so the
    // event loop still runs between passes).
    m_queue.waitForCommand(CommTiming::idlePollMs());
  } else {
    CommandPtr command = m_queue.takeNext();
    if (command) {
      {
        QMutexLocker lock(&m_currentMutex);
        m_current = command;
      }
      // The queue counts the command as its own until it ends, so an "is a
      // heavy command waiting or running" question never falls between the
      // dequeue and the start; it lets go before the command's finished()
      // receivers run.
      connect(command.data(), &AbstractCommand::ended, this,
              [this] { m_queue.finishTaken(); }, Qt::DirectConnection);
      command->execute();
      {
        QMutexLocker lock(&m_currentMutex);
        m_current.reset();
      }
      m_queue.finishTaken();
      // Releasing the last reference deletes the command here.
      command.reset();
    }
  }
  if (m_stop.load()) {
    quit();
    return;
  }
  emit proceed();
}

} // namespace comm
} // namespace lorb
} // namespace kiv
