/*
 * Simulates MIDI ports inside the process. inject() and sendFromProgram() queue tasks on the
 * shared Core, whose single thread runs them in order and calls the openers' callbacks or the
 * peer's listener. A port has two locks: m_mutex guards its fields for short moments, while
 * m_deliverMutex is held for a whole delivery so that closing and listener changes can wait for
 * it. Where both are needed, m_deliverMutex is taken first. Ports refer to Core weakly, so they
 * may outlive the backend; opening and sending then fail.
 */
#include "platform/virtualmidibackend.h"

#include <algorithm>
#include <chrono>

namespace kiv {
namespace platform {

namespace {
constexpr int SentHistoryLimit = 10000;
}

// The shared state: the port lists, the event log and the delivery thread.
struct VirtualMidiPort::Core {
  // Guards the queue, both flags, the port lists and the log; wake and idle are waited on with it.
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable idle;
  std::deque<std::function<void()>> tasks;
  bool stopping = false;
  // True while a task runs outside the lock. The queue may already be empty then, so waitIdle()
  // has to test both.
  bool busy = false;
  QList<std::shared_ptr<VirtualMidiPort>> inputs;
  QList<std::shared_ptr<VirtualMidiPort>> outputs;
  QStringList log;
  std::thread thread;

  void start() {
    thread = std::thread([this] { run(); });
  }

  void stop() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      // Set under the lock, so the thread cannot miss it between testing its condition and going
      // to sleep. The join then waits for the running task, so stop() must be called from another
      // thread.
      stopping = true;
    }
    wake.notify_all();
    if (thread.joinable())
      thread.join();
  }

  void post(std::function<void()> task) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      // The loop takes no more tasks once stopping is set, so a late one is dropped here.
      if (stopping)
        return;
      tasks.push_back(std::move(task));
    }
    wake.notify_all();
  }

  void addLog(const QString &line) {
    std::lock_guard<std::mutex> lock(mutex);
    log << line;
  }

  void run() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return stopping || !tasks.empty(); });
      // Tested before the queue is read: tasks still waiting at shutdown are discarded, not run.
      if (stopping)
        break;
      auto task = std::move(tasks.front());
      tasks.pop_front();
      busy = true;
      // The task runs unlocked because it may call back into this object, for example when a
      // listener answers with inject() or a callback closes its port and logs that.
      lock.unlock();
      task();
      lock.lock();
      busy = false;
      if (tasks.empty())
        idle.notify_all();
    }
    busy = false;
    // Leaves the queue empty and busy false, so a waitIdle() in progress ends with success.
    tasks.clear();
    idle.notify_all();
  }
};

// One opener of an input port.
struct VirtualMidiPort::Subscriber {
  MidiInPort::Callback callback;
};

VirtualMidiPort::VirtualMidiPort(std::shared_ptr<Core> core, const QString &name, bool input,
                                 bool candidate)
    : m_core(core), m_name(name), m_input(input), m_candidate(candidate) {}

void VirtualMidiPort::setCandidate(bool candidate) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_candidate = candidate;
}

bool VirtualMidiPort::isCandidate() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_candidate;
}

void VirtualMidiPort::setOpenFails(bool fails) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_openFails = fails;
}

bool VirtualMidiPort::isOpen() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return !m_subscribers.isEmpty();
}

int VirtualMidiPort::openCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_openCount;
}

void VirtualMidiPort::inject(const QByteArray &message) {
  auto core = m_core.lock();
  if (!core || !m_input)
    return;
  // A weak reference, so a queued message does not keep its port alive; if the port is gone when
  // its turn comes, the message is dropped.
  std::weak_ptr<VirtualMidiPort> self = shared_from_this();
  core->post([self, message] {
    if (auto port = self.lock())
      port->deliverToProgram(message);
  });
}

void VirtualMidiPort::setListener(Listener listener) {
  // The swap happens between deliveries, so the old listener is no longer running when this
  // returns, unless it made the call itself.
  whenNoDelivery([&] {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_listener = std::move(listener);
  });
}

void VirtualMidiPort::waitForDelivery() {
  whenNoDelivery([] {});
}

