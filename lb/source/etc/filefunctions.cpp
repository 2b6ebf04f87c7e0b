#include "lb/source/etc/filefunctions.h"

#include "lb/source/etc/filenamerules.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStorageInfo>

namespace kiv {
namespace lorb {
namespace etc {

namespace {

// Copies one file or a whole folder tree to target; never replaces an
// existing entry.  Returns false when anything could not be copied.
bool copyEntry(const QFileInfo &source, const QString &target) {
  if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
    return false;
  if (!source.isDir())
    return QFile::copy(source.absoluteFilePath(), target); // writes via a temporary
  if (!QDir().mkdir(target))
    return false;
  bool ok = true;
  const QDir sourceDir(source.absoluteFilePath());
  const QFileInfoList entries =
      sourceDir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QFileInfo &entry : entries)
    ok = copyEntry(entry, QDir(target).filePath(entry.fileName())) && ok;
  return ok;
}

} // namespace

bool isRemovableMountPoint(const QString &rootPath) {
  static const char *const bases[] = {"/media/", "/run/media/", "/mnt/"};
  for (const char *base : bases) {
    const QString b = QString::fromLatin1(base);
    if (rootPath.startsWith(b) && rootPath.size() > b.size())
      return true;
  }
  return false;
}

QFileInfoList drives() {
  QFileInfoList list;
  for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
    if (volume.isValid() && volume.isReady() && isRemovableMountPoint(volume.rootPath()))
      list << QFileInfo(volume.rootPath());
  }
  return list;
}

QPair<quint64, quint64> diskSpace(const QDir &dir) {
  const QStorageInfo info(dir.absolutePath());
  if (!info.isValid() || !info.isReady())
    return qMakePair(quint64(0), quint64(0));
  const qint64 available = info.bytesAvailable();
  const qint64 total = info.bytesTotal();
  if (available < 0 || total < 0)
    return qMakePair(quint64(0), quint64(0));
  return qMakePair(quint64(available), quint64(total));
}

QString volumeLabel(const QString &rootPath) {
  if (rootPath.isEmpty())
    return QString();
  const QStorageInfo info(rootPath);
  if (!info.isValid() || !info.isReady())
    return QString();
  return info.name();
}

bool moveToRecycleBin(QString path) {
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QFileInfo item(path);
  if (path.isEmpty() || (!item.exists() && !item.isSymLink()))
    return false;
  // The home trash lives in the data folder; when that folder does not exist
  // yet the toolkit cannot set up its trash and would move the item into a
  // folder relative to the working directory.  Make sure it exists first.
  const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (!dataHome.isEmpty())
    QDir().mkpath(dataHome);
  QString pathInTrash;
  if (!QFile::moveToTrash(item.absoluteFilePath(), &pathInTrash))
    return false;
  if (!QFileInfo(pathInTrash).isAbsolute()) {
    // No proper trash folder after all: put the item back where it was.
    QFile::rename(pathInTrash, item.absoluteFilePath());
    return false;
  }
  return true;
}

bool copyFilesToDirectory(const QFileInfoList &files, const QDir &destination) {
  if (files.isEmpty())
    return false;
  if (!destination.exists())
    return false;
  bool ok = true;
  for (const QFileInfo &file : files) {
    if (!file.exists()) {
      ok = false;
      continue;
    }
    const QString target = destination.absoluteFilePath(file.fileName());
    // A folder must not be copied into itself.
    if (file.isDir()) {
      const QString src = QDir::cleanPath(file.absoluteFilePath()) + QLatin1Char('/');
      if ((QDir::cleanPath(target) + QLatin1Char('/')).startsWith(src)) {
        ok = false;
        continue;
      }
    }
    ok = copyEntry(file, target) && ok;
  }
  return ok;
}

bool isRefusedRenameName(const QString &name) {
  static const QRegularExpression dotName(
      QRegularExpression::anchoredPattern(QStringLiteral("(^[\\.\\/]+)*.")),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  return dotName.match(name).hasMatch();
}

bool isValidFileName(const QString &name) { return isSafeFileName(name); }

bool renameFile(const QString &oldPath, const QString &newPath) {
  const QString name = QFileInfo(newPath).fileName();
  if (isRefusedRenameName(name) || !isValidFileName(name))
    return false;
  const QFileInfo source(oldPath);
  if (!source.exists() && !source.isSymLink())
    return false;
  // Never replace an existing entry (rename(2) would do so silently).
  const QFileInfo target(newPath);
  if (target.exists() || target.isSymLink())
    return false;
  if (source.isDir() && !source.isSymLink())
    return QDir().rename(oldPath, newPath);
  return QFile::rename(oldPath, newPath);
}

QString documentsFolderPath() {
  const QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!path.isEmpty())
    return path;
  return QDir::home().absoluteFilePath(QStringLiteral("My Documents"));
}

} // namespace etc
} // namespace lorb
} // namespace kiv
