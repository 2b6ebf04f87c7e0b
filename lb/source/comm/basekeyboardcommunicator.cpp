#include "lb/source/comm/basekeyboardcommunicator.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include <QMutex>
#include <QMutexLocker>

#include "lb/source/comm/communicationthread.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/midi/devicehandler.h"

namespace kiv {
namespace lorb {
namespace comm {

namespace {
QMutex &setupMutex() {
  static QMutex m;
  return m;
}
BaseKeyboardCommunicator::DeviceHandlerSetup &setupHook() {
  static BaseKeyboardCommunicator::DeviceHandlerSetup hook;
  return hook;
}
// Open user-action scopes of this thread.
thread_local int t_userActionScopes = 0;
} // namespace

BaseKeyboardCommunicator::UserActionScope::UserActionScope() { ++t_userActionScopes; }

BaseKeyboardCommunicator::UserActionScope::~UserActionScope() { --t_userActionScopes; }

bool BaseKeyboardCommunicator::UserActionScope::active() { return t_userActionScopes > 0; }

void BaseKeyboardCommunicator::setDeviceHandlerSetup(DeviceHandlerSetup setup) {
  QMutexLocker lock(&setupMutex());
  setupHook() = std::move(setup);
}

BaseKeyboardCommunicator::BaseKeyboardCommunicator(QObject *parent) : QObject(parent) {
  m_deviceHandler = new midi::DeviceHandler(nullptr);
  DeviceHandlerSetup setup;
  {
    QMutexLocker lock(&setupMutex());
    setup = setupHook();
  }
  if (setup)
    setup(m_deviceHandler);
  m_connected = m_deviceHandler->searchAndOpen();
  m_thread = new CommunicationThread(nullptr);
  m_thread->start(QThread::InheritPriority);
}

BaseKeyboardCommunicator::~BaseKeyboardCommunicator() { shutdown(); }

void BaseKeyboardCommunicator::shutdown() {
  m_shuttingDown.store(true);
  if (m_thread) {
    m_thread->requestStop();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
  }
  if (m_deviceHandler) {
    m_deviceHandler->close();
    delete m_deviceHandler;
    m_deviceHandler = nullptr;
  }
}

CommandQueue &BaseKeyboardCommunicator::queue() { return m_thread->queue(); }

void BaseKeyboardCommunicator::disconnectDevice() {
  m_deviceHandler->close();
  m_connected = false;
}

void BaseKeyboardCommunicator::dropQueuedKeyboardWork() {
  // Commands queued for the keyboard of the old connection go: the pair
  // about to be opened may be another keyboard, and what they were to read
  // or write belongs to the old one.  A long transfer that needs no keyboard
  // (a phrase conversion, a file copy, a card copy, an export) is the user's
  // own work on the computer and waits for its turn as before: it runs
  // after the connection check, in its order.
  // A transfer of the user's data dropped so never happens: it is named to
  // the user, as one that failed against a gone keyboard is.
  QStringList lost;
  for (unsigned p = 0; p < unsigned(CommandQueue::PriorityCount); ++p)
    queue().removeIf(p, [p, &lost](const CommandPtr &command) {
      const bool drop =
          p != unsigned(HeavyCommandPriority) || command->deviceHandler() != nullptr;
      if (drop && !command->isCanceledOnPurpose()) {
        const QString name = command->takeLostTransferName();
        if (!name.isEmpty())
          lost << name;
      }
      return drop;
    });
  if (!lost.isEmpty())
    gui::MessageDialog::tellLostTransfers(lost);
}

bool BaseKeyboardCommunicator::reconnect() {
  dropQueuedKeyboardWork();
  m_connected = m_deviceHandler->searchAndOpen();
  return m_connected;
}

bool BaseKeyboardCommunicator::reconnectByNames(const QString &inName, const QString &outName) {
  dropQueuedKeyboardWork();
  m_connected = m_deviceHandler->openByNames(inName, outName);
  return m_connected;
}

void BaseKeyboardCommunicator::connectCancel(const CommandPtr &command) {
  if (!command)
    return;
  {
    QMutexLocker lock(&m_relayMutex);
    m_relayed.erase(std::remove_if(m_relayed.begin(), m_relayed.end(),
                                   [](const QWeakPointer<AbstractCommand> &w) { return w.isNull(); }),
                    m_relayed.end());
    m_relayed.append(command.toWeakRef());
  }
  wireIntoRelay(command.data());
}

void BaseKeyboardCommunicator::wireIntoRelay(AbstractCommand *command) {
  // The command emits while it finishes, so it is there for the relay.
  connect(
      command, &AbstractCommand::cancelRequested, this,
      [this, command] { relayCancel(command); }, Qt::DirectConnection);
}

void BaseKeyboardCommunicator::connectCancel(AbstractCommand *command) {
  if (!command)
    return;
  {
    QMutexLocker lock(&m_relayMutex);
    m_relayPending.append(QPointer<AbstractCommand>(command));
  }
  wireIntoRelay(command);
}

void BaseKeyboardCommunicator::relayCancel(AbstractCommand *failing) {
  // Read before the relay reaches the failing command itself.
  const bool lostConnection =
      failing && AbstractCommand::isConnectionFailure(failing->errorCode());
  emit cancelRequestedFromCommand();
  QList<QWeakPointer<AbstractCommand>> relayed;
  {
    QMutexLocker lock(&m_relayMutex);
    relayed = m_relayed;
  }
  if (!lostConnection) {
    cancelHeld(relayed);
    return;
  }
  // The failing transfer and those it stops are noted at once, in the
  // failing command's finish, before its result goes out: the box its
  // receiver asks for names them all.
  QStringList lost;
  const QString failingName = failing->takeLostTransferName();
  if (!failingName.isEmpty())
    lost << failingName;
  cancelHeld(relayed, &lost);
  gui::MessageDialog::noteLostTransfers(lost);
}

void BaseKeyboardCommunicator::cancelHeld(const QList<QWeakPointer<AbstractCommand>> &held,
                                          QStringList *lostTransfers) {
  // Strong references: no command can be deleted while its cancel() runs,
  // whichever thread drops it from the queue meanwhile.  The last reference
  // may go at the end of this function, after every cancel() has returned.
  QList<CommandPtr> targets;
  for (const QWeakPointer<AbstractCommand> &weak : held)
    if (CommandPtr command = weak.toStrongRef())
      targets.append(command);
  for (const CommandPtr &command : qAsConst(targets)) {
    if (!lostTransfers) {
      command->cancel();
      continue;
    }
    // One that has run (the failing one among them) or that the user
    // canceled before is not stopped by the connection.
    const bool stopped = !command->isFinished() && !command->isCanceledOnPurpose();
    command->cancelForLostConnection();
    if (!stopped)
      continue;
    const QString name = command->takeLostTransferName();
    if (!name.isEmpty())
      *lostTransfers << name;
  }
}

bool BaseKeyboardCommunicator::enqueue(const CommandPtr &command, int priority) {
  // A long transfer is always one the user started (a drop, a send or
  // receive button) and is told of on the progress panel or by its file:
  // a page change leaves it queued, as it leaves a user action.
  if (command && (UserActionScope::active() || priority == HeavyCommandPriority))
    command->setUserAction(true);
  if (command && !command->transferName().isEmpty()) {
    // Noted as it ends (unless the relay noted it as it stopped it), before
    // its result goes out, so the box its receiver asks for with the
    // failure names it.  The box is asked for here only after the
    // receivers have had the result (this connection comes after theirs),
    // for a transfer none of them tells, such as one the relay stopped; a
    // box shown meanwhile took the names.  The command may be gone by the
    // time its result is delivered here.
    auto lost = std::make_shared<std::atomic<bool>>(false);
    connect(
        command.data(), &AbstractCommand::ended, this,
        [raw = command.data(), lost] {
          if (!raw->endedByLostConnection())
            return;
          lost->store(true);
          const QString name = raw->takeLostTransferName();
          if (!name.isEmpty())
            gui::MessageDialog::noteLostTransfers({name});
        },
        Qt::DirectConnection);
    connect(
        command.data(), qOverload<QVariant>(&AbstractCommand::finished), this,
        [lost] {
          if (lost->load())
            gui::MessageDialog::tellLostTransfers({});
        },
        Qt::QueuedConnection);
  }
  if (command) {
    // A command wired by its plain pointer joins the relay now that a
    // shared pointer holds it.
    QMutexLocker lock(&m_relayMutex);
    for (int i = m_relayPending.size() - 1; i >= 0; --i) {
      if (m_relayPending.at(i).isNull()) {
        m_relayPending.removeAt(i);
      } else if (m_relayPending.at(i).data() == command.data()) {
        m_relayPending.removeAt(i);
        m_relayed.append(command.toWeakRef());
      }
    }
  }
  if (!command || priority != HeavyCommandPriority)
    return queue().enqueue(command, priority);
  ++m_heavyCommands;
  connect(
      command.data(), &QObject::destroyed, this,
      [this] {
        if (--m_heavyCommands == 0 && !m_shuttingDown.load())
          emit heavyCommandsEnded();
      },
      Qt::DirectConnection);
  // Taken back at once when the queue refuses the command: it goes with
  // the caller's reference and no longer counts.
  if (queue().enqueue(command, priority))
    return true;
  disconnect(command.data(), &QObject::destroyed, this, nullptr);
  --m_heavyCommands;
  return false;
}

} // namespace comm
} // namespace lorb
} // namespace kiv
