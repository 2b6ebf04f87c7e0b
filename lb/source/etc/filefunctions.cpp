#include "lb/source/etc/filefunctions.h"

#include "lb/source/etc/checkedfilewriter.h"
#include "lb/source/etc/filenamerules.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace kiv {
namespace lorb {
namespace etc {

namespace {

// Copies one file or a whole folder tree to target; never replaces an
// existing entry.  Returns false when anything could not be copied, and
// adds to *failures (when given) one text per item that was not, naming it
// and the reason.
bool copyEntry(const QFileInfo &source, const QString &target, QStringList *failures) {
  const auto failed = [&](const QString &reason) {
    if (failures)
      *failures << couldNotWriteText(target, reason);
    return false;
  };
  if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
    return failed(QStringLiteral("a file of that name exists"));
  if (!source.isDir()) {
    QString error;
    if (copyFileChecked(source.absoluteFilePath(), target, &error))
      return true;
    if (failures)
      *failures << error;
    return false;
  }
  if (::mkdir(QFile::encodeName(target).constData(), 0777) != 0)
    return failed(QString::fromLocal8Bit(std::strerror(errno)));
  bool ok = true;
  const QDir sourceDir(source.absoluteFilePath());
  const QFileInfoList entries =
      sourceDir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QFileInfo &entry : entries)
    ok = copyEntry(entry, QDir(target).filePath(entry.fileName()), failures) && ok;
  return ok;
}

// Names tried for one item in a trash before giving up.
constexpr int MaxTrashNameTries = 10000;

// The file system (device) of the folder; false when it cannot be read.
bool deviceOf(const QString &folder, dev_t *device) {
  struct stat st;
  if (::stat(QFile::encodeName(folder).constData(), &st) != 0)
    return false;
  *device = st.st_dev;
  return true;
}

// The folder itself when it exists, else the nearest folder above it that does.
QString nearestExistingFolder(const QString &path) {
  QString folder = QDir::cleanPath(QDir(path).absolutePath());
  while (!QFileInfo(folder).isDir() && folder != QStringLiteral("/"))
    folder = QFileInfo(folder).absolutePath();
  return folder;
}

// The top folder (mount point) of the file system that holds folder.
QString topFolderOf(const QString &folder, dev_t device) {
  QString top = QDir::cleanPath(folder);
  while (top != QStringLiteral("/")) {
    const QString up = QFileInfo(top).absolutePath();
    dev_t upDevice = 0;
    if (!deviceOf(up, &upDevice) || upDevice != device)
      break;
    top = up;
  }
  return top;
}

// A folder of this user's own: made (mode 0700) when missing; an existing
// entry must be a real folder, not a link, owned by this user.
bool ensureOwnFolder(const QString &folder) {
  const QByteArray name = QFile::encodeName(folder);
  struct stat st;
  if (::lstat(name.constData(), &st) != 0) {
    if (errno != ENOENT || ::mkdir(name.constData(), 0700) != 0)
      return false;
    if (::lstat(name.constData(), &st) != 0)
      return false;
  }
  return S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

// The trash of another file system: "<top>/.Trash/<uid>" when the
// administrator set up a shared ".Trash" there (a real folder with the
// sticky bit), else "<top>/.Trash-<uid>".  Empty when neither can be used.
QString topTrashFolder(const QString &top) {
  const QString base = top == QStringLiteral("/") ? QString() : top;
  const QString uid = QString::number(::getuid());
  const QString shared = base + QStringLiteral("/.Trash");
  struct stat st;
  if (::lstat(QFile::encodeName(shared).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
      (st.st_mode & S_ISVTX)) {
    const QString mine = shared + QLatin1Char('/') + uid;
    if (ensureOwnFolder(mine))
      return mine;
  }
  const QString own = base + QStringLiteral("/.Trash-") + uid;
  return ensureOwnFolder(own) ? own : QString();
}

// The name an item takes in the trash: its own at the first try, then
// with a number before its extension ("song.2.QPH").
QString trashName(const QString &name, int attempt) {
  if (attempt <= 1)
    return name;
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot <= 0)
    return name + QLatin1Char('.') + QString::number(attempt);
  return name.left(dot) + QLatin1Char('.') + QString::number(attempt) + name.mid(dot);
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
  const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (dataHome.isEmpty())
    return false;
  return moveToTrash(path, dataHome + QStringLiteral("/Trash"));
}

bool moveToTrash(const QString &path, const QString &homeTrash) {
  const QFileInfo item(path);
  if (path.isEmpty() || homeTrash.isEmpty() || (!item.exists() && !item.isSymLink()))
    return false;
  const QString source = item.absoluteFilePath();
  const QString parent = item.absolutePath();
  dev_t sourceDevice = 0;
  dev_t homeDevice = 0;
  if (!deviceOf(parent, &sourceDevice))
    return false;
  QString trash;
  QString recordedPath;
  if (deviceOf(nearestExistingFolder(homeTrash), &homeDevice) && homeDevice == sourceDevice) {
    // Same file system as the home trash: the entry records the absolute path.
    if (!QDir().mkpath(homeTrash))
      return false;
    trash = QDir(homeTrash).absolutePath();
    recordedPath = source;
  } else {
    // Another disk: its own trash at the top of its file system, so the
    // item is only renamed, never copied across disks.  The entry records
    // the path relative to that top folder.
    const QString top = topFolderOf(parent, sourceDevice);
    trash = topTrashFolder(top);
    if (trash.isEmpty())
      return false;
    recordedPath = QDir(top).relativeFilePath(source);
  }
  const QString files = trash + QStringLiteral("/files");
  const QString info = trash + QStringLiteral("/info");
  if (!ensureOwnFolder(files) || !ensureOwnFolder(info))
    return false;
  const QByteArray entry = "[Trash Info]\nPath=" + QUrl::toPercentEncoding(recordedPath, "/") +
                           "\nDeletionDate=" +
                           QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1() +
                           "\n";
  for (int n = 1; n <= MaxTrashNameTries; ++n) {
    const QString name = trashName(item.fileName(), n);
    const QString target = files + QLatin1Char('/') + name;
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
      continue;
    // The entry is made first and exclusively: it reserves the name.
    QFile record(info + QLatin1Char('/') + name + QStringLiteral(".trashinfo"));
    if (!record.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      if (record.exists())
        continue;
      return false;
    }
    const bool written = record.write(entry) == entry.size() && record.flush();
    record.close();
    if (!written || record.error() != QFileDevice::NoError) {
      record.remove();
      return false;
    }
    if (::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0) {
      record.remove();
      return false;
    }
    return true;
  }
  return false;
}

bool copyFilesToDirectory(const QFileInfoList &files, const QDir &destination, QStringList *failures) {
  if (files.isEmpty())
    return false;
  const auto failed = [&](const QString &path, const QString &reason) {
    if (failures)
      *failures << couldNotWriteText(path, reason);
    return false;
  };
  if (!destination.exists()) {
    for (const QFileInfo &file : files)
      failed(destination.absoluteFilePath(file.fileName()), QString::fromLocal8Bit(std::strerror(ENOENT)));
    return false;
  }
  bool ok = true;
  for (const QFileInfo &file : files) {
    const QString target = destination.absoluteFilePath(file.fileName());
    if (!file.exists()) {
      ok = false;
      failed(target, QStringLiteral("%1 could not be read: %2")
                         .arg(QDir::toNativeSeparators(file.absoluteFilePath()),
                              QString::fromLocal8Bit(std::strerror(ENOENT))));
      continue;
    }
    // A folder must not be copied into itself.
    if (file.isDir()) {
      const QString src = QDir::cleanPath(file.absoluteFilePath()) + QLatin1Char('/');
      if ((QDir::cleanPath(target) + QLatin1Char('/')).startsWith(src)) {
        ok = false;
        failed(target, QStringLiteral("a folder cannot be copied into itself"));
        continue;
      }
    }
    ok = copyEntry(file, target, failures) && ok;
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
