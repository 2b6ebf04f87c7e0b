/*
 * Passes the command buttons' refusal texts and bulk transfer check on to free functions in gui,
 * adding only the button's own communicator.
 */
#include "widgets/commandbutton/abstractcommandbutton.h"

#include "lb/source/comm/keyboardcommunicator.h"
#include "widgets/commandbutton/keyboardhold.h"

namespace kiv {
namespace lorb {
namespace gui {

AbstractCommandButton::AbstractCommandButton(QWidget *parent) : QToolButton(parent) {}

AbstractCommandButton::~AbstractCommandButton() = default;

// Without gui:: the name would find this member first and call itself endlessly.
QString AbstractCommandButton::loadAwaitedText() { return gui::loadAwaitedText(); }

QString AbstractCommandButton::keyboardBusyText() { return gui::keyboardBusyText(); }

void AbstractCommandButton::tellRefusal(const QString &text) { tellKeyboardRefusal(text); }

bool AbstractCommandButton::keyboardTakesBulkTransfer() {
  // Here the unqualified name would not compile, as the member takes no argument.
  return gui::keyboardTakesBulkTransfer(communicator);
}

} // namespace gui
} // namespace lorb
} // namespace kiv
