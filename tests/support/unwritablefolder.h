#pragma once
// While an UnwritableFolder lives, nothing can be created in the folder from
// the thread that made it: its write permission is taken away, and a root
// process (for which permission bits do not bind) also drops, on this thread
// only, the capability that overrides them.  Both come back when it goes.

#include <QFile>
#include <QString>

#include "tests/support/capabilityswitch.h"

#include <functional>
#include <thread>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vqtest {

class UnwritableFolder {
public:
  explicit UnwritableFolder(const QString &path) : m_path(path) {
    m_permissions = QFile::permissions(path);
    QFile::setPermissions(path, m_permissions & ~(QFile::WriteOwner | QFile::WriteUser |
                                                  QFile::WriteGroup | QFile::WriteOther));
    m_droppedOverride = setOverride(false);
  }
  ~UnwritableFolder() {
    if (m_droppedOverride)
      setOverride(true);
    QFile::setPermissions(m_path, m_permissions);
  }
  UnwritableFolder(const UnwritableFolder &) = delete;
  UnwritableFolder &operator=(const UnwritableFolder &) = delete;

  // A file cannot be created in the folder now.
  bool isActive() const {
    QFile probe(m_path + QStringLiteral("/.write-probe"));
    if (probe.open(QIODevice::WriteOnly)) {
      probe.remove();
      return false;
    }
    return true;
  }

private:
  // Raises or lowers the permission-override capability in this thread's
  // effective set; true when it was raised before and is lowered now (or
  // was raised back).
  static bool setOverride(bool on) { return switchCapability(CAP_DAC_OVERRIDE, on); }

  QString m_path;
  QFile::Permissions m_permissions;
  bool m_droppedOverride = false;
};

// Runs work on a thread of its own that has given up for good the
// capability that lets root pass over permission bits, from its effective
// and from its permitted set (root's access() checks go by the latter), so
// the bits bind there as they do for any user: a read-only file reads as
// not writable.  The calling thread keeps what it has.
inline void runWithoutPermissionOverride(const std::function<void()> &work) {
  std::thread worker([&work] {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) == 0) {
      const __u32 bit = 1u << CAP_DAC_OVERRIDE;
      data[0].effective &= ~bit;
      data[0].permitted &= ~bit;
      data[0].inheritable &= ~bit;
      syscall(SYS_capset, &header, data);
    }
    work();
  });
  worker.join();
}

} // namespace vqtest
