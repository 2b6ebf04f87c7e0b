/*
 * Runs a package send in two stages. beginSend() passes its gates, lets a local PackageSender
 * check and queue the package, and reports what the check found. The queued commands then come
 * back through onCommandStart() and onCommandFinish(), where the end of the series or its reject
 * is queued and m_errorShown keeps later failures quiet. noteQueuedCommand() and
 * onLongTransfersEnded() share m_areasTouched to announce areasWritten() once the last transfer
 * has gone.
 */
#include "widgets/commandbutton/packagedatasendbutton.h"

#include "lb/source/comm/bulksendcommandresult.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/comm/packagesender.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/waitingnotifierwindow.h"
#include "lb/source/midi/ps/ps.h"

#include <QApplication>
#include <QFileInfo>

namespace kiv {
namespace lorb {
namespace gui {

namespace {

// Status of a finish value that holds no send result.
constexpr int UnknownResult = 13;

// The exact type is copied straight from the variant's storage, another type is converted if Qt
// knows a conversion. On false *out is untouched.
template <typename T>
bool takeValue(const QVariant &value, T *out) {
  if (value.userType() == qMetaTypeId<T>()) {
    *out = *static_cast<const T *>(value.constData());
    return true;
  }
  if (!value.canConvert<T>())
    return false;
  *out = value.value<T>();
  return true;
}

} // namespace

PackageDataSendButton::PackageDataSendButton(QWidget *parent) : AbstractCommandButton(parent) {
  qRegisterMetaType<comm::BulkSendCommandInfo>("kiv::lorb::comm::BulkSendCommandInfo");
  connect(this, SIGNAL(clicked()), this, SLOT(beginSend()));
  connect(this, &AbstractCommandButton::newCommandRegistered, this,
          &PackageDataSendButton::noteQueuedCommand);
}

PackageDataSendButton::~PackageDataSendButton() = default;

void PackageDataSendButton::fileSelected(const QStringList &paths) {
  if (paths.size() == 1) {
    m_filePath = QFileInfo(paths.first()).absoluteFilePath();
    setEnabled(true);
  } else {
    m_filePath.clear();
    setEnabled(false);
  }
}

void PackageDataSendButton::beginSend() {
  const QFileInfo info(m_filePath);
  // Tested again at the click, since the file may have gone after it was selected.
  if (m_filePath.isEmpty() || !info.isFile()) {
    MessageDialog::request(MessageDialog::FileReadError);
    return;
  }
  beginSend(info.absoluteFilePath());
}

void PackageDataSendButton::beginSend(const QString &path) {
  m_errorShown = false;
  // Nobody gave the button a keyboard to talk to: nothing can be sent.
  if (!communicator)
    return;
  if (!keyboardTakesBulkTransfer())
    return;
  if (!MessageDialog::confirmSendPackage(QFileInfo(path).fileName()))
    return;

  comm::PackageSender sender(communicator, this);
  sender.setReceivers(this, SLOT(onCommandStart(QVariant)), SLOT(onCommandFinish(QVariant)),
                      SIGNAL(commandProgress(int, int)), SIGNAL(newCommandRegistered()));
  sender.wiring.canceler = cancelSource;
  sender.wiring.cancelSignal = cancelSignal;
  sender.wiring.suspender = suspendSource;
  sender.wiring.suspendSignal = suspendSignal;
  sender.capacityChecked = true;

  // Sampled before both sender calls, so a read given up in either of them shows as a difference
  // afterwards.
  const int gaveUp = communicator->synchronousWaitsGivenUp();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  int code = 0;
  {
    // The inner block destroys the notifier window before the cursor is restored and before
    // anything is queued.
    WaitingNotifierWindow wait;
    wait.showNow();
    code = sender.checkPackage(path);
  }
  QApplication::restoreOverrideCursor();
  if (code == comm::PackageSender::Success)
    code = sender.checkAndSendPackage(path);
  // A read of the check that waited behind another task and was given up
  // unsent never reached the keyboard.
  const bool unasked = communicator->synchronousWaitsGivenUp() != gaveUp;
  reportResult(code, path, sender.unreadableItems(), sender.invalidItemDetails(), unasked);
}

// The item lists are reported after the code, whatever it was, one message per entry. Code 4 with
// two unreadable items gives three messages: one naming the package and one for each item. A code
// outside 1 to 6 adds no message of its own.
void PackageDataSendButton::reportResult(int code, const QString &path, const QStringList &unreadable,
                                         const QStringList &invalid, bool keyboardUnasked) {
  const QString name = QFileInfo(path).fileName();
  switch (code) {
  case 1:
    if (keyboardUnasked)
      tellRefusal(keyboardBusyText());
    else
      MessageDialog::request(MessageDialog::CommunicationError);
    break;
  case 2:
  case 3:
    MessageDialog::request(MessageDialog::MemoryFull);
    break;
  case 4:
    MessageDialog::request(MessageDialog::FileReadError, name);
    break;
  case 5:
    MessageDialog::request(MessageDialog::FileFormatError, name);
    break;
  case 6:
    MessageDialog::request(MessageDialog::ModelNameMismatch);
    break;
  default:
    break;
  }
  for (const QString &item : unreadable)
    MessageDialog::request(MessageDialog::FileReadError, QFileInfo(item).fileName());
  for (const QString &detail : invalid)
    MessageDialog::request(MessageDialog::FileFormatError, detail);
}

void PackageDataSendButton::onCommandStart(QVariant info) {
  comm::BulkSendCommandInfo record;
  const QString title = takeValue(info, &record) ? record.title : QString();
  emit commandStarted(QVariant(title));
}

// After the first failure only commandFinished() is still relayed: if three commands fail, the
// first queues the reject, shows its error and requests the cancel, and the other two queue
// nothing. A cancel (5) leaves m_errorShown alone, so the next finish is still handled in full. A
// result that cannot be read counts as a failure with status 13.
void PackageDataSendButton::onCommandFinish(QVariant result) {
  if (!m_errorShown) {
    comm::BulkSendCommandResult record;
    int status = UnknownResult;
    int category = sysex::PS::NO_CATEGORY;
    int number = 0;
    if (takeValue(result, &record)) {
      status = int(record.code);
      category = record.category;
      number = record.number;
    }
    if (status == 0) {
      if (communicator)
        communicator->enqueueMultipleBulkSendEndIfIdle(category, number);
    } else if (status == 5) { // canceled: no message
      if (communicator)
        communicator->enqueueReject(category, number);
    } else {
      // Set before the message is shown, so a finish that arrives while the box is open does not
      // raise a second one.
      m_errorShown = true;
      if (communicator)
        communicator->enqueueReject(category, number);
      MessageDialog::showCommandError(status, QVariant());
      emit cancelRequested();
    }
  }
  emit commandFinished(result);
}

// Runs for each queued command; UniqueConnection keeps that to one connection per communicator. Qt
// cannot detect duplicates for lambdas, so the slot has to stay a member function.
void PackageDataSendButton::noteQueuedCommand() {
  m_areasTouched = true;
  if (communicator)
    connect(communicator, &comm::BaseKeyboardCommunicator::heavyCommandsEnded, this,
            &PackageDataSendButton::onLongTransfersEnded, Qt::UniqueConnection);
}

void PackageDataSendButton::onLongTransfersEnded() {
  // The finish of the last command (which queues the end of the series or
  // the reject) was posted before the command went: decide after it, so
  // that whoever reads the areas on areasWritten() asks after the keyboard
  // has closed its side.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // A transfer may have been queued since the post; the flag then stays set and the next
        // heavyCommandsEnded() tries again.
        if (!m_areasTouched || !communicator || communicator->heavyCommandCount() != 0)
          return;
        m_areasTouched = false;
        emit areasWritten();
      },
      Qt::QueuedConnection);
}

} // namespace gui
} // namespace lorb
} // namespace kiv
