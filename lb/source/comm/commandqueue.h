#pragma once
// The five-level priority queue of the communication thread: one first-in
// first-out list per priority, 0 served first.  Every operation locks the
// queue's recursive mutex; no other lock is taken while it is held.

#include <QList>
#include <QRecursiveMutex>

#include <condition_variable>
#include <functional>
#include <mutex>

#include "lb/source/comm/abstractcommand.h"

namespace kiv {
namespace lorb {
namespace comm {

class CommandQueue {
public:
  static constexpr int PriorityCount = 5;

  CommandQueue() = default;
  CommandQueue(const CommandQueue &) = delete;
  CommandQueue &operator=(const CommandQueue &) = delete;

  // Appends the command to the list of its priority.  A priority outside
  // 0..4 is refused: nothing is queued and false is returned.
  bool enqueue(CommandPtr command, int priority);
  // Removes and returns the first command of the lowest-numbered non-empty
  // list; null when every list is empty.  The taken command's priority is
  // remembered as "in hand" until finishTaken(), in the same locked step as
  // the removal, so countIncludingTaken() never misses a command that is
  // between the queue and its start.
  CommandPtr takeNext();
  // The command last taken has ended (or was never started).
  void finishTaken();
  // Lowest priority whose list is not empty, or -1.
  int firstNonEmptyPriority() const;
  // Drops every command of one list; a priority outside 0..4 does nothing.
  void clear(unsigned priority);
  // Drops the commands of one list for which `drop` answers true, keeping
  // the order of the others; returns how many were dropped.  `drop` runs
  // under the queue's mutex and must not touch the queue.
  int removeIf(unsigned priority, const std::function<bool(const CommandPtr &)> &drop);
  // Drops every queued command.  The running command is not in the queue
  // and is not affected.
  void clearAll();
  // Number of commands queued at one priority (0 outside 0..4), or in all.
  int count(int priority) const;
  int totalCount() const;
  // count(priority), plus one while the command taken last is of that
  // priority and has not been finished.
  int countIncludingTaken(int priority) const;

  // Blocks the calling thread until a command is queued, wake() is called
  // or `ms` milliseconds have passed; returns at once when the queue holds
  // a command.  The communication thread idles here, so a new command
  // starts at once instead of after the rest of an idle sleep.
  void waitForCommand(int ms);
  // Ends a waitForCommand at once (a stop request).
  void wake();

private:
  QList<CommandPtr> m_lists[PriorityCount];
  mutable QRecursiveMutex m_mutex;
  // Priority of the command taken and not yet finished, or -1.
  int m_takenPriority = -1;
  // The wake-up of an idle waiter; taken after m_mutex is released, never
  // while it is held.
  std::mutex m_wakeMutex;
  std::condition_variable m_wakeUp;
  quint64 m_wakeCount = 0;
};

} // namespace comm
} // namespace lorb
} // namespace kiv
