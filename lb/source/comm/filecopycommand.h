#pragma once
// Copies one file into a folder of the computer as a command of the
// communication thread, so that a long copy runs in the background with the
// progress, pause and cancel of the keyboard transfers.  The copy is made
// under the cleaned base name, made unique in the folder (never replacing a
// file); at most maxBytes bytes from the start of the source are copied.
// The copy has the source's permission bits less the umask's.
//
// The chunked copy routine is shared with the card-audio commands.  It
// writes through a temporary file that replaces the destination only when
// the copy has succeeded: a failed or canceled copy leaves no partial file,
// and a file that was already at the destination stays as it was.

#include <QDir>
#include <QMetaType>
#include <QString>

#include "lb/source/comm/abstractcommand.h"

namespace kiv {
namespace lorb {
namespace comm {

struct FileCopyCommandResult {
  int errorCode = 13; // a CommandErrorCode::T; 13 no result
  QString sourcePath;
  QString destinationPath;
};

class FileCopyCommand : public AbstractCommand {
  Q_OBJECT
public:
  // Bytes read and written per chunk; progress is reported every 16 chunks.
  static constexpr qint64 ChunkBytes = 102400;
  static constexpr int ChunksPerProgress = 16;
  static constexpr int SuspendPollMs = 100;
  // maxBytes with all bits set: the whole file.
  static constexpr quint64 WholeFile = ~quint64(0);

  FileCopyCommand(const QString &sourcePath, const QString &baseName, const QString &suffix,
                  const QDir &destinationFolder, quint64 maxBytes);

  QString sourcePath() const { return m_sourcePath; }
  QString destinationPath() const { return m_destinationPath; }

  // Waits while suspended, then answers whether the command was canceled.
  bool isCanceled() const override;
  QVariant result() override;

  // What the destination's permission bits are: those of a new file (or
  // of the file it replaces) less every bit the file the bytes were made
  // from lacks (see etc::CheckedFileWriter::setNoMoreOpenThan), or, for a
  // copy of the user's own file, the source's less the umask's (see
  // etc::CheckedFileWriter::setCopyOf).
  enum class Permissions { NewFile, SourceFile };

  // Copies at most maxBytes bytes of source to destination; the code of
  // the outcome (0, 5, 6, 7 or 11).  Emits the progress signals and asks
  // isCanceled() after every chunk.  madeFrom: the file the source's bytes
  // were made from, when the source is a step of a conversion (the source
  // itself when empty).
  int copyFile(const QString &source, const QString &destination, quint64 maxBytes,
               Permissions permissions = Permissions::NewFile,
               const QString &madeFrom = QString());

signals:
  void progressByDouble(double fraction);

protected:
  void step() override;
  bool clearQueueBeforeStart() const override { return false; }
  // The cleaned, unique destination in the folder, reserved as an empty
  // file; empty when no such file can be created.
  QString prepareDestination();

  QString m_sourcePath;
  QString m_destinationPath;
  quint64 m_maxBytes;
  QDir m_destinationFolder;
  QString m_baseName;
  QString m_suffix;
};

void registerFileCopyMetaTypes();

} // namespace comm
} // namespace lorb
} // namespace kiv

Q_DECLARE_METATYPE(kiv::lorb::comm::FileCopyCommandResult)
