#pragma once
// While a ProcessUmask lives, the process's umask is the given one; the
// former comes back when it goes.  The copy tests run each case under more
// than one umask, since a copy's permission bits depend on it.

#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

namespace vqtest {

class ProcessUmask {
public:
  explicit ProcessUmask(mode_t mask) : m_former(::umask(mask)) {}
  ~ProcessUmask() { ::umask(m_former); }
  ProcessUmask(const ProcessUmask &) = delete;
  ProcessUmask &operator=(const ProcessUmask &) = delete;

private:
  mode_t m_former;
};

// The permission bits of path as the system holds them (no Qt mapping);
// -1 when it cannot be read.
inline int permissionBits(const QString &path) {
  struct stat st;
  if (::stat(QFile::encodeName(path).constData(), &st) != 0)
    return -1;
  return int(st.st_mode & 07777);
}

// Gives path exactly these permission bits.
inline bool setPermissionBits(const QString &path, int bits) {
  return ::chmod(QFile::encodeName(path).constData(), mode_t(bits)) == 0;
}

// Bits as the shell writes them ("0640"), for readable failure messages.
inline QString octal(int bits) {
  return bits < 0 ? QStringLiteral("none") : QStringLiteral("0%1").arg(bits, 3, 8, QLatin1Char('0'));
}

} // namespace vqtest