void VirtualMidiPort::whenNoDelivery(const std::function<void()> &change) {
  std::shared_ptr<VirtualMidiDeliveryHold> held;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Counting the waiter and reading the active hold under one lock closes a gap: holdIfArmed()
    // either sees the waiter, or has already stored the hold that is released below.
    ++m_awaiting;
    held = m_activeHold;
  }
  // Must come before m_deliverMutex is locked: the held delivery owns that mutex and would never
  // give it up.
  if (held)
    held->release();
  {
    // Recursive, so a callback or listener on the delivery thread gets through at once instead of
    // waiting for itself.
    std::lock_guard<std::recursive_mutex> deliver(m_deliverMutex);
    change();
  }
  std::lock_guard<std::mutex> lock(m_mutex);
  --m_awaiting;
}

std::shared_ptr<VirtualMidiDeliveryHold> VirtualMidiPort::holdNextDelivery() {
  auto hold = std::make_shared<VirtualMidiDeliveryHold>();
  std::lock_guard<std::mutex> lock(m_mutex);
  m_armedHold = hold;
  return hold;
}

void VirtualMidiPort::holdIfArmed() {
  std::shared_ptr<VirtualMidiDeliveryHold> hold;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_armedHold)
      return;
    // The move disarms the port, so only one delivery is caught. Storing it as active lets
    // whenNoDelivery() find and release it.
    hold = std::move(m_armedHold);
    m_activeHold = hold;
    // Someone already waits for this delivery: holding it would only stall them.
    if (m_awaiting > 0)
      hold->release();
  }
  // Called without m_mutex, so other threads can still use the port meanwhile. Returns at once if
  // release() came first.
  hold->hold();
  std::lock_guard<std::mutex> lock(m_mutex);
  m_activeHold.reset();
}

bool VirtualMidiDeliveryHold::waitHeld(int timeoutMs) {
  std::unique_lock<std::mutex> lock(m_mutex);
  // m_held is never reset, so this also succeeds after the hold has been released.
  return m_wake.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_held; });
}

bool VirtualMidiDeliveryHold::isHeld() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_held && !m_released;
}

void VirtualMidiDeliveryHold::release() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_released = true;
  }
  m_wake.notify_all();
}

void VirtualMidiDeliveryHold::hold() {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_held = true;
  // One condition variable serves both sides: waitHeld() wakes here, and hold() itself wakes on
  // release().
  m_wake.notify_all();
  m_wake.wait(lock, [this] { return m_released; });
}

QList<QByteArray> VirtualMidiPort::sentMessages() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_sent;
}

void VirtualMidiPort::clearSentMessages() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_sent.clear();
}

bool VirtualMidiPort::attach(Subscriber *subscriber) {
  auto core = m_core.lock();
  // Starts with a space: "open" + " in Keys" is logged as "open in Keys".
  const QString what = QStringLiteral(" %1 %2").arg(m_input ? "in" : "out", m_name);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!core || m_openFails || m_removed) {
      // Takes the Core mutex while m_mutex is held. The reverse order must not occur elsewhere, or
      // two threads could deadlock.
      if (core)
        core->addLog(QStringLiteral("open failed") + what);
      return false;
    }
    // Counts successful openings and does not go down on detach().
    ++m_openCount;
    // Only a pointer is kept; the subscriber lives in the opener, which must detach before it is
    // destroyed.
    m_subscribers << subscriber;
  }
  core->addLog(QStringLiteral("open") + what);
  return true;
}

void VirtualMidiPort::detach(Subscriber *subscriber) {
  bool was = false;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Removed before waiting: a delivery that has not reached this subscriber will skip it, and
    // the wait covers a callback already running. After that the subscriber may be destroyed.
    was = m_subscribers.removeAll(subscriber) > 0;
  }
  // Wait for a delivery in progress (recursive: a delivery may close).
  waitForDelivery();
  if (was)
    if (auto core = m_core.lock())
      core->addLog(QStringLiteral("close %1 %2").arg(m_input ? "in" : "out", m_name));
}

