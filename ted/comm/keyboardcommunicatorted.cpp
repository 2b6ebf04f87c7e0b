/*
 * Turns calls into commands for the communication thread. A method builds its command, makes the
 * connections first and then enqueues it, because the thread may take it at once. Outcomes come
 * back in three ways: a synchronous read blocks on a FinishWaiter, a later read or load wait
 * reports through a queued connection, and a failed write is recorded directly on the
 * communication thread, under a mutex and in an atomic count. Load waits are tracked by number in
 * a map of weak references, which cancelling and loadWaitPending work from. The destructor ends
 * whatever could hold the thread before it shuts down.
 */
#include "ted/comm/keyboardcommunicatorted.h"

#include "lb/source/comm/commmetatypes.h"
#include "lb/source/comm/communicationthread.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/comm/multiplebulksendendcommand.h"
#include "lb/source/comm/rejectcommand.h"
#include "lb/source/midi/ps/systemparameter.h"
#include "lb/source/midi/sysex/decoder.h"
#include "lb/source/midi/sysex/encoder.h"
#include "ted/comm/finishwaiter.h"
#include "ted/comm/iprexecutecommand.h"
#include "ted/comm/ipsexecutecommand.h"
#include "ted/comm/midioutcommand.h"
#include "ted/comm/waitcommand.h"

