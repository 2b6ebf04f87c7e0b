/*
 * Decides whether a request to the keyboard can go out now and shows the user the reason when it
 * cannot. keyboardTakesBulkTransfer() first looks for a load wait on the communication thread,
 * which costs no traffic, and only then asks the keyboard itself. A failed answer goes to
 * tellTransferFailure(), which picks between the busy text and the numbered error by comparing the
 * communicator's given-up count with one sampled before the query.
 */
#include "widgets/commandbutton/keyboardhold.h"

#include "lb/source/comm/commanderrorcode.h"
#include "lb/source/comm/communicationthread.h"
#include "lb/source/comm/waitloadcompletedcommand.h"
#include "lb/source/gui/messagedialog.h"
#include "ted/comm/keyboardcommunicatorted.h"

#include <QVariant>

namespace kiv {
namespace lorb {
namespace gui {

bool keyboardLoadAwaited(kiv::ted::comm::KeyboardCommunicatorTed *communicator) {
  if (!communicator || !communicator->communicationThread())
    return false;
  const comm::CommandPtr running = communicator->communicationThread()->currentCommand();
  // The cast of a null pointer gives null, so with no current command isCanceled() is not reached.
  return qobject_cast<comm::WaitLoadCompletedCommand *>(running.data()) && !running->isCanceled();
}

QString loadAwaitedText() {
  return QStringLiteral("QPN is waiting for the converted Tone file to be loaded.\n"
                        "Load the file into QPN, or press Relocate on the Wave Convert page, "
                        "then try again.");
}

QString queuedBehindLoadWaitText() {
  return QStringLiteral("Waiting for QPN to load the converted Tone file");
}

QString keyboardBusyText() {
  return QStringLiteral("QPN is busy with another task and did not take the request.\n"
                        "Try again when that task has ended.");
}

void tellKeyboardRefusal(const QString &text) {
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

bool tellWhenLoadAwaited(kiv::ted::comm::KeyboardCommunicatorTed *communicator) {
  if (!keyboardLoadAwaited(communicator))
    return false;
  tellKeyboardRefusal(loadAwaitedText());
  return true;
}

bool keyboardTakesBulkTransfer(kiv::ted::comm::KeyboardCommunicatorTed *communicator) {
  if (tellWhenLoadAwaited(communicator))
    return false;
  // communicator must not be null from here on, though the load-wait test accepts null. The count
  // has to be read before the query: 2 before and 3 after tells the busy text, 2 and 2 tells the
  // error code.
  const int gaveUp = communicator->synchronousWaitsGivenUp();
  const int bulk = communicator->checkBulkSessionEnabled();
  if (bulk == comm::CommandErrorCode::NoError)
    return true;
  tellTransferFailure(communicator, bulk, gaveUp);
  return false;
}

void tellTransferFailure(kiv::ted::comm::KeyboardCommunicatorTed *communicator, int code,
                         int gaveUpBefore) {
  // A read that waited behind a command that did not end was given up
  // unsent: the keyboard was never asked, so this is no communication error.
  if (communicator && communicator->synchronousWaitsGivenUp() != gaveUpBefore)
    tellKeyboardRefusal(keyboardBusyText());
  else
    MessageDialog::showCommandError(code, QVariant());
}

} // namespace gui
} // namespace lorb
} // namespace kiv
