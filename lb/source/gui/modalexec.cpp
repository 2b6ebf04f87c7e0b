#include "lb/source/gui/modalexec.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QPointer>

namespace kiv {
namespace lorb {
namespace gui {

int execModal(QDialog &dialog) {
  QPointer<QDialog> guard(&dialog);
  const int result = dialog.exec();
  if (!guard || !dialog.isVisible())
    return result;
  // processEvents keeps working when new loops are refused.
  qWarning("The event loop of dialog \"%s\" did not run; waiting for its answer directly",
           qPrintable(dialog.windowTitle()));
  while (guard && dialog.isVisible())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return guard ? dialog.result() : QDialog::Rejected;
}

} // namespace gui
} // namespace lorb
} // namespace kiv
