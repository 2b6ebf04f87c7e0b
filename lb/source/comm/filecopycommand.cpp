/*
 * Copies a file as a queued command that needs no keyboard, which is why the base class gets no
 * device handler. step() reserves a unique name as an empty file, has copyFile() fill it through a
 * checked temporary writer, and deletes the reservation if that fails. Failures inside copyFile()
 * are thrown as integer codes and come back as its return value; step() stores the code before
 * finish(), so that result() can hand it out with both paths.
 */
#include "lb/source/comm/filecopycommand.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <mutex>
#include <new>

#include "lb/source/comm/commmetatypes.h"
#include "lb/source/etc/checkedfilewriter.h"
#include "lb/source/file/filenamerules.h"
#include "lb/source/file/fileutilities.h"

namespace kiv {
namespace lorb {
namespace comm {

void registerFileCopyMetaTypes() {
  static std::once_flag once;
  std::call_once(once, [] {
    registerCommMetaTypes();
    qRegisterMetaType<FileCopyCommandResult>("kiv::lorb::comm::FileCopyCommandResult");
  });
}

FileCopyCommand::FileCopyCommand(const QString &sourcePath, const QString &baseName,
                                 const QString &suffix, const QDir &destinationFolder,
                                 quint64 maxBytes)
    : AbstractCommand(nullptr, nullptr), m_sourcePath(sourcePath), m_maxBytes(maxBytes),
      m_destinationFolder(destinationFolder), m_baseName(baseName), m_suffix(suffix) {
  registerFileCopyMetaTypes();
}

// copyFile() asks here after each chunk, so a pause holds the copy between two chunks with the
// source still open, and its end is noticed within about 100 ms.
bool FileCopyCommand::isCanceled() const {
  while (isSuspended())
    QThread::msleep(SuspendPollMs);
  return AbstractCommand::isCanceled();
}

QVariant FileCopyCommand::result() {
  FileCopyCommandResult r;
  r.errorCode = errorCode();
  r.sourcePath = m_sourcePath;
  r.destinationPath = m_destinationPath;
  return QVariant::fromValue(r);
}

QString FileCopyCommand::prepareDestination() {
  QString name = file::validFileName(m_baseName).trimmed();
  if (name.isEmpty())
    name = file::validFileName(QString());
  return file::uniqueFileName(m_destinationFolder, name, m_suffix, true);
}

void FileCopyCommand::step() {
  m_destinationPath = prepareDestination();
  // This code stands when no destination could be reserved and copyFile() is not called.
  int code = CommandErrorCode::FileWrite;
  if (!m_destinationPath.isEmpty() && QFileInfo(m_destinationPath).isFile()) {
    code = copyFile(m_sourcePath, m_destinationPath, m_maxBytes, Permissions::SourceFile);
    // The reserved file is ours: remove it again when nothing was copied.
    if (code != CommandErrorCode::NoError)
      QFile::remove(m_destinationPath);
  }
  setErrorCode(code);
  finish();
}

int FileCopyCommand::copyFile(const QString &source, const QString &destination,
                              quint64 maxBytes, Permissions permissions,
                              const QString &madeFrom) {
  QFile in(source);
  etc::CheckedFileWriter out(destination);
  if (permissions == Permissions::SourceFile)
    out.setCopyOf(source);
  else
    out.setNoMoreOpenThan(madeFrom.isEmpty() ? source : madeFrom);
  int code = CommandErrorCode::NoError;
  try {
    if (!in.open(QIODevice::ReadOnly))
      throw int(CommandErrorCode::FileRead);
    if (destination.isEmpty() || !out.open())
      throw int(CommandErrorCode::FileWrite);
    const quint64 size = quint64(qMax<qint64>(0, in.size()));
    // For a 250,000-byte source and WholeFile, total is 250,000 and the loop takes chunks of
    // 102,400, 102,400 and 45,200 bytes. An empty source skips the loop and goes straight to the
    // commit.
    const quint64 total = qMin(size, maxBytes);
    quint64 remaining = total;
    int chunk = 0;
    QByteArray buffer;
    while (remaining != 0) {
      const qint64 want = qint64(qMin<quint64>(remaining, quint64(ChunkBytes)));
      buffer = in.read(want);
      // Bytes are still due here, so an empty read means an error or a source that has become
      // shorter since its size was taken.
      if (buffer.isEmpty())
        throw int(CommandErrorCode::FileRead);
      if (!out.write(buffer))
        throw int(CommandErrorCode::FileWrite);
      remaining -= quint64(buffer.size());
      // Progress goes out after the 1st, 17th and 33rd chunk and so on; in the 250,000-byte
      // example the first report is 102,400, a fraction of 0.4096.
      if (chunk == 0) {
        const quint64 done = total - remaining;
        emit progress(int(quint32(done)), int(quint32(total)));
        emit progressByDouble(total == 0 ? 1.0 : double(done) / double(total));
      }
      chunk = (chunk + 1) % ChunksPerProgress;
      // Asked after the last chunk too, so a cancel still wins until the commit.
      if (isCanceled())
        throw int(CommandErrorCode::Canceled);
    }
    // The end is reported once the copy has reached the disk whole.
    if (!out.commit())
      throw int(CommandErrorCode::FileWrite);
    emit progress(int(quint32(total)), int(quint32(total)));
    emit progressByDouble(1.0);
  } catch (int thrown) {
    code = thrown;
  } catch (const std::bad_alloc &) {
    code = CommandErrorCode::FileCopy;
  } catch (...) {
    code = CommandErrorCode::FileCopy;
  }
  // An unfinished copy never reaches the destination: the temporary file
  // is dropped and whatever was at the destination stays.
  if (code != CommandErrorCode::NoError)
    out.cancel();
  in.close();
  return code;
}

} // namespace comm
} // namespace lorb
} // namespace kiv
