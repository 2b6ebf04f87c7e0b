#include "lb/source/etc/ziphandler.h"

#include "lb/source/etc/checkedfilewriter.h"
#include "lb/source/etc/filenamerules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <vector>

namespace kiv {
namespace lorb {
namespace etc {

namespace {

std::atomic<qint64> &entrySizeCap() {
  static std::atomic<qint64> cap{ZipHandler::DefaultMaxEntrySize};
  return cap;
}

// Bytes read per call while a member is decompressed.
constexpr int ReadChunk = 64 * 1024;

// Closes an archive handle on scope exit; a failing close turns a success
// into an archive error.
class ArchiveCloser {
public:
  explicit ArchiveCloser(unzFile archive) : m_archive(archive) {}
  ~ArchiveCloser() {
    if (m_archive)
      unzClose(m_archive);
  }
  // Closes now; the code of the operation, or 2 when closing failed.
  int close(int code) {
    const int closed = unzClose(m_archive);
    m_archive = nullptr;
    return closed == UNZ_OK ? code : int(ZipHandler::Error::ArchiveError);
  }

private:
  unzFile m_archive;
};

} // namespace

qint64 ZipHandler::maxEntrySize() { return entrySizeCap().load(); }

void ZipHandler::setMaxEntrySize(qint64 bytes) {
  entrySizeCap() = bytes > 0 ? bytes : DefaultMaxEntrySize;
}

unzFile ZipHandler::openArchive(const QString &archivePath) {
  if (archivePath.isEmpty())
    return nullptr;
  const QByteArray path = QFile::encodeName(QFileInfo(archivePath).absoluteFilePath());
  return unzOpen64(path.constData());
}

bool ZipHandler::currentEntryName(unzFile archive, unz_file_info64 *info, QString *name) {
  if (!archive)
    return false;
  unz_file_info64 record{};
  char buffer[NameBufferSize + 1] = {};
  if (unzGetCurrentFileInfo64(archive, &record, buffer, NameBufferSize, nullptr, 0, nullptr, 0) !=
      UNZ_OK)
    return false;
  // A name that did not fit is not read at all.
  if (record.size_filename >= uLong(NameBufferSize))
    return false;
  if (info)
    *info = record;
  if (name)
    *name = QString::fromUtf8(buffer, int(qstrnlen(buffer, record.size_filename)));
  return true;
}

bool ZipHandler::readCurrentEntry(unzFile archive, QByteArray *bytes, qint64 maxSize) {
  unz_file_info64 info{};
  if (!currentEntryName(archive, &info, nullptr))
    return false;
  // The declared size is outside input: refuse a bomb before allocating.
  const qint64 cap = maxSize > 0 ? qMin(maxSize, maxEntrySize()) : maxEntrySize();
  if (info.uncompressed_size > ZPOS64_T(cap))
    return false;
  const qint64 size = qint64(info.uncompressed_size);
  if (unzOpenCurrentFile(archive) != UNZ_OK)
    return false;

  // The buffer grows with the data actually decompressed, so a false
  // declared size costs no memory.
  QByteArray data;
  data.reserve(int(qMin<qint64>(size, 1024 * 1024)));
  std::vector<char> chunk(ReadChunk);
  bool ok = true;
  while (ok && data.size() < size) {
    const int want = int(qMin<qint64>(ReadChunk, size - data.size()));
    const int got = unzReadCurrentFile(archive, chunk.data(), unsigned(want));
    if (got <= 0)
      ok = false; // an error, or the data ended before the declared size
    else
      data.append(chunk.data(), got);
  }
  // The data must also end where declared.
  if (ok && unzReadCurrentFile(archive, chunk.data(), 1) != 0)
    ok = false;
  // Closing checks the CRC of everything read.
  const int closed = unzCloseCurrentFile(archive);
  if (!ok || closed != UNZ_OK)
    return false;
  if (bytes)
    *bytes = data;
  return true;
}

bool ZipHandler::locate(unzFile archive, const QString &memberName) {
  if (!archive)
    return false;
  const QByteArray name = QFile::encodeName(memberName);
  if (name.isEmpty() || name.size() >= MaxLookupNameBytes)
    return false;
  // 2: minizip's case-insensitive comparison (a-z only), asked for
  // explicitly instead of relying on its build's default.
  return unzLocateFile(archive, name.constData(), 2) == UNZ_OK;
}

int ZipHandler::readEntry(const QString &archivePath, const QString &memberName, QByteArray *bytes,
                          qint64 maxSize) {
  unzFile archive = openArchive(archivePath);
  if (!archive)
    return Error::ArchiveError;
  ArchiveCloser closer(archive);
  int code = Error::Success;
  if (!locate(archive, memberName) || !readCurrentEntry(archive, bytes, maxSize))
    code = Error::ArchiveError;
  return closer.close(code);
}

int ZipHandler::writeEntryToFile(unzFile archive, const QString &destinationPath,
                                 const QString &archivePath) {
  QByteArray data;
  if (!readCurrentEntry(archive, &data))
    return Error::ArchiveError;
  // A member of a private archive stays private.
  CheckedFileWriter out(destinationPath);
  out.setNoMoreOpenThan(QFileInfo(archivePath).absoluteFilePath());
  return out.open() && out.write(data) && out.commit() ? int(Error::Success)
                                                       : int(Error::FileWriteError);
}

bool ZipHandler::isSafeMemberName(const QString &name) { return isContainedRelativePath(name); }

int ZipHandler::extractCurrent(unzFile archive, const QString &destinationFolder,
                               const QString &archivePath) {
  QString name;
  if (!currentEntryName(archive, nullptr, &name) || !isSafeMemberName(name))
    return Error::ArchiveError;
  const QString folder = QDir(destinationFolder).absolutePath();
  const QString target = QDir::cleanPath(folder + QLatin1Char('/') + name);
  // Belt and braces: the cleaned target must still lie inside the folder.
  if (!target.startsWith(folder + QLatin1Char('/')))
    return Error::ArchiveError;
  return writeEntryToFile(archive, target, archivePath);
}

int ZipHandler::extractAll(const QString &archivePath, const QString &destinationFolder) {
  unzFile archive = openArchive(archivePath);
  if (!archive)
    return Error::ArchiveError;
  ArchiveCloser closer(archive);
  unz_global_info64 global{};
  if (unzGetGlobalInfo64(archive, &global) != UNZ_OK)
    return closer.close(Error::ArchiveError);
  if (global.number_entry == 0)
    return closer.close(Error::Success);
  const int first = unzGoToFirstFile(archive);
  int code = first == UNZ_OK ? int(Error::Success) : int(Error::ArchiveError);
  while (code == Error::Success) {
    code = extractCurrent(archive, destinationFolder, archivePath);
    if (code != Error::Success)
      break;
    const int next = unzGoToNextFile(archive);
    if (next == UNZ_END_OF_LIST_OF_FILE)
      break;
    if (next != UNZ_OK)
      code = Error::ArchiveError;
  }
  return closer.close(code);
}

int ZipHandler::extractEntry(const QString &archivePath, const QString &memberName,
                             const QString &destinationPath) {
  unzFile archive = openArchive(archivePath);
  if (!archive)
    return Error::ArchiveError;
  ArchiveCloser closer(archive);
  int code = Error::ArchiveError;
  if (locate(archive, memberName))
    code = writeEntryToFile(archive, destinationPath, archivePath);
  return closer.close(code);
}

} // namespace etc
} // namespace lorb
} // namespace kiv
