#include "lb/source/gui/writefailure.h"

#include <QCoreApplication>
#include <QThread>

#include "lb/source/etc/settings.h"
#include "lb/source/gui/messagedialog.h"

namespace kiv {
namespace lorb {
namespace gui {

void tellWriteFailure(const QString &detail) {
  MessageDialog *service = MessageDialog::instance();
  const bool guiThread = QCoreApplication::instance() &&
                         QThread::currentThread() == QCoreApplication::instance()->thread();
  if (service && guiThread)
    service->show(MessageDialog::FileWriteError, detail);
  else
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
