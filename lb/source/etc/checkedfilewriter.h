#pragma once

// The one way this program writes a file: whole or not at all.
//
// Data goes to a temporary file beside the target, which replaces the target
// only once every byte has reached the disk.  QSaveFile alone is not enough:
// it keeps up to 16 KiB in a write buffer, and its commit() renames the file
// into place even when flushing that buffer failed (disk full, file size
// limit), leaving a truncated file and reporting success.  Here the buffer is
// flushed and checked before the commit, and any failure cancels the write,
// so the older file stays byte for byte as it was.

#include <QByteArray>
#include <QIODevice>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <functional>

class QSettings;

namespace kiv {
namespace lorb {
namespace etc {

class CheckedFileWriter {
public:
  explicit CheckedFileWriter(const QString &path);
  // An uncommitted write is cancelled: the target is left untouched.
  ~CheckedFileWriter();
  CheckedFileWriter(const CheckedFileWriter &) = delete;
  CheckedFileWriter &operator=(const CheckedFileWriter &) = delete;

  // Opens the temporary file.  mode may add QIODevice::Text; WriteOnly is
  // always set.  False (with errorString()) when it cannot be created; for
  // an existing file in a folder that takes no new file, the reason names
  // the folder, which is what stops the write, whether the file itself may
  // be written or not.
  bool open(QIODevice::OpenMode mode = QIODevice::WriteOnly);
  // Makes the write a copy of the file source: open() gives the written
  // file source's permission bits less those the process's umask takes away,
  // before any byte is written, instead of the usual mode of a new file or
  // the bits of the file it replaces.  A copy is so never open to more users
  // than the file it copies, and an executable stays executable.  Called
  // before open(); a source whose bits cannot be read leaves the owner's
  // bits alone (of the usual mode, or of the file replaced).
  void setCopyOf(const QString &source);
  // Makes the written file no more open than the file source: open() gives
  // it, before any byte is written, the bits permissionsForMadeFile tells
  // of the usual mode of a new file, or of the bits of the file it
  // replaces (a file the user opened up stays as open as its sources allow,
  // one made again from private sources closes).  Every file made from
  // other files' contents is written so (a package and its members, a wave
  // taken out of a tone, a converted sample, a tone made of samples); each
  // call adds a source, for a file made from several.  Called before
  // open().
  void setNoMoreOpenThan(const QString &source);
  // The device to write through (streams, archives).  Whatever fails on it
  // is caught by commit().
  QIODevice *device();
  // The open temporary file's descriptor, for a writer that places pieces
  // at their offsets from several threads (pwrite); -1 when not open.
  // Whatever fails there is the caller's to report; the write must then be
  // cancelled.
  int handle() const;

  // Writes all of bytes; false on a short or failed write (the write is then
  // failed for good and commit() will refuse).
  bool write(const QByteArray &bytes);
  bool write(const char *data, qint64 size);

  // Flushes, checks that nothing failed, then replaces the target.  On any
  // failure the temporary file is removed and false is returned.
  bool commit();
  // Drops the write; the target stays as it was.
  void cancel();
  // Drops a write that stopped while something else wrote through device()
  // (an archive writer), after learning the system's reason for the stop:
  // the buffered rest and one byte more are written once again, and what
  // the system says is kept in reason() and errorString().  The target
  // stays as it was.
  void abandon();

  bool isOpen() const;
  // The target's path.
  QString fileName() const;
  // What went wrong, with the target's path and the system's text.
  QString errorString() const;
  // The system's text alone (empty when the system gave none).
  QString reason() const;

private:
  void fail(const QString &what);
  // Writes the rest of a failed write (and the buffer) once more, only to
  // learn the system's reason for the failure.
  void tryAgainForReason(const char *rest, qint64 size);

  // Gives the open temporary file the bits setCopyOf or setNoMoreOpenThan
  // asks for.
  void applyPermissionRule();

  enum class PermissionRule { Usual, CopyOf, NoMoreOpenThan };

