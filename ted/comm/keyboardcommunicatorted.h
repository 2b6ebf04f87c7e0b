#pragma once
// The keyboard communicator as the tone editor sees it: MIDI messages,
// single-parameter writes and reads, the wait for the keyboard's load of a
// tone file, and the series-end and reject commands of bulk transfers.
//
// Queued operations return at once.  Synchronous operations queue a command
// and block the calling thread (polling every 10 ms, without processing
// events) until it has finished; they must not run on the communication
// thread.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <QVector>

#include <atomic>
#include <functional>

#include "lb/source/comm/basekeyboardcommunicator.h"
#include "lb/source/comm/waitloadcompletedcommand.h"
#include "lb/source/data/bulkblock.h"
#include "lb/source/midi/ps/blocknumber.h"
#include "ted/comm/iprexecutecommandresult.h"

namespace kiv {
namespace lorb {
namespace sysex {
class IPREncoder;
class IPSEncoder;
} // namespace sysex
} // namespace lorb
namespace ted {
namespace comm {

class KeyboardCommunicatorTed : public kiv::lorb::comm::BaseKeyboardCommunicator {
  Q_OBJECT
public:
  // The process-wide communicator, created on first use (as the full
  // communicator class, whichever instance() is called first).
  static KeyboardCommunicatorTed *instance();

  explicit KeyboardCommunicatorTed(QObject *parent = nullptr);
  ~KeyboardCommunicatorTed() override;

  // MIDI channel messages (priority 3).
  static int clampChannel(int channel);
  static int clampDataByte(int value);
  static int clampDataByteOr(int value, int fallback);
  static QByteArray controlChangeMessage(int channel, int controller, int value);
  void sendMidiMessage(const QByteArray &bytes);
  void sendControlChange(int channel, int controller, int value, int fallback);
  void sendAllSoundOff(int channel);
  void sendResetAllControllers(int channel);
  void sendDamperPedal(int channel, int value);
  void sendSoftPedal(int channel, int value);
  void sendSostenutoPedal(int channel, int value);
  void sendModulation(int channel, int value);
  void sendExpression(int channel, int value);
  void resetController(int channel, int controller);
  void sendPitchBend(int channel, int msb, int lsb);

  // Single-parameter writes (priority 3, not waited for).
  void writeParameters(int category, int id, int value, int index, int number,
                       const kiv::lorb::sysex::BlockNumber &blocks, int memType);
  void writeParametersToBlocks(int category, int id, const QVector<int> &values, int index,
                               int number, const kiv::lorb::sysex::BlockNumber &blocks,
                               int memType);
  void enqueueIps(const kiv::lorb::sysex::IPSEncoder &encoder);
  // Single-parameter writes that failed since the start (a count that only
  // grows), and why the last of them failed.
  quint64 failedParameterWrites() const { return m_failedWrites.load(); }
  QString parameterWriteFailure() const;
  // Runs done on context's thread once every single-parameter write queued
  // so far has run (unless the queue is dropped meanwhile).
  void afterQueuedParameterWrites(QObject *context, std::function<void()> done);
  void enqueueWait(int milliseconds, int priority);
  // Queues a wait for the keyboard's load report; returns the wait's
  // number (1, 2, ...).  Each wait ends with one loadCompleted(), during
  // which reportedLoadWait() gives that number, so a caller that armed a
  // newer wait can tell an older wait's report from its own.
  quint64 enqueueWaitLoadCompleted();
  // Cancels every pending load wait.
  void cancelWaitLoadCompleted();
  // A load wait is queued or running and not cancelled: it holds every
  // command queued after it until the keyboard reports the load.
  bool loadWaitPending() const;
  // The user gives up waiting for the load: loadWaitsGivenUp() lets each
  // waiter leave its waiting state (so it does not arm the wait again), then
  // every pending wait is cancelled and what was queued behind it runs.
  void giveUpLoadWaits();
  quint64 reportedLoadWait() const { return m_reportedLoadWait; }

  // Bulk series control (priority 0).
  void enqueueMultipleBulkSendEnd(int category, int number, int memType);
  bool enqueueReject(int category, int number);

