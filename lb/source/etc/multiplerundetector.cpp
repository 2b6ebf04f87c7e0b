#include "lb/source/etc/multiplerundetector.h"

#include "lb/source/etc/productinfo.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

namespace kiv {
namespace lorb {
namespace etc {

QString MultipleRunDetector::guardName() {
  return productTitle() + QStringLiteral(" MultipleRunDetector");
}

QString MultipleRunDetector::defaultLockFilePath() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty())
    folder = QDir::tempPath();
  return QDir(folder).absoluteFilePath(guardName() + QStringLiteral(".lock"));
}

MultipleRunDetector::MultipleRunDetector(QObject *parent) : QObject(parent) {
  check(defaultLockFilePath());
}

MultipleRunDetector::MultipleRunDetector(const QString &lockFilePath, QObject *parent)
    : QObject(parent) {
  check(lockFilePath);
}

MultipleRunDetector::~MultipleRunDetector() {
  if (m_lock)
    m_lock->unlock(); // releases the name for the next instance
}

void MultipleRunDetector::check(const QString &lockFilePath) {
  QDir().mkpath(QFileInfo(lockFilePath).absolutePath());
  m_lock = std::make_unique<QLockFile>(lockFilePath);
  // A running instance may hold the lock for days: never treat it as stale
  // by age.  A lock whose owning process is gone is still detected as stale
  // and removed by tryLock.
  m_lock->setStaleLockTime(0);
  multipleRun = !m_lock->tryLock(0);
  if (multipleRun)
    m_lock.reset();
}

} // namespace etc
} // namespace lorb
} // namespace kiv