  QSaveFile m_file;
  PermissionRule m_rule = PermissionRule::Usual;
  QStringList m_ruleSources;
  QString m_error;
  QString m_reason;
  bool m_failed = false;
  bool m_done = false;
};

// How a failed write is told: "<path> could not be written: <reason>", the
// path in the platform's form; without the reason when there is none.
QString couldNotWriteText(const QString &path, const QString &reason);

// Whether a new file can be made in folder (a probe file is made and
// removed at once); when not, *reason is the system's text.
bool folderTakesNewFiles(const QString &folder, QString *reason);

// A file is only ever replaced through a new one beside it.  Why path,
// which exists, cannot be replaced when its folder takes no new file:
// "the folder <folder> is not writable: <the system's reason>", whatever
// the file's own permissions; empty when path does not exist or its
// folder takes new files (the reason lies elsewhere).  Every writer that
// could not replace a file tells this reason in place of its own.
QString folderRefusalOf(const QString &path);

// The permission bits a copy of source made in folder gets: source's own,
// less those the process's umask takes away (the bits a new file made with
// source's mode gets).  The umask is learnt without changing it (other
// threads make files under it): from the kernel's status file of the
// process, or, where that does not tell it, from a file made in folder
// (the temporary folder when empty) and removed at once; where neither
// tells it, only the owner's bits are kept.  False when source's bits
// cannot be read.
bool permissionsForCopyOf(const QString &source, uint *bits, const QString &folder = QString());

// The permission bits of a file made from the files sources, where own are
// the bits it would have otherwise (those of a new file, or of the file it
// replaces): the owner keeps own's bits and always reads and writes it;
// group and others keep only what own and every source allow them (a
// source whose bits cannot be read allows them nothing).  A made file is
// so never open to more users than the files it came from, and it can
// always be made again over itself.
uint permissionsForMadeFile(uint own, const QStringList &sources);

// Tests: false makes the umask be learnt as on a system whose status file
// of the process does not tell it.
void setUmaskReadFromStatusFile(bool read);

// The permission bits of a checked copy.
enum class CopyBits {
  OfTheSource,     // the user's own file copied: see CheckedFileWriter::setCopyOf
  NoMoreOpenThanIt // a working copy made from it: see CheckedFileWriter::setNoMoreOpenThan
};

// Copies the file source to target as one checked write: target is made or
// replaced whole, or left as it was, with the permissions bits tells.
// False on any failure, with couldNotWriteText of target and the reason in
// *error when given.
bool copyFileChecked(const QString &source, const QString &target, QString *error = nullptr,
                     CopyBits bits = CopyBits::OfTheSource);

// Writes bytes to path as one checked write.  False on any failure, with the
// reason in *error when given; the older file is kept then.  When madeFrom
// is given, the bytes were made from that file: the written file is no more
// open than it (see CheckedFileWriter::setNoMoreOpenThan).
bool writeFileChecked(const QString &path, const QByteArray &bytes, QString *error = nullptr,
                      QIODevice::OpenMode mode = QIODevice::WriteOnly,
                      const QString &madeFrom = QString());

// Writes an INI settings file so that a failed write keeps the older file.
// Qt's own settings writer renames a truncated file into place when its
// buffered flush fails, so no QSettings object with pending changes may be
// bound to the real file.  Instead fill() sets the values on a scratch copy
// of the file (holding what the file holds now); the copy is written, read
// back by a fresh parser and compared, and only then its bytes replace the
// real file through the checked writer.  A file the parser reports damaged
// (a comment or a line without "=", a line cut short, binary junk, a typed
// value whose sizes its text cannot hold, a line Qt's writer cannot write
// back as it was read), or one beginning with a byte-order mark, keeps
// every key that can still be read (see parseSettingsText): the copy
// starts from those keys, and only what cannot be read is lost.  A value
// reads back as it was set when Qt's comparison says so, or when Qt
// serialises both alike (a float that is not a number equals nothing).  False (with *error: the file's
// path and the system's reason) when the file could not be written whole;
// the older file is kept then.
bool writeSettingsChecked(const QString &path, const std::function<void(QSettings &)> &fill,
                          QString *error = nullptr);

} // namespace etc
} // namespace lorb
} // namespace kiv
