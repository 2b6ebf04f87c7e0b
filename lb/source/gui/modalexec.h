#pragma once

class QDialog;

namespace kiv {
namespace lorb {
namespace gui {

// QDialog::exec(), made safe against a refused event loop: once the thread's
// event loops have been told to quit, every new loop returns at once and
// exec() would come back with the dialog still up and unanswered, which its
// caller would take as a cancel the user never gave.  Then the dialog is
// waited for directly until it closes.  Returns the dialog's result.
int execModal(QDialog &dialog);

} // namespace gui
} // namespace lorb
} // namespace kiv
