#pragma once
// Base of every file class: the raw content, the parse/build interface and
// loading from and saving to disk.

#include "lb/source/file/fileerror.h"

#include <QByteArray>
#include <QDir>
#include <QPair>
#include <QString>

#include <functional>

class QIODevice;

namespace kiv {
namespace lorb {
namespace file {

class AbstractFile {
public:
  // Bytes free for the caller and total bytes of the volume holding a folder.
  using DiskSpaceQuery = std::function<QPair<quint64, quint64>(const QDir &)>;

  // Largest file that read() and load() take in; no data file of the
  // keyboard comes near it, and it keeps a stray huge file out of memory.
  static constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

  AbstractFile() = default;
  virtual ~AbstractFile();

  virtual void setData(const QByteArray &bytes);
  virtual QByteArray data() const;
  // Takes the current keyboard model's data version.
  virtual void adoptModelVersion() = 0;
  virtual FileError parse(const QByteArray &image) = 0;
  virtual FileError build(QByteArray &out) = 0;
  virtual bool versionMatchesModel() const = 0;
  virtual int headerSize() const;
  virtual QString typeName() const;
  // Largest file read() and load() take in (kMaxFileSize unless a file kind
  // is larger by nature); a larger file gives 3 without being read.
  virtual qint64 maxFileSize() const { return kMaxFileSize; }

  // Opens the device read-only and parses all of it; 1 when it cannot be opened.
  FileError read(QIODevice *device);
  // 1 when no file exists at path or it cannot be opened; else read().
  FileError load(const QString &path);
  // Opens the device write-only (2 on failure) and writes what build() gives.
  FileError write(QIODevice *device);
  // Builds the file and writes it to path through a temporary file: 2 when
  // the volume has too little free space or writing fails, in which case an
  // existing file at path is left as it was; the result of build() when that
  // refuses the content.  When writing fails, *error (when given) names the
  // file and gives the reason.  madeFrom: the file the content was made
  // from, when there is one; the file written is then no more open than it.
  FileError saveAs(const QString &path, QString *error = nullptr,
                   const QString &madeFrom = QString());

  // The free-space query used by saveAs (kiv::lorb::etc::diskSpace unless
  // replaced, e.g. by tests).  An empty function restores the default.
  static void setDiskSpaceQuery(DiskSpaceQuery query);

protected:
  QByteArray m_data;
};

} // namespace file
} // namespace lorb
} // namespace kiv