void VirtualMidiPort::deliverToProgram(const QByteArray &message) {
  std::lock_guard<std::recursive_mutex> deliver(m_deliverMutex);
  QList<Subscriber *> targets;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_removed)
      return;
    // Copied because callbacks may open or close the port during the loop.
    targets = m_subscribers;
  }
  holdIfArmed();
  for (Subscriber *s : targets) {
    MidiInPort::Callback callback;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      // The opener may have closed since the copy, so the pointer is looked up before it is
      // dereferenced. If the callback of A closes B, B does not get this message.
      if (!m_subscribers.contains(s))
        continue;
      // A copy, so a callback that closes or reopens its own port does not replace the function it
      // is running in.
      callback = s->callback;
    }
    if (callback)
      callback(message);
  }
}

bool VirtualMidiPort::sendFromProgram(const QByteArray &message) {
  auto core = m_core.lock();
  if (!core)
    return false;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_removed)
      return false;
    // Recorded when sent, not when delivered, so the history can be ahead of the listener.
    m_sent << message;
    if (m_sent.size() > SentHistoryLimit)
      m_sent.removeFirst();
  }
  std::weak_ptr<VirtualMidiPort> self = shared_from_this();
  core->post([self, message] {
    auto port = self.lock();
    if (!port)
      return;
    std::lock_guard<std::recursive_mutex> deliver(port->m_deliverMutex);
    Listener listener;
    {
      std::lock_guard<std::mutex> lock(port->m_mutex);
      if (port->m_removed)
        return;
      // Read at delivery time: a listener set after the send but before this point still gets the
      // message.
      listener = port->m_listener;
    }
    port->holdIfArmed();
    if (listener)
      listener(message);
  });
  // Says that the message was handed over, not that a listener has received it.
  return true;
}

// The program's side of an input port.
class VirtualInPort : public MidiInPort {
public:
  explicit VirtualInPort(std::shared_ptr<VirtualMidiPort> port) : m_port(std::move(port)) {}
  ~VirtualInPort() override { close(); }

  bool open(Callback callback) override {
    close();
    // Null when createInPort() found no port of that name.
    if (!m_port)
      return false;
    // Set before attaching, since the delivery thread may read it as soon as the subscriber is
    // listed.
    m_subscriber.callback = std::move(callback);
    m_open = m_port->attach(&m_subscriber);
    return m_open;
  }
  void close() override {
    if (!m_open)
      return;
    m_open = false;
    m_port->detach(&m_subscriber);
  }
  bool isOpen() const override { return m_open; }

private:
  std::shared_ptr<VirtualMidiPort> m_port;
  VirtualMidiPort::Subscriber m_subscriber;
  bool m_open = false;
};

// The program's side of an output port.
class VirtualOutPort : public MidiOutPort {
public:
  explicit VirtualOutPort(std::shared_ptr<VirtualMidiPort> port) : m_port(std::move(port)) {}
  ~VirtualOutPort() override { close(); }

  bool open() override {
    close();
    if (!m_port)
      return false;
    m_open = m_port->attach(&m_subscriber);
    return m_open;
  }
  void close() override {
    if (!m_open)
      return;
    m_open = false;
    m_port->detach(&m_subscriber);
  }
  bool isOpen() const override { return m_open; }
  bool send(const QByteArray &message) override {
    return m_open && m_port->sendFromProgram(message);
  }

private:
  std::shared_ptr<VirtualMidiPort> m_port;
  VirtualMidiPort::Subscriber m_subscriber; // marks the port open
  bool m_open = false;
};

VirtualMidiBackend::VirtualMidiBackend() : m_core(std::make_shared<VirtualMidiPort::Core>()) {
  m_core->start();
}

VirtualMidiBackend::~VirtualMidiBackend() {
  m_core->stop();
}

std::shared_ptr<VirtualMidiPort> VirtualMidiBackend::addInput(const QString &name, bool candidate) {
  // Uses new because the constructor is private and std::make_shared could not reach it.
  std::shared_ptr<VirtualMidiPort> port(new VirtualMidiPort(m_core, name, true, candidate));
  std::lock_guard<std::mutex> lock(m_core->mutex);
  m_core->inputs << port;
  return port;
}

