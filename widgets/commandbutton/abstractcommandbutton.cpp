#include "widgets/commandbutton/abstractcommandbutton.h"

#include "lb/source/comm/commanderrorcode.h"
#include "lb/source/comm/communicationthread.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/comm/waitloadcompletedcommand.h"
#include "lb/source/gui/messagedialog.h"

namespace kiv {
namespace lorb {
namespace gui {

namespace {

// A refusal that no numbered message explains: a warning box titled
// "Error", through the message service's presenter; nothing while
// messages are switched off.
void warn(const QString &text) {
  if (!MessageDialog::isEnabled())
    return;
  MessageBoxSpec spec;
  spec.icon = QMessageBox::Warning;
  spec.title = QStringLiteral("Error");
  spec.text = text;
  spec.buttons = {QMessageBox::Ok};
  spec.defaultButton = QMessageBox::Ok;
  MessageDialog::presenter()->present(spec);
}

// The communication thread runs a wait for the keyboard's load report that
// was not cancelled.  It has no time-out: until the load (or Relocate) it
// holds every command queued after it.
bool loadAwaited(comm::KeyboardCommunicator *communicator) {
  const comm::CommandPtr running = communicator->communicationThread()
                                       ? communicator->communicationThread()->currentCommand()
                                       : comm::CommandPtr();
  return qobject_cast<comm::WaitLoadCompletedCommand *>(running.data()) && !running->isCanceled();
}

} // namespace

AbstractCommandButton::AbstractCommandButton(QWidget *parent) : QToolButton(parent) {}

AbstractCommandButton::~AbstractCommandButton() = default;

QString AbstractCommandButton::loadAwaitedText() {
  return QStringLiteral("QPN is waiting for the converted Tone file to be loaded.\n"
                        "Load the file into QPN, or press Relocate on the Wave Convert page, "
                        "then try again.");
}

QString AbstractCommandButton::keyboardBusyText() {
  return QStringLiteral("QPN is busy with another task and did not take the request.\n"
                        "Try again when that task has ended.");
}

void AbstractCommandButton::tellRefusal(const QString &text) { warn(text); }

bool AbstractCommandButton::keyboardTakesBulkTransfer() {
  if (loadAwaited(communicator)) {
    warn(loadAwaitedText());
    return false;
  }
  const int gaveUp = communicator->synchronousWaitsGivenUp();
  const int bulk = communicator->checkBulkSessionEnabled();
  if (bulk == comm::CommandErrorCode::NoError)
    return true;
  // The read waited behind a command that did not end and was given up
  // unsent: the keyboard was never asked, so this is no communication error.
  if (communicator->synchronousWaitsGivenUp() != gaveUp)
    warn(keyboardBusyText());
  else
    MessageDialog::showCommandError(bulk, QVariant());
  return false;
}

} // namespace gui
} // namespace lorb
} // namespace kiv
