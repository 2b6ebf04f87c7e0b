#include "lb/source/data/dataresources.h"

#include <QCoreApplication>
#include <QThread>
#include <QtGlobal>

#include <mutex>

// Q_INIT_RESOURCE must be used at global namespace.
static void vqInitDataResources() { Q_INIT_RESOURCE(vq_data); }

namespace kiv {
namespace lorb {
namespace data {

void ensureDataResources() {
  static std::once_flag once;
  std::call_once(once, vqInitDataResources);
}

QObject *instanceParent() {
  QCoreApplication *app = QCoreApplication::instance();
  return (app && app->thread() == QThread::currentThread()) ? app : nullptr;
}

} // namespace data
} // namespace lorb
} // namespace kiv
