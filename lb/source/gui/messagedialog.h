#pragma once

#include "lb/source/gui/messagepresenter.h"

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <memory>

namespace kiv {
namespace lorb {
namespace gui {

// Message number of a file result (0 ok, 1 read, 2 write, 3 format, 4 model
// name mismatch, 5 too large): 2, 3, 4, 7, 8; 0 for anything else.
int messageCodeForFileError(int fileError);
// Command error code of a file result: 0 -> 0, 1 -> 6, 2 -> 7, 3 -> 3,
// anything else -> 11 (file copy).
int commandErrorForFileError(int fileError);

// The process-wide message service: shows the numbered failure messages
// (title "Error") and asks the shared questions (title "Confirmation").
// Messages are requested from any thread and shown by the GUI thread.  Every
// box goes through the replaceable presenter.
class MessageDialog : public QObject {
  Q_OBJECT
public:
  // Message numbers.
  enum Code {
    NoMessage = 0,
    CommunicationError = 1,
    FileReadError = 2,
    FileWriteError = 3,
    FileFormatError = 4,
    AlreadyRunning = 5,
    MemoryFull = 6,
    ModelNameMismatch = 7,
    FileTooLarge = 8,
    PianoDataDifferent = 9,
    PhraseConvertError = 10,
    BulkDumpDisabled = 11,
  };

  explicit MessageDialog(QObject *parent = nullptr);
  ~MessageDialog() override;

  // Creates the one instance (on the GUI thread) with queued connections from
  // the request signals to the show slots.  A previous instance is released.
  static void createInstance();
  static MessageDialog *instance();

  // Replaces the presenter of every box; returns the previous one.  A null
  // presenter restores the real one.
  static std::shared_ptr<MessagePresenter> setPresenter(std::shared_ptr<MessagePresenter> presenter);
  static std::shared_ptr<MessagePresenter> presenter();

  // Text of a message number without detail (empty for 0 and unknown numbers).
  static QString messageText(int code);
  // Whether a detail text is appended to the message.
  static bool messageTakesDetail(int code);
  // A detail that names a file and says why it was refused: the name, and
  // the reason on a line of its own when there is one.
  static QString detailWithReason(const QString &fileName, const QString &reason);

  // Requests: any thread; the box opens when the GUI thread's event loop
  // delivers the request.
  static void request(int code, const QVariant &detail = QVariant());
  static void showCommunicationErrorMessage();
  static void showCommandError(int commandError, const QVariant &detail);
  static void showFileError(int fileError, const QVariant &detail);

  // Keyboard transfers that did not happen because the keyboard could not
  // be reached (any thread): the next "Communication Error" box names them,
  // one a line below its text.  noteLostTransfers only records them, for
  // the box the caller's failure report asks for; tellLostTransfers also
  // asks for one, which opens unless another has named them first (with
  // no names it asks for the box of those only noted).
  static void noteLostTransfers(const QStringList &names);
  static void tellLostTransfers(const QStringList &names);

  // The box of message 1; at most one is open at a time.  It names the
  // transfers told lost since the last one; those told while it is open
  // get a box of their own once it is closed.  GUI thread.
  static void showCommunicationError();

  // Switches every message and question on or off.  Off at program start.
  static void setEnabled(bool on);
  static bool isEnabled();

  // Questions, GUI thread; each blocks in the box's own event loop.
  static bool confirm(const QString &text);
  static bool confirmSendPackage(const QString &name);
  static bool confirmRestore(const QString &name);
  static bool confirmCalibrateMidiOutInterval();
  static bool confirmResetCurrentData();
  static bool confirmExit();
  // "Cancel?"; closed as No when signal (a SIGNAL() signature) of sender fires.
  static bool confirmCancel(QObject *sender, const char *signal);
  static QMessageBox::StandardButton askSaveChanges(const QString &text);
  static QMessageBox::StandardButton askSavePackageChanges();
  static QMessageBox::StandardButton askSaveUserWaveToneChanges();

  // The replace question for a keyboard area, from any thread: shown on the
  // GUI thread; the calling thread polls for the answer every 10 ms and emits
  // waitRequired() after each pause, on itself.  Returns Yes, YesToAll, No or
  // NoToAll; Escape answers No.  While messages are switched off it answers
  // No at once.
  static QMessageBox::StandardButton confirmReplace(const QString &name);
  // Connects (on) or disconnects (off) the service's signal to receiver's
  // member, directly: the member runs on the thread that emits, the one
  // waiting for the answer, never on the GUI thread behind the question.
  static bool relayWaitRequired(bool on, const char *signal, QObject *receiver, const char *member);

  // Poll interval of the replace question, in milliseconds (10 by default).
  static void setReplacePollInterval(int ms);

signals:
  void requested(int code);
  void requested(int code, const QVariant &detail);
  void requestedConfirmReplace(const QString &name);
  void confirmReplaceFinished(QMessageBox::StandardButton answer);
  void waitRequired();

public slots:
  void show(int code);
  void show(int code, const QVariant &detail);
  void confirmReplaceEntity(const QString &name);
  void setConfirmReplaceResult(QMessageBox::StandardButton answer);

private:
  // The "Communication Error" box for transfers told lost, when one is
  // still to name them.  GUI thread.
  void showLostTransfers();
  static QMessageBox::StandardButton present(const MessageBoxSpec &spec);
  static MessageBoxSpec questionSpec(const QString &text, QList<QMessageBox::StandardButton> buttons,
                                     QMessageBox::StandardButton defaultButton);

  std::atomic<int> m_replaceAnswer{0};
};

} // namespace gui
} // namespace lorb
} // namespace kiv

Q_DECLARE_METATYPE(QMessageBox::StandardButton)
