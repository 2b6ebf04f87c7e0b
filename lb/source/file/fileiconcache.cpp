/*
 * Finds the icon for a file suffix and keeps it in a process-wide table shared by threads. A miss
 * creates a temporary file with the suffix, hands it to the installed resolver or else to the
 * theme lookup, and stores the answer. Installing a resolver does not clear the table, so it
 * affects only suffixes not yet looked up and belongs before the first lookup.
 */
#include "lb/source/file/fileiconcache.h"

#include <QDir>
#include <QHash>
#include <QMimeDatabase>
#include <QMutex>
#include <QMutexLocker>
#include <QReadWriteLock>
#include <QTemporaryFile>

namespace kiv {
namespace lorb {
namespace file {

namespace {

struct IconCache {
  QMutex resolveMutex;             // one resolve at a time
  QReadWriteLock tableLock;        // guards the two tables
  QHash<QString, QIcon> icons;     // suffix -> icon
  QHash<QString, QString> resolved; // suffix -> temporary-file template used
  FileIconResolver resolver;
};

IconCache &cache() {
  static IconCache c;
  return c;
}

QIcon themeIcon(const QFileInfo &info) {
  const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
  QIcon icon = QIcon::fromTheme(type.iconName());
  if (icon.isNull())
    icon = QIcon::fromTheme(type.genericIconName());
  return icon;
}

bool lookup(IconCache &c, const QString &suffix, QIcon *icon) {
  QReadLocker lock(&c.tableLock);
  // Membership in resolved marks a hit, so a null icon is also remembered and not looked up again.
  if (!c.resolved.contains(suffix))
    return false;
  *icon = c.icons.value(suffix);
  return true;
}

} // namespace

QIcon fileIconForSuffix(const QString &suffix) {
  IconCache &c = cache();
  QIcon icon;
  if (lookup(c, suffix, &icon))
    return icon;
  QMutexLocker resolveLock(&c.resolveMutex);
  // Another thread may have stored this suffix while this one waited for the mutex.
  if (lookup(c, suffix, &icon))
    return icon;
  const QString path = QDir(QDir::tempPath()).absoluteFilePath(QStringLiteral("XXXXXX.") + suffix);
  FileIconResolver resolver;
  {
    // The resolver is copied so that tableLock is free while it runs and cached suffixes stay
    // readable. It must not ask for an uncached suffix itself: resolveMutex is not recursive, so
    // that would deadlock.
    QReadLocker lock(&c.tableLock);
    resolver = c.resolver;
  }
  {
    QTemporaryFile file(path);
    const bool opened = file.open();
    const QFileInfo info(opened ? file.fileName() : QString());
    icon = resolver ? resolver(info) : themeIcon(info);
    file.close();
  } // the temporary file is removed here
  QWriteLocker lock(&c.tableLock);
  c.icons.insert(suffix, icon);
  c.resolved.insert(suffix, path);
  return icon;
}

QIcon wavFileIcon() { return fileIconForSuffix(QStringLiteral("wav")); }

QIcon midiFileIcon() { return fileIconForSuffix(QStringLiteral("mid")); }

void setFileIconResolver(FileIconResolver resolver) {
  IconCache &c = cache();
  QWriteLocker lock(&c.tableLock);
  c.resolver = std::move(resolver);
}

} // namespace file
} // namespace lorb
} // namespace kiv
