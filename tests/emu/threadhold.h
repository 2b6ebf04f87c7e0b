#pragma once
// Holds a communicator's communication thread with one running command until
// the test releases it, so "while the line is busy" or "while a command is
// still queued" never depends on how fast the machine is.

#include "lb/source/comm/abstractcommand.h"
#include "lb/source/comm/basekeyboardcommunicator.h"
#include "lb/source/comm/commandqueue.h"

#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>

namespace kiv {
namespace emu {

class ThreadHold {
public:
  // Priority 0 runs before anything queued.  A hold at a later priority
  // goes straight into the queue (so it counts as no long transfer) and,
  // released at once, ends after everything queued before it.
  explicit ThreadHold(lorb::comm::BaseKeyboardCommunicator &communicator, int priority = 0)
      : m_state(std::make_shared<State>()) {
    lorb::comm::CommandPtr command(new HoldCommand(m_state));
    if (priority == 0)
      communicator.enqueue(command, 0);
    else
      communicator.queue().enqueue(command, priority);
  }
  ~ThreadHold() { release(); }
  ThreadHold(const ThreadHold &) = delete;
  ThreadHold &operator=(const ThreadHold &) = delete;

  void release() { m_state->open.store(true); }
  // The thread runs the hold and has not been let go.
  bool holding() const { return m_state->started.load() && !m_state->open.load(); }
  // Waits until the thread runs the hold; false after `ms`.
  bool waitHolding(int ms = 20000) const {
    return QTest::qWaitFor([this] { return holding(); }, ms);
  }
  // True once the held command has run to its end and is gone.
  bool ended() const { return m_state->gone.load(); }

private:
  struct State {
    std::atomic<bool> open{false};
    std::atomic<bool> started{false};
    std::atomic<bool> gone{false};
  };

  class HoldCommand : public lorb::comm::AbstractCommand {
  public:
    explicit HoldCommand(std::shared_ptr<State> state)
        : lorb::comm::AbstractCommand(nullptr), m_state(std::move(state)) {}
    ~HoldCommand() override { m_state->gone.store(true); }
    QVariant result() override { return QVariant(); }

  protected:
    void step() override {
      m_state->started.store(true);
      if (m_state->open.load())
        finish();
      else
        QThread::msleep(1);
    }
    bool clearQueueBeforeStart() const override { return false; }

  private:
    std::shared_ptr<State> m_state;
  };

  std::shared_ptr<State> m_state;
};

} // namespace emu
} // namespace kiv
