/*
 * Hands commands from the threads that queue them to the one that runs them, lowest priority
 * number first. takeNext() removes a command and marks its priority as in hand, and finishTaken()
 * clears that mark. An idle taker sleeps in waitForCommand() on a separate mutex and counter,
 * which enqueue() raises through wake() once the list has been changed.
 */
#include "lb/source/comm/commandqueue.h"

#include <QMutexLocker>

namespace kiv {
namespace lorb {
namespace comm {

bool CommandQueue::enqueue(CommandPtr command, int priority) {
  if (priority < 0 || priority >= PriorityCount || !command)
    return false;
  {
    QMutexLocker lock(&m_mutex);
    m_lists[priority].append(std::move(command));
  }
  // Must stay outside the lock above: waitForCommand() takes m_mutex while holding m_wakeMutex, so
  // the reverse order here could deadlock.
  wake();
  return true;
}

void CommandQueue::wake() {
  {
    std::lock_guard<std::mutex> lock(m_wakeMutex);
    ++m_wakeCount;
  }
  m_wakeUp.notify_all();
}

void CommandQueue::waitForCommand(int ms) {
  std::unique_lock<std::mutex> lock(m_wakeMutex);
  const quint64 seen = m_wakeCount;
  // A command queued before the count was read is seen here; one queued
  // after it raises the count.
  if (firstNonEmptyPriority() != -1)
    return;
  // Comparing the count ignores spurious wake-ups; a negative time becomes 0.
  m_wakeUp.wait_for(lock, std::chrono::milliseconds(qMax(0, ms)),
                    [&] { return m_wakeCount != seen; });
}

CommandPtr CommandQueue::takeNext() {
  QMutexLocker lock(&m_mutex);
  // Locks m_mutex a second time, which works only because it is recursive.
  const int p = firstNonEmptyPriority();
  m_takenPriority = p;
  if (p < 0)
    return CommandPtr();
  return m_lists[p].takeFirst();
}

void CommandQueue::finishTaken() {
  QMutexLocker lock(&m_mutex);
  m_takenPriority = -1;
}

int CommandQueue::countIncludingTaken(int priority) const {
  if (priority < 0 || priority >= PriorityCount)
    return 0;
  QMutexLocker lock(&m_mutex);
  // Two commands queued at priority 3 and a third of that priority in hand give 3.
  return m_lists[priority].size() + (m_takenPriority == priority ? 1 : 0);
}

int CommandQueue::firstNonEmptyPriority() const {
  QMutexLocker lock(&m_mutex);
  for (int p = 0; p < PriorityCount; ++p)
    if (!m_lists[p].isEmpty())
      return p;
  return -1;
}

void CommandQueue::clear(unsigned priority) {
  if (priority >= unsigned(PriorityCount))
    return;
  QList<CommandPtr> dropped;
  {
    QMutexLocker lock(&m_mutex);
    dropped.swap(m_lists[priority]);
  }
  // Commands held by nobody else are deleted here, outside the lock.
}

int CommandQueue::removeIf(unsigned priority,
                           const std::function<bool(const CommandPtr &)> &drop) {
  if (priority >= unsigned(PriorityCount) || !drop)
    return 0;
  QList<CommandPtr> dropped;
  {
    QMutexLocker lock(&m_mutex);
    QList<CommandPtr> &list = m_lists[priority];
    for (int i = 0; i < list.size();) {
      // takeAt() moves the next command to index i, so i advances only past a kept one.
      if (drop(list.at(i)))
        dropped.append(list.takeAt(i));
      else
        ++i;
    }
  }
  // As in clear(): the dropped commands go outside the lock.
  return dropped.size();
}

void CommandQueue::clearAll() {
  // Declared outside the locked block so that the commands are released after the mutex.
  QList<CommandPtr> dropped[PriorityCount];
  {
    QMutexLocker lock(&m_mutex);
    for (int p = 0; p < PriorityCount; ++p)
      dropped[p].swap(m_lists[p]);
  }
}

int CommandQueue::count(int priority) const {
  if (priority < 0 || priority >= PriorityCount)
    return 0;
  QMutexLocker lock(&m_mutex);
  return m_lists[priority].size();
}

int CommandQueue::totalCount() const {
  QMutexLocker lock(&m_mutex);
  int n = 0;
  for (const auto &list : m_lists)
    n += list.size();
  return n;
}

} // namespace comm
} // namespace lorb
} // namespace kiv
