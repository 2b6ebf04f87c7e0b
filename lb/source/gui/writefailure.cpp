#include "lb/source/gui/writefailure.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QThread>

#include "lb/source/etc/settings.h"
#include "lb/source/gui/messagedialog.h"

namespace kiv {
namespace lorb {
namespace gui {

namespace {
QMutex &heldMutex() {
  static QMutex m;
  return m;
}
// Failures told while messages were switched off, in order.
QStringList &heldFailures() {
  static QStringList list;
  return list;
}
} // namespace

void tellWriteFailure(const QString &detail) {
  // While the main window is built messages are off, and a box shown or a
  // request delivered then is dropped: the failure waits until they are on.
  if (!MessageDialog::isEnabled()) {
    QMutexLocker lock(&heldMutex());
    heldFailures().append(detail);
    return;
  }
  MessageDialog *service = MessageDialog::instance();
  const bool guiThread = QCoreApplication::instance() &&
                         QThread::currentThread() == QCoreApplication::instance()->thread();
  if (service && guiThread)
    service->show(MessageDialog::FileWriteError, detail);
  else
    MessageDialog::request(MessageDialog::FileWriteError, detail);
}

void tellHeldWriteFailures() {
  QStringList held;
  {
    QMutexLocker lock(&heldMutex());
    held.swap(heldFailures());
  }
  // Requested, not shown here: the boxes open from the event loop, once
  // whoever switched messages on has finished.
  for (const QString &detail : held)
    MessageDialog::request(MessageDialog::FileWriteError, detail);
}

bool saveSettingsTelling(etc::Settings *settings) {
  if (!settings)
    return false;
  if (settings->save())
    return true;
  tellWriteFailure(settings->writeError());
  return false;
}

} // namespace gui
} // namespace lorb
} // namespace kiv