namespace kiv {
namespace ted {
namespace comm {

using kiv::lorb::comm::CommandPtr;
using kiv::lorb::comm::WaitLoadCompletedCommand;

namespace PS = kiv::lorb::sysex::PS;

namespace {
// Channel messages, parameter writes, reads and load waits share this priority so that they run in
// the order they were queued. afterQueuedParameterWrites depends on it.
constexpr int ParameterPriority = 3;
constexpr int SeriesPriority = 0;

// The read's block numbers, at most four, in the encoder.
kiv::lorb::sysex::IPREncoder withBlocks(kiv::lorb::sysex::IPREncoder encoder,
                                        const kiv::lorb::sysex::BlockNumber &blocks) {
  // Missing block numbers stay 0 and those past the fourth are ignored: a list of 2, 5 becomes 2,
  // 5, 0, 0.
  quint16 b[4] = {0, 0, 0, 0};
  for (int i = 0; i < 4 && i < blocks.size(); ++i)
    b[i] = blocks.at(i);
  encoder.setBlockNumbers(b[0], b[1], b[2], b[3]);
  return encoder;
}

// An unreadable result becomes an empty list, which the callers take as a failed read.
IprExecuteCommandResult iprValues(const QVariant &value) {
  if (value.userType() == qMetaTypeId<IprExecuteCommandResult>() ||
      value.canConvert<IprExecuteCommandResult>())
    return value.value<IprExecuteCommandResult>();
  return IprExecuteCommandResult();
}
} // namespace

KeyboardCommunicatorTed *KeyboardCommunicatorTed::instance() {
  return kiv::lorb::comm::KeyboardCommunicator::instance();
}

KeyboardCommunicatorTed::KeyboardCommunicatorTed(QObject *parent)
    : BaseKeyboardCommunicator(parent) {
  kiv::lorb::comm::registerCommMetaTypes();
}

KeyboardCommunicatorTed::~KeyboardCommunicatorTed() {
  // Nothing may keep the thread from leaving its loop: stop it taking new
  // commands, end a load wait and resume a paused command, then wait.
  if (kiv::lorb::comm::CommunicationThread *thread = communicationThread()) {
    // The stop comes first, so that cancelling the present waits does not merely let the thread go
    // on to further queued commands.
    thread->requestStop();
    cancelWaitLoadCompleted();
    // A command taken just as the stop was asked may still start paused, or
    // be a load wait queued some other way: end it until the thread is out.
    while (!thread->wait(10)) {
      // The strong pointer keeps the command alive while it is resumed and cancelled, even if the
      // thread finishes with it meanwhile.
      if (CommandPtr current = thread->currentCommand()) {
        current->setSuspended(false);
        if (qobject_cast<WaitLoadCompletedCommand *>(current.data()))
          current->cancel();
      }
    }
  }
  shutdown();
}

// --- MIDI messages --------------------------------------------------------

int KeyboardCommunicatorTed::clampChannel(int channel) {
  // The channel is added to a status byte, so it must stay within 0 to 15: 0xB0 + 15 is 0xBF,
  // still a control change, while 0xB0 + 16 would be 0xC0, a program change.
  return channel < 0 ? 0 : (channel > 15 ? 15 : channel);
}

// MIDI data bytes have seven bits; a value above 127 would be read as a status byte.
int KeyboardCommunicatorTed::clampDataByte(int value) {
  return value < 0 ? 0 : (value > 127 ? 127 : value);
}

// A negative value means "use the fallback" rather than 0. With fallback 127, -1 gives 127 and 200
// also gives 127. The fallback has no lower limit here, so it must not be negative itself.
int KeyboardCommunicatorTed::clampDataByteOr(int value, int fallback) {
  if (value < 0)
    value = fallback;
  return value > 127 ? 127 : value;
}

// Does no range check: channel must be 0 to 15 and the other two 0 to 127, as sendControlChange
// ensures.
QByteArray KeyboardCommunicatorTed::controlChangeMessage(int channel, int controller, int value) {
  QByteArray bytes;
  bytes.append(char(0xB0 + channel));
  bytes.append(char(controller));
  bytes.append(char(value));
  return bytes;
}

void KeyboardCommunicatorTed::sendMidiMessage(const QByteArray &bytes) {
  enqueue(CommandPtr(new MidiOutCommand(deviceHandler(), bytes)), ParameterPriority);
}

void KeyboardCommunicatorTed::sendControlChange(int channel, int controller, int value,
                                                int fallback) {
  // A negative controller becomes 0, but a negative value selects the fallback. Channel 0,
  // controller 64, value -1 and fallback 0 give the bytes B0 40 00.
  sendMidiMessage(controlChangeMessage(clampChannel(channel), clampDataByte(controller),
                                       clampDataByteOr(value, fallback)));
}

void KeyboardCommunicatorTed::sendAllSoundOff(int channel) { sendControlChange(channel, 120, 0, 0); }

void KeyboardCommunicatorTed::sendResetAllControllers(int channel) {
  sendControlChange(channel, 121, 0, 0);
}

void KeyboardCommunicatorTed::sendDamperPedal(int channel, int value) {
  sendControlChange(channel, 64, value, 0);
}

void KeyboardCommunicatorTed::sendSoftPedal(int channel, int value) {
  sendControlChange(channel, 67, value, 0);
}

void KeyboardCommunicatorTed::sendSostenutoPedal(int channel, int value) {
  sendControlChange(channel, 66, value, 0);
}

void KeyboardCommunicatorTed::sendModulation(int channel, int value) {
  sendControlChange(channel, 1, value, 0);
}

void KeyboardCommunicatorTed::sendExpression(int channel, int value) {
  // Expression rests at full level, so a negative value sends 127 here, where the pedals and
  // modulation send 0.
  sendControlChange(channel, 11, value, 127);
}

void KeyboardCommunicatorTed::resetController(int channel, int controller) {
  // The value -1 makes sendControlChange pick the fallback, which is the controller's resting
  // value: 0 for modulation and the pedals, 127 for expression. Other controllers have no resting
  // value here, so nothing is sent for them.
  switch (controller) {
  case 1:
  case 64:
  case 66:
  case 67:
    sendControlChange(channel, controller, -1, 0);
    break;
  case 11:
    sendControlChange(channel, controller, -1, 127);
    break;
  default:
    break;
  }
}

void KeyboardCommunicatorTed::sendPitchBend(int channel, int msb, int lsb) {
  QByteArray bytes;
  bytes.append(char(0xE0 + clampChannel(channel)));
  // If either half is negative, the bend goes to its centre: LSB 0 and MSB 64 make 64 * 128 =
  // 8192, the middle of the 14-bit range.
  if (msb < 0 || lsb < 0) {
    bytes.append(char(0));
    bytes.append(char(64));
  } else {
    // The low seven bits go first on the wire, the reverse of the argument order.
    bytes.append(char(lsb > 127 ? 127 : lsb));
    bytes.append(char(msb > 127 ? 127 : msb));
  }
  sendMidiMessage(bytes);
}

// --- Parameter writes and waits -------------------------------------------

void KeyboardCommunicatorTed::writeParameters(int category, int id, int value, int index,
                                              int number,
                                              const kiv::lorb::sysex::BlockNumber &blocks,
                                              int memType) {
  writeParametersToBlocks(category, id, QVector<int>{value}, index, number, blocks, memType);
}

void KeyboardCommunicatorTed::writeParametersToBlocks(
    int category, int id, const QVector<int> &values, int index, int number,
    const kiv::lorb::sysex::BlockNumber &blocks, int memType) {
  kiv::lorb::sysex::IPSEncoder encoder(category, memType);
  // Number, id and index are cut to 16 bits, so callers must pass 0 to 65535; -1 would go out as
  // 65535.
  encoder.setNumber(quint16(number));
  encoder.setBlockNumbers(blocks);
  encoder.setParameterId(quint16(id));
  encoder.setIndex(quint16(index));
  encoder.setValues(QList<qint32>(values.begin(), values.end()));
  enqueueIps(encoder);
}

void KeyboardCommunicatorTed::enqueueIps(const kiv::lorb::sysex::IPSEncoder &encoder) {
  auto *command = new IpsExecuteCommand(deviceHandler(), encoder);
  // Counted on the communication thread as the write ends.
  connect(command, &kiv::lorb::comm::AbstractCommand::ended, this,
          [this, command] {
            // The raw command pointer is valid here because the command itself is emitting the
            // signal.
            if (command->errorCode() == kiv::lorb::comm::CommandErrorCode::NoError)
              return;
            {
              // The reason is stored before the count goes up, so a reader who sees the new count
              // finds this failure's reason or a later one, not an older one.
              QMutexLocker lock(&m_writeFailureMutex);
              m_writeFailure = command->failure();
            }
            ++m_failedWrites;
          },
          Qt::DirectConnection);
  enqueue(CommandPtr(command), ParameterPriority);
}

QString KeyboardCommunicatorTed::parameterWriteFailure() const {
  // The communication thread writes this string, so even a copy needs the lock.
  QMutexLocker lock(&m_writeFailureMutex);
  return m_writeFailure;
}

void KeyboardCommunicatorTed::afterQueuedParameterWrites(QObject *context,
                                                         std::function<void()> done) {
  // The writes wait in one first-in first-out list: a command queued behind
  // them at their priority ends after the last of them.
  auto *marker = new WaitCommand(0);
  // The queued connection runs done on context's thread, and Qt drops the call if context has been
  // destroyed.
  connect(marker, qOverload<QVariant>(&kiv::lorb::comm::AbstractCommand::finished), context,
          [done](const QVariant &) { done(); }, Qt::QueuedConnection);
  enqueue(CommandPtr(marker), ParameterPriority);
}

void KeyboardCommunicatorTed::enqueueWait(int milliseconds, int priority) {
  enqueue(CommandPtr(new WaitCommand(milliseconds)), priority);
}

quint64 KeyboardCommunicatorTed::enqueueWaitLoadCompleted() {
  auto *command = new WaitLoadCompletedCommand(deviceHandler());
  CommandPtr pointer(command);
  // Counting up first makes the first wait number 1 and leaves 0 for reports that belong to no
  // wait.
  const quint64 number = ++m_loadWaitCount;
  // A wait cleared from the queue before it ran never reports; its entry
  // goes here.
  for (auto it = m_loadWaits.begin(); it != m_loadWaits.end();)
    it = it.value().isNull() ? m_loadWaits.erase(it) : std::next(it);
  // A cancel reaches the wait through a weak reference made strong for the
  // call, never through a connection to the command: the communication
  // thread deletes the command as soon as a load report has ended it, and a
  // cancel must not run on it then.  Each wait leaves the list only with its
  // own report: a report delivered late (after a cancel and a new wait)
  // leaves the new wait cancelable.
  m_loadWaits.insert(number, pointer.toWeakRef());
  connect(command, qOverload<QVariant>(&kiv::lorb::comm::AbstractCommand::finished), this,
          [this, number](const QVariant &value) {
            // Removed before the report goes out, so a listener that calls loadWaitPending or arms
            // a new wait during loadCompleted no longer finds this one. The queued connection
            // keeps the map on this object's thread.
            m_loadWaits.remove(number);
            reportLoad(number, value);
            emit loadWaitsChanged();
          },
          Qt::QueuedConnection);
  enqueue(pointer, ParameterPriority);
  emit loadWaitsChanged();
  return number;
}

void KeyboardCommunicatorTed::cancelWaitLoadCompleted() {
  emit waitLoadCompletedCanceled();
  // Cancelled waits stay in the map until their own reports arrive. values() passes a copy, so the
  // map may change while they are being cancelled.
  cancelHeld(m_loadWaits.values());
  emit loadWaitsChanged();
}

// An entry can outlast its wait: the command may be deleted already, or cancelled with its report
// still on the way. Neither counts as pending.
bool KeyboardCommunicatorTed::loadWaitPending() const {
  for (const QWeakPointer<kiv::lorb::comm::AbstractCommand> &weak : m_loadWaits)
    if (const CommandPtr wait = weak.toStrongRef())
      if (!wait->isCanceled())
        return true;
  return false;
}

void KeyboardCommunicatorTed::giveUpLoadWaits() {
  emit loadWaitsGivenUp();
  cancelWaitLoadCompleted();
}

void KeyboardCommunicatorTed::receiveLoadCompleted(QVariant value) {
  // A report handed in from outside belongs to no wait of ours.
  reportLoad(0, value);
}

void KeyboardCommunicatorTed::reportLoad(quint64 wait, const QVariant &value) {
  // A value that converts to neither a LoadResult nor an int is reported as Canceled.
  WaitLoadCompletedCommand::LoadResult result = WaitLoadCompletedCommand::Canceled;
  if (value.canConvert<WaitLoadCompletedCommand::LoadResult>())
    result = value.value<WaitLoadCompletedCommand::LoadResult>();
  else if (value.canConvert<int>())
    result = WaitLoadCompletedCommand::LoadResult(value.toInt());
  // A slot of loadCompleted may cause another report before this one returns. Restoring the old
  // number keeps the outer one right: during report 3, a nested report from outside shows 0, then
  // 3 is back, and after the last it is 0 again.
  const quint64 previous = m_reportedLoadWait;
  m_reportedLoadWait = wait;
  emit loadCompleted(result);
  m_reportedLoadWait = previous;
}

// --- Bulk series control --------------------------------------------------

void KeyboardCommunicatorTed::enqueueMultipleBulkSendEnd(int category, int number, int memType) {
  auto *command =
      new kiv::lorb::comm::MultipleBulkSendEndCommand(deviceHandler(), category, number);
  // Set before queueing, since the thread may run the command as soon as it is in the queue.
  command->setMemType(memType);
  enqueue(CommandPtr(command), SeriesPriority);
}

bool KeyboardCommunicatorTed::enqueueReject(int category, int number) {
  enqueue(CommandPtr(new kiv::lorb::comm::RejectCommand(deviceHandler(), category, number)),
          SeriesPriority);
  // True means that the command was handed to the queue, not that the keyboard received the
  // reject.
  return true;
}

// --- Suspension -----------------------------------------------------------

void KeyboardCommunicatorTed::suspend() { ++m_suspendCount; }

// Suspensions nest: after two suspend() calls the first resume() returns 1 and reads stay blocked,
// the second returns 0. A surplus resume() leaves the count at 0.
int KeyboardCommunicatorTed::resume() {
  if (m_suspendCount > 0)
    --m_suspendCount;
  return m_suspendCount;
}

bool KeyboardCommunicatorTed::isSuspended() const { return m_suspendCount > 0; }

// --- Synchronous reads ----------------------------------------------------

IprExecuteCommandResult
KeyboardCommunicatorTed::executeIprSync(kiv::lorb::sysex::IPREncoder encoder,
                                        const kiv::lorb::sysex::BlockNumber &blocks) {
  // While suspended, the read returns empty at once without queueing anything, which looks the
  // same to the caller as a failed read.
  if (!m_revisionReadActive && m_suspendCount > 0)
    return IprExecuteCommandResult();
  FinishWaiter waiter;
  auto *command = new IprExecuteCommand(deviceHandler(), withBlocks(encoder, blocks));
  // This reference keeps the command alive for the waiter, which holds only a plain pointer and
  // may still cancel it after a time-out.
  CommandPtr pointer(command);
  waiter.watch(command);
  enqueue(pointer, ParameterPriority);
  if (!waiter.waitFinish()) {
    noteSynchronousWaitGaveUp();
    return IprExecuteCommandResult();
  }
  return iprValues(waiter.result());
}

IprExecuteCommandResult KeyboardCommunicatorTed::readParameterValues(
    int category, int id, int index, int countMinusOne, int number,
    const kiv::lorb::sysex::BlockNumber &blocks, int memType) {
  kiv::lorb::sysex::IPREncoder encoder(category, memType);
  encoder.setNumber(quint16(number));
  encoder.setParameterId(quint16(id));
  encoder.setIndex(quint16(index));
  // The length field holds the element count less one: 0 reads one element, 15 reads sixteen.
  encoder.setLength(quint16(countMinusOne));
  return executeIprSync(encoder, blocks);
}

int KeyboardCommunicatorTed::readParameter(int category, int id, int index, int number,
                                           const kiv::lorb::sysex::BlockNumber &blocks,
                                           int memType, bool *ok) {
  const IprExecuteCommandResult values =
      readParameterValues(category, id, index, 0, number, blocks, memType);
  if (ok)
    *ok = !values.isEmpty();
  // A failed read gives 0, just as a parameter whose value is 0 does; only ok tells them apart.
  return values.isEmpty() ? 0 : values.first();
}

CommandPtr KeyboardCommunicatorTed::readParameterLater(int category, int id, int index, int number,
                                                       const kiv::lorb::sysex::BlockNumber &blocks,
                                                       int memType, QObject *context,
                                                       ReadDone done) {
  // With a null return, done is never called, so the caller must not wait for it.
  if (!m_revisionReadActive && m_suspendCount > 0)
    return CommandPtr();
  kiv::lorb::sysex::IPREncoder encoder(category, memType);
  encoder.setNumber(quint16(number));
  encoder.setParameterId(quint16(id));
  encoder.setIndex(quint16(index));
  encoder.setLength(0);
  auto *command = new IprExecuteCommand(deviceHandler(), withBlocks(encoder, blocks));
  CommandPtr pointer(command);
  // A failed read still calls done, with an empty list, because iprValues turns an unusable result
  // into one.
  connect(command, qOverload<QVariant>(&kiv::lorb::comm::AbstractCommand::finished), context,
          [done](const QVariant &value) { done(iprValues(value)); }, Qt::QueuedConnection);
  enqueue(pointer, ParameterPriority);
  return pointer;
}

int KeyboardCommunicatorTed::readWorkParameter(bool *ok, int category, int id) {
  return readParameter(category, id, 0, 0, kiv::lorb::sysex::BlockNumber(), PS::WORK, ok);
}

int KeyboardCommunicatorTed::checkBulkSessionEnabled() {
  bool ok = false;
  const int value =
      readParameter(PS::SYSTEM, PS::SystemParameter::BulkSessionEnable, 0, 0,
                    kiv::lorb::sysex::BlockNumber(), PS::WORK, &ok);
  // No value also results while reads are suspended, so that case is reported as a communication
  // failure too. Any value other than 0 counts as enabled.
  if (!ok)
    return kiv::lorb::comm::CommandErrorCode::CommunicationFailure;
  if (value == 0)
    return kiv::lorb::comm::CommandErrorCode::BulkSessionDisabled;
  return kiv::lorb::comm::CommandErrorCode::NoError;
}

} // namespace comm
} // namespace ted
} // namespace kiv
