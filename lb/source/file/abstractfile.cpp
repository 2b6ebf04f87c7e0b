/*
 * Moves a whole file image between a device or path and the parse and build methods of a derived
 * class. Loading gathers the bytes, up to a size limit, before parse sees them; saving to a path
 * builds the bytes first, then checks free space, then writes. The free-space query is
 * process-wide and guarded by a mutex, while m_data belongs to each object.
 */
#include "lb/source/file/abstractfile.h"

#include "lb/source/etc/checkedfilewriter.h"
#include "lb/source/etc/filefunctions.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QMutex>
#include <QMutexLocker>

#include <cerrno>
#include <cstring>

namespace kiv {
namespace lorb {
namespace file {

namespace {

QMutex &queryMutex() {
  static QMutex mutex;
  return mutex;
}

AbstractFile::DiskSpaceQuery &queryFunction() {
  static AbstractFile::DiskSpaceQuery query;
  return query;
}

QPair<quint64, quint64> freeSpace(const QDir &folder) {
  AbstractFile::DiskSpaceQuery query;
  {
    // The function is copied under the lock and called after its release, so a slow query holds up
    // no other thread and one that calls setDiskSpaceQuery does not deadlock.
    QMutexLocker lock(&queryMutex());
    query = queryFunction();
  }
  return query ? query(folder) : kiv::lorb::etc::diskSpace(folder);
}

} // namespace

AbstractFile::~AbstractFile() = default;

void AbstractFile::setData(const QByteArray &bytes) {
  m_data.clear();
  m_data.append(bytes);
}

QByteArray AbstractFile::data() const { return m_data; }

int AbstractFile::headerSize() const { return -1; }

QString AbstractFile::typeName() const { return QStringLiteral("Data File"); }

FileError AbstractFile::read(QIODevice *device) {
  if (!device || !device->open(QIODevice::ReadOnly))
    return FileReadError;
  // Read in chunks so that no size taken from the device decides an
  // allocation; a file beyond the limit is no data file.
  QByteArray bytes;
  const qint64 limit = maxFileSize();
  // A device with a known size is refused before the first read; a sequential one is caught by the
  // running total below. A file of exactly the limit still passes.
  bool tooLarge = !device->isSequential() && device->size() > limit;
  while (!tooLarge) {
    const QByteArray chunk = device->read(64 * 1024);
    if (chunk.isEmpty())
      break;
    if (bytes.size() + qint64(chunk.size()) > limit)
      tooLarge = true;
    else
      bytes.append(chunk);
  }
  const FileError result = tooLarge ? FileFormatError : parse(bytes);
  device->close();
  return result;
}

FileError AbstractFile::load(const QString &path) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.exists())
    return FileReadError;
  QFile file(info.absoluteFilePath());
  return read(&file);
}

FileError AbstractFile::write(QIODevice *device) {
  if (!device || !device->open(QIODevice::WriteOnly))
    return FileWriteError;
  QByteArray bytes;
  const FileError result = build(bytes);
  if (result == FileOk && device->write(bytes) != bytes.size()) {
    device->close();
    return FileWriteError;
  }
  device->close();
  return result;
}

FileError AbstractFile::saveAs(const QString &path, QString *error, const QString &madeFrom) {
  QByteArray bytes;
  // Building comes first, so content that build() refuses leaves the disk untouched and *error
  // unset.
  const FileError built = build(bytes);
  if (built != FileOk)
    return built;
  const QFileInfo info(path);
  // The volume must have room for the complete new file even when an old one is replaced, because
  // both exist until the temporary file takes over.
  const quint64 available = freeSpace(info.absoluteDir()).first;
  if (available < quint64(bytes.size())) {
    if (error)
      *error = QStringLiteral("%1 could not be written: %2 (%3 bytes free, %4 needed)")
                   .arg(info.absoluteFilePath(), QString::fromLocal8Bit(std::strerror(ENOSPC)))
                   .arg(available)
                   .arg(bytes.size());
    return FileWriteError;
  }
  // The new content replaces the old one only when everything was written.
  return etc::writeFileChecked(info.absoluteFilePath(), bytes, error, QIODevice::WriteOnly, madeFrom)
             ? FileOk
             : FileWriteError;
}

void AbstractFile::setDiskSpaceQuery(DiskSpaceQuery query) {
  QMutexLocker lock(&queryMutex());
  queryFunction() = std::move(query);
}

} // namespace file
} // namespace lorb
} // namespace kiv
