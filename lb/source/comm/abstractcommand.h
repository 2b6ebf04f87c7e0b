#pragma once
// A unit of keyboard work, run on the communication thread through a fixed
// template (execute): started, begin, step until finished, end, finished.
//
// A command is created on the GUI thread without parent, wrapped in a
// QSharedPointer and queued; from then on the queue and whoever else keeps a
// shared pointer own it.  Its signals are emitted on the communication
// thread; cancel() and setSuspended() are usually called on the GUI thread,
// so the flags they touch are atomic.

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

#include <atomic>

#include "lb/source/comm/commanderrorcode.h"

namespace kiv {
namespace lorb {
namespace midi {
class DeviceHandler;
}
namespace comm {

class AbstractCommand : public QObject {
  Q_OBJECT
public:
  // The device handler is not owned; null for commands that need no keyboard.
  explicit AbstractCommand(midi::DeviceHandler *deviceHandler, QObject *parent = nullptr);
  ~AbstractCommand() override;

  // Runs the command to its end on the calling thread (the communication
  // thread, or a complex command's step).  Never throws.
  void execute();

  // Ends the step loop.  When the error code is not 0 the command also emits
  // cancelRequested() (once in its life, however often it is finished),
  // keeping its own code and canceled flag.
  virtual void finish();
  // What started() carries; by default the stored info.
  virtual QVariant startInfo() const;
  virtual bool isCanceled() const;
  // Called around the step loop; bulk commands count open sessions here.
  virtual void begin();
  virtual void end();

  midi::DeviceHandler *deviceHandler() const { return m_deviceHandler; }
  CommandErrorCode::T errorCode() const { return CommandErrorCode::T(m_errorCode.load()); }
  void setErrorCode(int code) { m_errorCode.store(code); }
  bool isFinished() const { return m_finished.load(); }
  bool isSuspended() const { return m_suspended.load(); }
  QVariant info() const { return m_info; }
  void setInfo(const QVariant &info) { m_info = info; }
  int replyTimeout() const { return m_replyTimeout.load(); }
  // The result announced by finished(); called two or three times and must
  // give the same value each time.
  virtual QVariant result() = 0;
  void setReplyTimeout(int ms) { m_replyTimeout.store(ms); }
  // Part of something the user started and was told of (a save, a convert,
  // a relocate, a live send): a page change keeps such a command queued,
  // where it drops what the page only polled or previewed.  Set before the
  // command is queued (BaseKeyboardCommunicator::UserActionScope).
  bool isUserAction() const { return m_userAction.load(); }
  void setUserAction(bool userAction) { m_userAction.store(userAction); }
  // The name under which the user knows the command when it moves data
  // between a file and a keyboard area, or is a step of such a transfer:
  // the title its progress shows ("Sending "Song1.QPH" to Phrase 001",
  // "Reading Keyboard Areas").  Empty for every other command.
  // Set before the command is queued.  A named transfer that did not
  // happen because the keyboard could not be reached is named to the user.
  QString transferName() const { return m_transferName; }
  void setTransferName(const QString &name) { m_transferName = name; }
  // Whether a code says that the keyboard could not be reached: no device,
  // no or no usable reply (1), or a handshake that failed again and again
  // (4).
  static bool isConnectionFailure(int code);
  // Whether the command ended because the keyboard could not be reached:
  // it failed so itself, or was canceled because another command did
  // (cancelForLostConnection); not when the user had canceled it.
  // Meaningful once the command has ended.
  bool endedByLostConnection() const;
  // Cancels the command because another one could not reach the keyboard.
  // A command canceled before keeps its reason: the user's cancel stays
  // the user's.
  void cancelForLostConnection();
  // Canceled, and not because of the connection: the user asked for it.
  bool isCanceledOnPurpose() const;
  // The transfer name, the first time it is asked for to be told as lost;
  // empty afterwards and for commands without one.  Any thread.
  QString takeLostTransferName();

signals:
  void progress(int done, int total);
  void started(QVariant info);
  // Emitted on the executing thread after end() and before finished():
  // whatever a finished() receiver asks of the queue sees this command gone.
  void ended();
  void finished(QVariant result);
  void finished(QString result);
  void cancelRequested();

public slots:
  // Marks the command canceled with code 5.  The running step sees it
  // through isCanceled(); a queued command at the start of its template.
  virtual void cancel();
  void setSuspended(bool b);

protected:
  // One unit of work; called again and again until finish() was called.
  virtual void step() = 0;
  // Whether the input device's receive queue is emptied before the start.
  virtual bool clearQueueBeforeStart() const = 0;

  // True when the device handler has both an input and an output device.
  bool devicesOpen() const;
  // Whether a code other than 0 is a failure that stops the other commands
  // wired into the cancel relay.  A code that records the user's own choice
  // (a refused replacement) ends this command alone.
  virtual bool stopsOthersOnError() const { return true; }

private:
  midi::DeviceHandler *m_deviceHandler;
  std::atomic<bool> m_finished{false};
  bool m_cancelRequestSent = false;
  QVariant m_info;
  std::atomic<int> m_errorCode{CommandErrorCode::NoError};
  std::atomic<bool> m_canceled{false};
  std::atomic<bool> m_suspended{false};
  std::atomic<int> m_replyTimeout;
  std::atomic<bool> m_userAction{false};
  QString m_transferName;
  std::atomic<bool> m_canceledForLostConnection{false};
  std::atomic<bool> m_lostTransferTold{false};
};

using CommandPtr = QSharedPointer<AbstractCommand>;

} // namespace comm
} // namespace lorb
} // namespace kiv
