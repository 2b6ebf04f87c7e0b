/*
 * Switches write permissions by reading a file's current set, changing the write bits and setting
 * the result. Both changing functions skip folders and missing paths.
 */
#include "lb/source/etc/fileprotection.h"

#include <QFile>
#include <QFileInfo>

namespace kiv {
namespace lorb {
namespace etc {

void hideAndProtectFile(const QString &path) {
  if (!QFileInfo(path).isFile())
    return;
  const QFile::Permissions writable =
      QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
  QFile::setPermissions(path, QFile::permissions(path) & ~writable);
}

void unhideAndUnprotectFile(const QString &path) {
  if (!QFileInfo(path).isFile())
    return;
  // Group and other write permissions stay off: 0664 protected to 0444 comes back as 0644.
  QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner | QFile::WriteUser);
}

bool isReadOnlyFile(const QString &path) {
  const QFileInfo info(path);
  // A missing file counts as not read-only.
  return info.exists() && (!info.isWritable() || !(info.permissions() & QFile::WriteOwner));
}

} // namespace etc
} // namespace lorb
} // namespace kiv
