#include "lb/source/gui/messagedialog.h"

#include "lb/source/gui/guihooks.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

namespace kiv {
namespace lorb {
namespace gui {

namespace {

const QString kErrorTitle = QStringLiteral("Error");
const QString kConfirmationTitle = QStringLiteral("Confirmation");

std::shared_ptr<MessageDialog> &instanceHolder() {
  static std::shared_ptr<MessageDialog> p;
  return p;
}

// Off (true) at program start: nothing is shown before the entry point
// switches messages on.  Atomic because the replace question reads it on the
// asking thread.
std::atomic<bool> g_disabled{true};

// True while the "Communication Error" box is open (GUI thread only).
bool g_communicationErrorOpen = false;

std::atomic<int> g_replacePollMs{10};

// Transfers told lost and not named in a box yet, and whether a box for
// them is asked for and not yet delivered.
struct LostTransfers {
  QMutex mutex;
  QStringList names;
  bool boxRequested = false;
};

LostTransfers &lostTransfers() {
  static LostTransfers lost;
  return lost;
}

QStringList takeLostTransfers() {
  LostTransfers &lost = lostTransfers();
  QMutexLocker lock(&lost.mutex);
  QStringList names;
  names.swap(lost.names);
  return names;
}

QMutex &presenterMutex() {
  static QMutex m;
  return m;
}

std::shared_ptr<MessagePresenter> &presenterHolder() {
  static std::shared_ptr<MessagePresenter> p;
  return p;
}

bool isReplaceAnswer(QMessageBox::StandardButton b) {
  return b == QMessageBox::Yes || b == QMessageBox::YesToAll || b == QMessageBox::No ||
         b == QMessageBox::NoToAll;
}

} // namespace

int messageCodeForFileError(int fileError) {
  switch (fileError) {
  case 1: return MessageDialog::FileReadError;
  case 2: return MessageDialog::FileWriteError;
  case 3: return MessageDialog::FileFormatError;
  case 4: return MessageDialog::ModelNameMismatch;
  case 5: return MessageDialog::FileTooLarge;
  default: return MessageDialog::NoMessage;
  }
}

int commandErrorForFileError(int fileError) {
  switch (fileError) {
  case 0: return 0;
  case 1: return 6; // file read
  case 2: return 7; // file write
  case 3: return 3; // file format
  default: return 11; // file copy
  }
}

MessageDialog::MessageDialog(QObject *parent) : QObject(parent) {}

MessageDialog::~MessageDialog() = default;

void MessageDialog::createInstance() {
  qRegisterMetaType<QVariant>("QVariant");
  qRegisterMetaType<QMessageBox::StandardButton>("QMessageBox::StandardButton");
  installGuiHooks();
  std::shared_ptr<MessageDialog> d = std::make_shared<MessageDialog>(nullptr);
  connect(d.get(), qOverload<int>(&MessageDialog::requested), d.get(),
          qOverload<int>(&MessageDialog::show), Qt::QueuedConnection);
  connect(d.get(), qOverload<int, const QVariant &>(&MessageDialog::requested), d.get(),
          qOverload<int, const QVariant &>(&MessageDialog::show), Qt::QueuedConnection);
  instanceHolder() = d;
}

MessageDialog *MessageDialog::instance() { return instanceHolder().get(); }

std::shared_ptr<MessagePresenter>
MessageDialog::setPresenter(std::shared_ptr<MessagePresenter> presenter) {
  QMutexLocker lock(&presenterMutex());
  std::shared_ptr<MessagePresenter> previous = presenterHolder();
  presenterHolder() = std::move(presenter);
  return previous;
}

std::shared_ptr<MessagePresenter> MessageDialog::presenter() {
  QMutexLocker lock(&presenterMutex());
  if (!presenterHolder())
    presenterHolder() = std::make_shared<QtMessagePresenter>();
  return presenterHolder();
}

QMessageBox::StandardButton MessageDialog::present(const MessageBoxSpec &spec) {
  // Hold a reference: the presenter may be replaced while its box is open.
  std::shared_ptr<MessagePresenter> p = presenter();
  return p->present(spec);
}

QString MessageDialog::messageText(int code) {
  switch (code) {
  case CommunicationError: return QStringLiteral("Communication Error");
  case FileReadError: return QStringLiteral("File Read Error");
  case FileWriteError: return QStringLiteral("File Write Error");
  case FileFormatError: return QStringLiteral("File Format Error");
  case AlreadyRunning: return QStringLiteral("Already Running");
  case MemoryFull: return QStringLiteral("Memory Full");
  case ModelNameMismatch: return QStringLiteral("Model Name Mismatch");
  case FileTooLarge: return QStringLiteral("File Too Large");
  case PianoDataDifferent: return QStringLiteral("Piano Data is Different");
  case PhraseConvertError: return QStringLiteral("Phrase Convert Error");
  case BulkDumpDisabled: return QStringLiteral("Bulk Dump is Disabled");
  default: return QString();
  }
}

bool MessageDialog::messageTakesDetail(int code) {
  switch (code) {
  case FileReadError:
  case FileWriteError:
  case FileFormatError:
  case ModelNameMismatch:
  case FileTooLarge:
  case PhraseConvertError:
    return true;
  default:
    return false;
  }
}

QString MessageDialog::detailWithReason(const QString &fileName, const QString &reason) {
  return reason.isEmpty() ? fileName : fileName + QLatin1Char('\n') + reason;
}

void MessageDialog::request(int code, const QVariant &detail) {
  MessageDialog *d = instance();
  if (!d) {
    qWarning("MessageDialog: message %d requested before the service exists", code);
    return;
  }
  if (detail.isNull())
    emit d->requested(code);
  else
    emit d->requested(code, detail);
}

void MessageDialog::showCommunicationErrorMessage() { request(CommunicationError); }

void MessageDialog::noteLostTransfers(const QStringList &names) {
  LostTransfers &lost = lostTransfers();
  QMutexLocker lock(&lost.mutex);
  lost.names << names;
}

void MessageDialog::tellLostTransfers(const QStringList &names) {
  MessageDialog *d = instance();
  bool ask = false;
  {
    LostTransfers &lost = lostTransfers();
    QMutexLocker lock(&lost.mutex);
    lost.names << names;
    ask = d && !lost.names.isEmpty() && !lost.boxRequested;
    if (ask)
      lost.boxRequested = true;
  }
  // One box names every transfer told before it opens.  It is asked for
  // apart from the plain message 1: when another box has named them first,
  // none opens for them again.
  if (ask)
    QMetaObject::invokeMethod(d, &MessageDialog::showLostTransfers, Qt::QueuedConnection);
}

void MessageDialog::showLostTransfers() {
  {
    LostTransfers &lost = lostTransfers();
    QMutexLocker lock(&lost.mutex);
    lost.boxRequested = false;
    if (lost.names.isEmpty())
      return;
  }
  showCommunicationError();
}

void MessageDialog::showCommandError(int commandError, const QVariant &detail) {
  switch (commandError) {
  case 1: // communication failure
  case 4: // block rejected after retries
    request(CommunicationError);
    break;
  case 2: // area too small, or replacement refused
    request(MemoryFull);
    break;
  case 3: // file format
    request(FileFormatError, detail);
    break;
  case 6: // file read
    request(FileReadError, detail);
    break;
  case 7: // file write: the text alone
    request(FileWriteError);
    break;
  case 8: // bulk transfer parameters differ
    request(PianoDataDifferent);
    break;
  case 9: // phrase conversion
    request(PhraseConvertError, detail);
    break;
  case 10: // phrase conversion: too large
    request(FileTooLarge, detail);
    break;
  case 12: // bulk dump disabled
    request(BulkDumpDisabled);
    break;
  default: // 0 none, 5 canceled, 11 file copy, unknown codes
    break;
  }
}

void MessageDialog::showFileError(int fileError, const QVariant &detail) {
  request(messageCodeForFileError(fileError), detail);
}

void MessageDialog::setEnabled(bool on) { g_disabled = !on; }

bool MessageDialog::isEnabled() { return !g_disabled; }

void MessageDialog::show(int code) { show(code, QVariant()); }

void MessageDialog::show(int code, const QVariant &detail) {
  if (code == CommunicationError) {
    showCommunicationError();
    return;
  }
  if (g_disabled)
    return;
  if (code == NoMessage)
    return;
  QString text = messageText(code);
  QString detailText;
  if (detail.type() == QVariant::String)
    detailText = detail.toString();
  else if (detail.canConvert<QString>())
    detailText = detail.toString();
  if (messageTakesDetail(code) && !detailText.isEmpty())
    text += QLatin1Char('\n') + detailText;

  MessageBoxSpec spec;
  spec.icon = QMessageBox::Warning;
  spec.title = kErrorTitle;
  spec.text = text;
  spec.buttons = {QMessageBox::Ok};
  spec.defaultButton = QMessageBox::Ok;
  present(spec);
}

void MessageDialog::showCommunicationError() {
  if (g_disabled) {
    takeLostTransfers(); // dropped with the message, not kept
    return;
  }
  if (g_communicationErrorOpen)
    return; // one is open already; what it does not name follows it
  g_communicationErrorOpen = true;
  MessageBoxSpec spec;
  spec.icon = QMessageBox::Warning;
  spec.title = kErrorTitle;
  spec.buttons = {QMessageBox::Ok};
  spec.defaultButton = QMessageBox::Ok;
  QStringList names = takeLostTransfers();
  do {
    spec.text = messageText(CommunicationError);
    if (!names.isEmpty())
      spec.text += QLatin1Char('\n') + names.join(QLatin1Char('\n'));
    present(spec);
    // Told while the box was open: their request found it open.
    names = takeLostTransfers();
  } while (!names.isEmpty());
  g_communicationErrorOpen = false;
}

MessageBoxSpec MessageDialog::questionSpec(const QString &text,
                                           QList<QMessageBox::StandardButton> buttons,
                                           QMessageBox::StandardButton defaultButton) {
  MessageBoxSpec spec;
  spec.icon = QMessageBox::Question;
  spec.title = kConfirmationTitle;
  spec.text = text;
  spec.buttons = std::move(buttons);
  spec.defaultButton = defaultButton;
  spec.questionSound = true;
  return spec;
}

bool MessageDialog::confirm(const QString &text) {
  if (g_disabled)
    return false;
  return present(questionSpec(text, {QMessageBox::Yes, QMessageBox::No}, QMessageBox::No)) ==
         QMessageBox::Yes;
}

static QString quoted(const QString &name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

bool MessageDialog::confirmSendPackage(const QString &name) {
  return confirm(QStringLiteral("Send Package ") + quoted(name) + QStringLiteral(",\nSure?"));
}

bool MessageDialog::confirmRestore(const QString &name) {
  return confirm(QStringLiteral("Restore from ") + quoted(name) + QStringLiteral(",\nSure?"));
}

bool MessageDialog::confirmCalibrateMidiOutInterval() {
  return confirm(QStringLiteral("Calibrate MIDI OUT Interval,\nSure?"));
}

bool MessageDialog::confirmResetCurrentData() {
  return confirm(QStringLiteral("Reset Current Data,\nSure?"));
}

bool MessageDialog::confirmExit() { return confirm(QStringLiteral("Exit?")); }

bool MessageDialog::confirmCancel(QObject *sender, const char *signal) {
  if (g_disabled)
    return false;
  MessageBoxSpec spec =
      questionSpec(QStringLiteral("Cancel?"), {QMessageBox::Yes, QMessageBox::No}, QMessageBox::No);
  spec.closeSender = sender;
  spec.closeSignal = signal ? QByteArray(signal) : QByteArray();
  return present(spec) == QMessageBox::Yes;
}

QMessageBox::StandardButton MessageDialog::askSaveChanges(const QString &text) {
  if (g_disabled)
    return QMessageBox::Cancel;
  const QMessageBox::StandardButton answer = present(questionSpec(
      text, {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}, QMessageBox::Cancel));
  // A box closed without a button keeps everything as it is.
  return answer == QMessageBox::NoButton ? QMessageBox::Cancel : answer;
}

QMessageBox::StandardButton MessageDialog::askSavePackageChanges() {
  return askSaveChanges(QStringLiteral("Package Data has Changed.\nSave Changes?"));
}

QMessageBox::StandardButton MessageDialog::askSaveUserWaveToneChanges() {
  return askSaveChanges(QStringLiteral("User Wave Tone Data has Changed.\nSave Changes?"));
}

void MessageDialog::setReplacePollInterval(int ms) { g_replacePollMs = qMax(1, ms); }

QMessageBox::StandardButton MessageDialog::confirmReplace(const QString &name) {
  MessageDialog *d = instance();
  // Switched off: nobody would answer, so refuse at once instead of waiting.
  if (!d || g_disabled)
    return QMessageBox::No;
  const QMetaObject::Connection ask = connect(d, &MessageDialog::requestedConfirmReplace, d,
                                              &MessageDialog::confirmReplaceEntity);
  const QMetaObject::Connection answer = connect(d, &MessageDialog::confirmReplaceFinished, d,
                                                 &MessageDialog::setConfirmReplaceResult);
  d->m_replaceAnswer = 0;
  emit d->requestedConfirmReplace(name);
  while (d->m_replaceAnswer.load() == 0) {
    QThread::msleep(static_cast<unsigned long>(g_replacePollMs.load()));
    emit d->waitRequired();
  }
  disconnect(ask);
  disconnect(answer);
  return QMessageBox::StandardButton(d->m_replaceAnswer.load());
}

bool MessageDialog::relayWaitRequired(bool on, const char *signal, QObject *receiver,
                                      const char *member) {
  MessageDialog *d = instance();
  if (!d || !receiver)
    return false;
  // Direct: the relay runs on the waiting thread, which emits the signal, so
  // a keep-alive never goes through the GUI thread's event queue, where it
  // would wait behind the open question and pile up.
  if (on)
    return bool(connect(d, signal, receiver, member, Qt::DirectConnection));
  return disconnect(d, signal, receiver, member);
}

void MessageDialog::confirmReplaceEntity(const QString &name) {
  QMessageBox::StandardButton result = QMessageBox::No;
  if (!g_disabled) {
    MessageBoxSpec spec = questionSpec(
        QStringLiteral("Replace ") + name + QStringLiteral(",\nSure?"),
        {QMessageBox::Yes, QMessageBox::YesToAll, QMessageBox::No, QMessageBox::NoToAll},
        QMessageBox::No);
    spec.escapeButton = QMessageBox::No;
    result = present(spec);
    // The waiting thread needs one of the four answers; anything else refuses.
    if (!isReplaceAnswer(result))
      result = QMessageBox::No;
  }
  emit confirmReplaceFinished(result);
}

void MessageDialog::setConfirmReplaceResult(QMessageBox::StandardButton answer) {
  m_replaceAnswer = int(answer);
}

} // namespace gui
} // namespace lorb
} // namespace kiv
