/*
 * Picks free file names, copies files to names not yet in use, and manages a work folder inside
 * the user's cache location. uniqueFileName counts up and randomFilePath draws random digits until
 * the path is free; copyFileUnique builds on the first. copyToWorkFolder and newWorkFile create
 * the work folder on demand, and removeWorkFolder clears it. A name is known to be free only at
 * the moment of the test, so the reserve option creates an empty file there at once.
 */
#include "lb/source/file/fileutilities.h"

#include "lb/source/etc/checkedfilewriter.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

namespace kiv {
namespace lorb {
namespace file {

namespace {

const char kWorkFolderName[] = "ornakkiv_9fa2ccb4210f461ba59079c868b7d0bd";

// A dangling symbolic link counts as taken: writing to it would write
// through it.
bool taken(const QString &path) {
  const QFileInfo info(path);
  return info.exists() || info.isSymLink();
}

void reserveFile(const QString &path) {
  QFile file(path);
  // NewOnly makes the open fail when the path already exists, so a file that appeared meanwhile is
  // not truncated.
  if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
    file.close();
}

// Creates the work folder (owner-only) when missing; false when it cannot be
// made or is not a plain folder of ours.
bool ensureWorkFolder() {
  const QString path = workFolderPath().absolutePath();
  const QFileInfo info(path);
  // A link is refused first, because isDir and setPermissions would follow it to another folder.
  if (info.isSymLink())
    return false;
  if (!info.exists() && !QDir().mkpath(path))
    return false;
  if (!QFileInfo(path).isDir())
    return false;
  // This also runs for a folder that already existed, so wider access rights are narrowed again.
  return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

// The extension includes its dot. With base "song", extension ".mid", and both song.mid and
// song(2).mid taken, the result is song(3).mid.
QString uniqueFileName(const QDir &folder, const QString &base, const QString &extension, bool reserve) {
  QString tag;
  int counter = 2;
  QString path;
  for (;;) {
    path = folder.absoluteFilePath(base + tag + extension);
    if (!taken(path))
      break;
    tag = QStringLiteral("(%1)").arg(counter++);
  }
  if (reserve)
    reserveFile(path);
  return path;
}

QString uniqueFileNameOnly(const QDir &folder, const QString &base, const QString &extension, bool reserve) {
  return QFileInfo(uniqueFileName(folder, base, extension, reserve)).fileName();
}

QString randomFilePath(const QDir &folder, const QString &suffix, bool reserve, const QString &prefix) {
  // At most 7 prefix characters are kept, so at least one of the 8 is random: prefix "ab" gives
  // "AB" and six upper-case hex digits. The suffix keeps its case and is passed without a dot.
  const QString head = prefix.left(7);
  QString path;
  do {
    const QString digits = QUuid::createUuid().toString(QUuid::Id128);
    const QString name = (head + digits.left(8 - head.size())).toUpper() + QLatin1Char('.') + suffix;
    path = folder.absoluteFilePath(name);
  } while (taken(path));
  if (reserve)
    reserveFile(path);
  return path;
}

QString randomFileName(const QDir &folder, const QString &suffix, bool reserve, const QString &prefix) {
  return QFileInfo(randomFilePath(folder, suffix, reserve, prefix)).fileName();
}

bool copyFileUnique(const QString &source, const QDir &destination) {
  const QFileInfo info(source);
  if (!info.exists() || info.isDir() || !destination.exists())
    return false;
  // The name splits at its first dot: "x.tar.gz" keeps ".tar.gz" together.
  // A name without a dot keeps its name as it is.
  const QString name = info.fileName();
  const int dot = name.indexOf(QLatin1Char('.'));
  const QString base = dot < 0 ? name : name.left(dot);
  const QString extension = dot < 0 ? QString() : name.mid(dot);
  // If x.tar.gz is taken, the copy becomes x(2).tar.gz. A name that starts with a dot has an empty
  // base, so .conf becomes (2).conf.
  const QString target = uniqueFileName(destination, base, extension, false);
  return QFile::copy(info.absoluteFilePath(), target);
}

bool copyFileIntoFolder(const QDir &destination, const QString &source) {
  return copyFileUnique(source, QDir(destination.absolutePath()));
}

void copyFilesIntoFolder(const QDir &destination, const QStringList &sources) {
  for (const QString &source : sources)
    copyFileIntoFolder(destination, source);
}

bool copyFileFromFolder(const QDir &sourceFolder, const QString &fileName, const QDir &destination) {
  return copyFileUnique(sourceFolder.absoluteFilePath(fileName), destination);
}

QDir workFolderPath() {
  QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
  if (base.isEmpty())
    base = QDir::homePath() + QStringLiteral("/.cache");
  return QDir(QDir(base).absoluteFilePath(QLatin1String(kWorkFolderName)));
}

QString copyToWorkFolder(const QDir &sourceFolder, const QString &fileName) {
  // Folder parts in fileName are dropped for both source and target: "a/b.wav" means b.wav
  // directly in sourceFolder.
  const QString name = QFileInfo(fileName).fileName();
  if (name.isEmpty() || !ensureWorkFolder())
    return QString();
  const QString target = workFolderPath().absoluteFilePath(name);
  // A work file of the same name is not replaced; the caller gets an empty string instead of a
  // path.
  if (taken(target))
    return QString();
  if (!etc::copyFileChecked(sourceFolder.absoluteFilePath(name), target, nullptr,
                            etc::CopyBits::NoMoreOpenThanIt))
    return QString();
  return target;
}

QString newWorkFile() {
  ensureWorkFolder();
  return randomFilePath(workFolderPath(), QStringLiteral("tmp"), true);
}

void removeFolderContents(const QDir &folder) {
  // Symbolic links are left out of the listing, so the recursion does not follow one and delete
  // files elsewhere.
  const QFileInfoList entries =
      folder.entryInfoList(QDir::Files | QDir::Dirs | QDir::Drives | QDir::NoSymLinks | QDir::NoDotAndDotDot,
                           QDir::Name | QDir::DirsFirst);
  for (const QFileInfo &entry : entries) {
    if (entry.isDir()) {
      removeFolderContents(QDir(entry.absoluteFilePath()));
      folder.rmdir(entry.fileName());
    } else {
      QFile::remove(entry.absoluteFilePath());
    }
  }
}

void removeWorkFolder() {
  const QDir work = workFolderPath();
  // A link in place of the work folder is left alone, as the contents of its target would be
  // deleted otherwise.
  if (QFileInfo(work.absolutePath()).isSymLink())
    return;
  removeFolderContents(work);
  QDir().rmdir(work.absolutePath());
}

} // namespace file
} // namespace lorb
} // namespace kiv