std::shared_ptr<VirtualMidiPort> VirtualMidiBackend::addOutput(const QString &name, bool candidate) {
  std::shared_ptr<VirtualMidiPort> port(new VirtualMidiPort(m_core, name, false, candidate));
  std::lock_guard<std::mutex> lock(m_core->mutex);
  m_core->outputs << port;
  return port;
}

void VirtualMidiBackend::removePort(const std::shared_ptr<VirtualMidiPort> &port) {
  if (!port)
    return;
  {
    std::lock_guard<std::mutex> lock(m_core->mutex);
    m_core->inputs.removeAll(port);
    m_core->outputs.removeAll(port);
  }
  std::lock_guard<std::mutex> lock(port->m_mutex);
  // Set after the Core lock is released, which keeps the lock order of attach(). Openers stay
  // attached, but messages still queued for the port are dropped when their turn comes.
  port->m_removed = true;
}

std::shared_ptr<VirtualMidiPort> VirtualMidiBackend::input(const QString &name) const {
  std::lock_guard<std::mutex> lock(m_core->mutex);
  // With duplicate names, the port added first is found.
  for (const auto &p : m_core->inputs)
    if (p->name() == name)
      return p;
  return nullptr;
}

std::shared_ptr<VirtualMidiPort> VirtualMidiBackend::output(const QString &name) const {
  std::lock_guard<std::mutex> lock(m_core->mutex);
  for (const auto &p : m_core->outputs)
    if (p->name() == name)
      return p;
  return nullptr;
}

QStringList VirtualMidiBackend::eventLog() const {
  std::lock_guard<std::mutex> lock(m_core->mutex);
  return m_core->log;
}

void VirtualMidiBackend::clearEventLog() {
  std::lock_guard<std::mutex> lock(m_core->mutex);
  m_core->log.clear();
}

bool VirtualMidiBackend::waitIdle(int timeoutMs) {
  std::unique_lock<std::mutex> lock(m_core->mutex);
  // Called from a callback or listener this can only time out, as busy stays true until that task
  // returns.
  return m_core->idle.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] {
    return m_core->tasks.empty() && !m_core->busy;
  });
}

namespace {
QVector<MidiPortInfo> describe(const QList<std::shared_ptr<VirtualMidiPort>> &ports) {
  QVector<MidiPortInfo> infos;
  for (int i = 0; i < ports.size(); ++i) {
    MidiPortInfo info;
    info.systemName = ports.at(i)->name();
    info.name = stableMidiPortName(info.systemName);
    // The position in this snapshot: when the first of three ports is removed, the others move
    // from 1 and 2 to 0 and 1.
    info.index = i;
    info.candidate = ports.at(i)->isCandidate();
    infos << info;
  }
  return infos;
}
} // namespace

QVector<MidiPortInfo> VirtualMidiBackend::inputPorts() {
  QList<std::shared_ptr<VirtualMidiPort>> ports;
  {
    std::lock_guard<std::mutex> lock(m_core->mutex);
    // Copied so that describe() can lock each port through isCandidate() without holding the Core
    // mutex.
    ports = m_core->inputs;
  }
  return describe(ports);
}

QVector<MidiPortInfo> VirtualMidiBackend::outputPorts() {
  QList<std::shared_ptr<VirtualMidiPort>> ports;
  {
    std::lock_guard<std::mutex> lock(m_core->mutex);
    ports = m_core->outputs;
  }
  return describe(ports);
}

std::unique_ptr<MidiInPort> VirtualMidiBackend::createInPort(const MidiPortInfo &info) {
  // Looked up by name and not by index, so an info taken before another port was removed still
  // finds its port.
  return std::make_unique<VirtualInPort>(input(info.systemName));
}

std::unique_ptr<MidiOutPort> VirtualMidiBackend::createOutPort(const MidiPortInfo &info) {
  return std::make_unique<VirtualOutPort>(output(info.systemName));
}

} // namespace platform
} // namespace kiv