  // Parameter-set transfers (keyboardcommunicatorted_bulk.cpp): blocking,
  // at priority 3, each followed by the end of the series.  The send
  // replaces data without asking; it returns the command's error code.
  int sendPsDataSync(const QList<kiv::lorb::comm::BulkBlock> &blocks,
                     const QHash<int, QVariant> &options);
  int sendPsData(int category, const QByteArray &data, int number, int memType);
  // The received blocks in the order asked for; empty on failure (the code
  // goes to *error when given).
  QList<kiv::lorb::comm::BulkBlock> receivePsDataSync(const QList<kiv::lorb::comm::BulkBlock> &blocks,
                                                      int *error);
  QByteArray receivePsData(int *error, int category, int number, int memType);
  // Whether the last of these transfers failed because the keyboard refused
  // it (ended the session with RJC); its code, 1, is the code of silence too.
  bool lastPsTransferRefused() const { return m_lastPsTransferRefused; }
  // Whether the last receive failed because the keyboard answered that it
  // holds no set where it was asked for one (code 1 too).
  bool lastPsReceiveFoundNoSet() const { return m_lastPsReceiveFoundNoSet; }

  // Suspension of synchronous reads.
  void suspend();
  int resume();
  bool isSuspended() const;

  // Synchronous reads.
  IprExecuteCommandResult executeIprSync(kiv::lorb::sysex::IPREncoder encoder,
                                         const kiv::lorb::sysex::BlockNumber &blocks);
  IprExecuteCommandResult readParameterValues(int category, int id, int index,
                                              int countMinusOne, int number,
                                              const kiv::lorb::sysex::BlockNumber &blocks,
                                              int memType);
  int readParameter(int category, int id, int index, int number,
                    const kiv::lorb::sysex::BlockNumber &blocks, int memType,
                    bool *ok = nullptr);
  int readWorkParameter(bool *ok, int category, int id);
  // Queues a read of one element and returns at once: `done` runs on the
  // context's thread with the values (empty when the read failed) when the
  // command ends, never when the context is gone or the command was dropped
  // from the queue unrun.  The queued command, or null (nothing queued)
  // while reads are suspended.
  using ReadDone = std::function<void(const IprExecuteCommandResult &values)>;
  kiv::lorb::comm::CommandPtr readParameterLater(int category, int id, int index, int number,
                                                 const kiv::lorb::sysex::BlockNumber &blocks,
                                                 int memType, QObject *context, ReadDone done);
  // 0 bulk transfers allowed, 12 switched off on the keyboard, 1 no answer.
  int checkBulkSessionEnabled();
  // How many synchronous waits gave up so far (see synchronousWaitGaveUp).
  int synchronousWaitsGivenUp() const { return m_waitsGivenUp.load(); }

signals:
  void loadCompleted(kiv::lorb::comm::WaitLoadCompletedCommand::LoadResult result);
  void waitLoadCompletedCanceled();
  void loadWaitsGivenUp();
  // A load wait was queued or has ended (loadWaitPending() may differ).
  void loadWaitsChanged();
  // A synchronous read or transfer gave up: its command did not start
  // within CommTiming::syncStartTimeoutMs().  Emitted on the caller's thread.
  void synchronousWaitGaveUp();

public slots:
  void receiveLoadCompleted(QVariant value);

protected:
  // Lets a firmware-revision read through while reads are suspended.
  void setRevisionReadActive(bool active) { m_revisionReadActive = active; }
  // Counts a synchronous wait that gave up and tells the listeners.
  void noteSynchronousWaitGaveUp() {
    ++m_waitsGivenUp;
    emit synchronousWaitGaveUp();
  }

private:
  // Emits loadCompleted for the report of the given wait.
  void reportLoad(quint64 wait, const QVariant &value);

  int m_suspendCount = 0;
  quint64 m_loadWaitCount = 0;
  // The pending load waits by number, held the way the cancel relay holds
  // its commands; a wait leaves when its report is delivered.  GUI thread.
  QMap<quint64, QWeakPointer<kiv::lorb::comm::AbstractCommand>> m_loadWaits;
  quint64 m_reportedLoadWait = 0;
  bool m_revisionReadActive = false;
  std::atomic<int> m_waitsGivenUp{0};
  bool m_lastPsTransferRefused = false; // set by the synchronous transfers
  bool m_lastPsReceiveFoundNoSet = false; // set by the synchronous receive
  std::atomic<quint64> m_failedWrites{0};
  mutable QMutex m_writeFailureMutex;
  QString m_writeFailure; // why the last failed write failed
};

} // namespace comm
} // namespace ted
} // namespace kiv
