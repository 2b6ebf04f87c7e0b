#pragma once
// While an UnreadableFile lives, a file cannot be opened for reading from
// the thread that made it: its permissions are taken away, and a root
// process (for which permission bits do not bind) also drops, on this
// thread only, the capabilities that override them for reading.  All comes
// back when it goes.

#include "tests/support/capabilityswitch.h"

#include <QFile>
#include <QString>

namespace vqtest {

class UnreadableFile {
public:
  explicit UnreadableFile(const QString &path) : m_path(path) {
    m_permissions = QFile::permissions(path);
    QFile::setPermissions(path, QFileDevice::Permissions());
    m_droppedOverride = switchCapability(CAP_DAC_OVERRIDE, false);
    m_droppedReadSearch = switchCapability(CAP_DAC_READ_SEARCH, false);
  }
  ~UnreadableFile() {
    if (m_droppedReadSearch)
      switchCapability(CAP_DAC_READ_SEARCH, true);
    if (m_droppedOverride)
      switchCapability(CAP_DAC_OVERRIDE, true);
    QFile::setPermissions(m_path, m_permissions);
  }
  UnreadableFile(const UnreadableFile &) = delete;
  UnreadableFile &operator=(const UnreadableFile &) = delete;

  // The file cannot be opened for reading now.
  bool isActive() const {
    QFile probe(m_path);
    return !probe.open(QIODevice::ReadOnly);
  }

private:
  QString m_path;
  QFile::Permissions m_permissions;
  bool m_droppedOverride = false;
  bool m_droppedReadSearch = false;
};

} // namespace vqtest
