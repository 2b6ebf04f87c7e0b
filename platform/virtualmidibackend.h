#pragma once
// In-process MIDI ports for tests: the program sees them as ordinary ports;
// the other end (the emulated keyboard, or a test) writes into the program's
// inputs and listens to its outputs.  Every delivery, in both directions,
// runs in order on one thread of the backend, so a peer answering a message
// from its listener is delivered after that message, as on a real cable.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/midibackend.h"

namespace kiv {
namespace platform {

class VirtualMidiBackend;

// Test hook: one delivery held in flight (see VirtualMidiPort::holdNextDelivery).
class VirtualMidiDeliveryHold {
public:
  // Waits until the delivery is held; false on time-out.
  bool waitHeld(int timeoutMs = 5000);
  bool isHeld() const;
  // Lets the delivery go on (or lets the next one pass unheld).
  void release();

private:
  friend class VirtualMidiPort;
  // Called on the delivery thread: marks the delivery held, waits for release().
  void hold();

  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_held = false;
  bool m_released = false;
};

// One virtual port, as the peer sees it.
class VirtualMidiPort : public std::enable_shared_from_this<VirtualMidiPort> {
public:
  using Listener = std::function<void(const QByteArray &)>;

  QString name() const { return m_name; }
  bool isInput() const { return m_input; }

  // Whether the keyboard search may try this port (default true).
  void setCandidate(bool candidate);
  bool isCandidate() const;
  // Fault: while set, opening the port fails.
  void setOpenFails(bool fails);
  bool isOpen() const;
  int openCount() const;

  // Input port: queues a message for the program.  It is delivered to every
  // opener of the port at delivery time; with no opener it is dropped.
  void inject(const QByteArray &message);
  // Output port: called on the delivery thread with each message the
  // program sent.  Replaces the previous listener; null removes it.
  void setListener(Listener listener);
  // Returns once no delivery through this port is running; at once when
  // called from within one (on the delivery thread).  What a listener or
  // opener reached before a change is no longer in use afterwards.
  void waitForDelivery();
  // Test hook: the next delivery through this port stops in flight, its
  // receivers already chosen and not yet called, until the hold is released
  // or someone waits for the port's deliveries to end (setListener(),
  // waitForDelivery(), an opener closing).  So "something goes while a
  // message is on its way" happens on every run, not by chance.
  std::shared_ptr<VirtualMidiDeliveryHold> holdNextDelivery();
  // Output port: every message the program sent, oldest first (at most the
  // last 10000).
  QList<QByteArray> sentMessages() const;
  void clearSentMessages();

private:
  friend class VirtualMidiBackend;
  friend class VirtualInPort;
  friend class VirtualOutPort;
  struct Core;
  struct Subscriber;

  VirtualMidiPort(std::shared_ptr<Core> core, const QString &name, bool input, bool candidate);
  bool attach(Subscriber *subscriber);
  void detach(Subscriber *subscriber);
  void deliverToProgram(const QByteArray &message);
  bool sendFromProgram(const QByteArray &message);
  // Runs `change` once no delivery runs, marking the port awaited meanwhile
  // (which lets a held delivery go on).
  void whenNoDelivery(const std::function<void()> &change);
  // On the delivery thread, with the receivers chosen: stops at an armed hold.
  void holdIfArmed();

  std::weak_ptr<Core> m_core;
  const QString m_name;
  const bool m_input;
  mutable std::mutex m_mutex;
  bool m_candidate;
  bool m_openFails = false;
  bool m_removed = false;
  int m_openCount = 0;
  QList<Subscriber *> m_subscribers;
  Listener m_listener;
  QList<QByteArray> m_sent;
  // Held while a delivery runs, so closing waits for one in progress.
  std::recursive_mutex m_deliverMutex;
  // The test hook: armed for the next delivery, or holding one.
  std::shared_ptr<VirtualMidiDeliveryHold> m_armedHold;
  std::shared_ptr<VirtualMidiDeliveryHold> m_activeHold;
  int m_awaiting = 0; // callers waiting for the deliveries to end
};

class VirtualMidiBackend : public MidiBackend {
public:
  VirtualMidiBackend();
  ~VirtualMidiBackend() override;

  // A port the program reads from; the peer writes with inject().
  std::shared_ptr<VirtualMidiPort> addInput(const QString &name, bool candidate = true);
  // A port the program writes to; the peer listens with setListener().
  std::shared_ptr<VirtualMidiPort> addOutput(const QString &name, bool candidate = true);
  // Unplugs a port: it leaves the lists, deliveries to it are dropped and
  // sends to it fail.
  void removePort(const std::shared_ptr<VirtualMidiPort> &port);
  std::shared_ptr<VirtualMidiPort> input(const QString &name) const;
  std::shared_ptr<VirtualMidiPort> output(const QString &name) const;

  // What the program did with the ports, one line each: "open in NAME",
  // "close in NAME", "open out NAME", "close out NAME", "open failed in NAME".
  QStringList eventLog() const;
  void clearEventLog();

  // Waits until every queued delivery has run; false on time-out.
  bool waitIdle(int timeoutMs = 5000);

  QVector<MidiPortInfo> inputPorts() override;
  QVector<MidiPortInfo> outputPorts() override;
  std::unique_ptr<MidiInPort> createInPort(const MidiPortInfo &info) override;
  std::unique_ptr<MidiOutPort> createOutPort(const MidiPortInfo &info) override;

private:
  std::shared_ptr<VirtualMidiPort::Core> m_core;
};

} // namespace platform
} // namespace kiv
