#pragma once
// Base of the keyboard communicator: owns the MIDI device handler and the
// communication thread, searches for the keyboard once at construction and
// wires commands into the cancel relay.

#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWeakPointer>

#include <atomic>
#include <functional>

#include "lb/source/comm/abstractcommand.h"
#include "lb/source/comm/commandqueue.h"

namespace kiv {
namespace lorb {
namespace midi {
class DeviceHandler;
}
namespace comm {

class CommunicationThread;

class BaseKeyboardCommunicator : public QObject {
  Q_OBJECT
public:
  // Called with the new device handler before the search at construction
  // (tests shorten the search window there).  The MIDI backend itself is
  // the process-wide one of the platform layer.  Set it before the first
  // communicator is created; an empty function removes it.
  using DeviceHandlerSetup = std::function<void(midi::DeviceHandler *)>;
  static void setDeviceHandlerSetup(DeviceHandlerSetup setup);

  explicit BaseKeyboardCommunicator(QObject *parent = nullptr);
  ~BaseKeyboardCommunicator() override;

  midi::DeviceHandler *deviceHandler() const { return m_deviceHandler; }
  CommunicationThread *communicationThread() const { return m_thread; }
  CommandQueue &queue();
  bool isConnected() const { return m_connected; }

  // Closes both MIDI devices; queued commands stay queued.
  void disconnectDevice();
  // Drops the queued keyboard work (dropQueuedKeyboardWork), searches every
  // output/input pair for the keyboard and opens the first pair that
  // answers.  Blocks for the search.
  bool reconnect();
  // Drops the queued keyboard work, then opens the devices with these names.
  bool reconnectByNames(const QString &inName, const QString &outName);
  // Wires the command into the cancel relay: when any wired command fails
  // or is canceled, every wired command is canceled.  The relay holds each
  // command it cancels while its cancel() runs, so a command dropped from
  // the queue meanwhile (a clear at a page change) goes only afterwards.
  // When the failing command could not reach the keyboard, the others are
  // canceled for the lost connection (AbstractCommand::cancelForLostConnection).
  void connectCancel(const CommandPtr &command);
  // The same for a command not yet held by a shared pointer: it joins the
  // relay when it is queued through enqueue().
  void connectCancel(AbstractCommand *command);

  // Queues a command; false (nothing queued) for a priority outside 0..4.
  // A named transfer (AbstractCommand::transferName) that ends because the
  // keyboard could not be reached is told to the message service, which
  // names it in its "Communication Error" box; so is one that a
  // reconnection drops from the queue.
  // A command of the heavy priority counts as a long transfer until it is
  // gone (run, failed, canceled or dropped from the queue).  While a
  // UserActionScope lives on the calling thread the command is marked as
  // part of a user action; so is every long transfer.
  bool enqueue(const CommandPtr &command, int priority);

  // While one lives, every command the creating thread queues through
  // enqueue() belongs to a user action (AbstractCommand::isUserAction): a
  // page change leaves it queued in its order.  Scopes nest.
  class UserActionScope {
  public:
    UserActionScope();
    ~UserActionScope();
    UserActionScope(const UserActionScope &) = delete;
    UserActionScope &operator=(const UserActionScope &) = delete;
    // Whether a scope lives on the calling thread.
    static bool active();
  };

  // Priority of long transfers (bulk sends and receives, file copies,
  // phrase conversions, card audio).
  static constexpr int HeavyCommandPriority = 4;
  // Long transfers queued or running.
  int heavyCommandCount() const { return m_heavyCommands.load(); }

signals:
  void newHeavyCommandRegistered();
  // The last long transfer is gone.  Emitted on the thread that let the
  // command go; what a long transfer locked can be released on it even
  // when no progress panel showed for the command.
  void heavyCommandsEnded();
  void cancelRequestedFromCommand();

protected:
  // Stops the thread and waits for it, then closes the devices.  Derived
  // classes call it first in their destructors, after ending whatever could
  // keep a command from finishing.
  void shutdown();
  // Cancels every held command that still exists.  Each is taken as a
  // strong reference first: the communication thread, which deletes a
  // command once it has run, cannot delete it while its cancel() runs, and
  // a command already being deleted is left alone.
  // With `lostTransfers` each is canceled for the lost connection, and the
  // names of the transfers this stops are added to it.
  static void cancelHeld(const QList<QWeakPointer<AbstractCommand>> &held,
                         QStringList *lostTransfers = nullptr);

private:
  // Cancels every wired command that still exists (on the failing
  // command's thread).
  void relayCancel(AbstractCommand *failing);
  // Relays the command's cancel request; the command is the failing one.
  void wireIntoRelay(AbstractCommand *command);
  // What a new connection drops from the queue: every queued command but
  // the long transfers that need no keyboard, which keep their places.
  // The running command is not in the queue and is not affected.  The
  // named transfers dropped are told, except those the user had canceled.
  void dropQueuedKeyboardWork();

  midi::DeviceHandler *m_deviceHandler = nullptr;
  QMutex m_relayMutex;
  QList<QWeakPointer<AbstractCommand>> m_relayed;
  QList<QPointer<AbstractCommand>> m_relayPending; // wired, not yet queued
  CommunicationThread *m_thread = nullptr;
  bool m_connected = false;
  std::atomic<int> m_heavyCommands{0};
  std::atomic<bool> m_shuttingDown{false};
};

} // namespace comm
} // namespace lorb
} // namespace kiv
