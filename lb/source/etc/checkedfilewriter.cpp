#include "checkedfilewriter.h"

#include "lb/source/etc/settingsfiletext.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QAtomicInt>
#include <QMap>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryFile>
#include <QUuid>
#include <QVariant>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace kiv {
namespace lorb {
namespace etc {

CheckedFileWriter::CheckedFileWriter(const QString &path) : m_file(path) {}

CheckedFileWriter::~CheckedFileWriter() {
  if (m_file.isOpen() && !m_done)
    m_file.cancelWriting();
}

bool CheckedFileWriter::open(QIODevice::OpenMode mode) {
  m_error.clear();
  m_reason.clear();
  m_failed = false;
  m_done = false;
  if (!m_file.open(mode | QIODevice::WriteOnly)) {
    fail(QStringLiteral("cannot be created"));
    // The system's reason alone would seem to speak of the file, also
    // where the file itself may be written.
    const QString folder = folderRefusalOf(fileName());
    if (!folder.isEmpty()) {
      m_reason = folder;
      m_error = QStringLiteral("%1 cannot be created: %2").arg(fileName(), m_reason);
    }
    return false;
  }
  applyPermissionRule();
  return true;
}

void CheckedFileWriter::applyPermissionRule() {
  // The bits are set before the first byte, so a private file's bits are
  // never in a file others may read.  A file system without bits of its
  // own per file (a memory card's) refuses the change; its files have the
  // bits its mount gives them whatever is asked, so the write goes on.
  if (m_rule == PermissionRule::Usual)
    return;
  const int fd = m_file.handle();
  uint bits = 0;
  if (m_rule == PermissionRule::CopyOf &&
      permissionsForCopyOf(m_ruleSources.value(0), &bits, QFileInfo(fileName()).absolutePath())) {
    ::fchmod(fd, mode_t(bits));
    return;
  }
  struct stat own;
  if (::fstat(fd, &own) != 0)
    return;
  const uint limited = permissionsForMadeFile(uint(own.st_mode & 0777), m_ruleSources);
  if (limited != (own.st_mode & 0777))
    ::fchmod(fd, mode_t(limited));
}

void CheckedFileWriter::setCopyOf(const QString &source) {
  m_rule = PermissionRule::CopyOf;
  m_ruleSources = QStringList{source};
}

void CheckedFileWriter::setNoMoreOpenThan(const QString &source) {
  if (m_rule != PermissionRule::NoMoreOpenThan)
    m_ruleSources.clear();
  m_rule = PermissionRule::NoMoreOpenThan;
  m_ruleSources << source;
}

QIODevice *CheckedFileWriter::device() { return &m_file; }

int CheckedFileWriter::handle() const { return isOpen() ? m_file.handle() : -1; }

bool CheckedFileWriter::write(const QByteArray &bytes) {
  return write(bytes.constData(), bytes.size());
}

bool CheckedFileWriter::write(const char *data, qint64 size) {
  if (m_failed || !m_file.isOpen())
    return false;
  const qint64 written = m_file.write(data, size);
  if (written != size) {
    // A short count, or -1 when the buffer's flush stopped part-way: the
    // rest (of this write, or of the buffer) is tried once more.
    if (written >= 0 && written < size)
      tryAgainForReason(data + written, size - written);
    else
      tryAgainForReason(nullptr, 0);
    fail(QStringLiteral("could not be written"));
    return false;
  }
  return true;
}

void CheckedFileWriter::tryAgainForReason(const char *rest, qint64 size) {
  // A write that stops part-way (file size limit, full disk) comes back from
  // Qt as a short count, or, when the buffer's flush stopped part-way, as -1:
  // either way the system's error of the call that stopped is dropped, and
  // errorString() says "Unknown error".  The rest, written once more, meets
  // the same condition at its first byte, and that call reports the
  // system's reason.  The write stays failed whatever this attempt does.
  if (size > 0)
    m_file.write(rest, size);
  m_file.flush();
}

bool CheckedFileWriter::commit() {
  if (!m_file.isOpen() || m_done) {
    if (m_error.isEmpty())
      m_error = QStringLiteral("%1: not open for writing").arg(fileName());
    return false;
  }
  // The buffered tail is written here, where its failure can still be seen;
  // QSaveFile::commit() would flush it itself and ignore the result.
  if (m_failed || !m_file.flush() || m_file.error() != QFileDevice::NoError) {
    if (!m_failed) {
      tryAgainForReason(nullptr, 0); // the buffer's unwritten rest
      fail(QStringLiteral("could not be written"));
    }
    m_file.cancelWriting();
    m_file.commit(); // closes and removes the temporary file, keeps the target
    m_done = true;
    return false;
  }
  m_done = true;
  if (!m_file.commit()) {
    fail(QStringLiteral("could not replace the file"));
    return false;
  }
  return true;
}

void CheckedFileWriter::cancel() {
  if (m_file.isOpen() && !m_done) {
    m_file.cancelWriting();
    m_file.commit();
  }
  m_done = true;
}

void CheckedFileWriter::abandon() {
  if (m_file.isOpen() && !m_done && !m_failed) {
    static const char one = 0;
    tryAgainForReason(&one, 1);
    if (m_file.error() != QFileDevice::NoError)
      fail(QStringLiteral("could not be written"));
  }
  cancel();
}

bool CheckedFileWriter::isOpen() const { return m_file.isOpen() && !m_done; }

QString CheckedFileWriter::fileName() const { return m_file.fileName(); }

QString CheckedFileWriter::errorString() const { return m_error; }

QString CheckedFileWriter::reason() const { return m_reason; }

void CheckedFileWriter::fail(const QString &what) {
  m_failed = true;
  if (m_error.isEmpty()) {
    // Without an error the device's text would be "Unknown error".
    if (m_file.error() != QFileDevice::NoError)
      m_reason = m_file.errorString();
    m_error = m_reason.isEmpty() ? QStringLiteral("%1 %2").arg(fileName(), what)
                                 : QStringLiteral("%1 %2: %3").arg(fileName(), what, m_reason);
  }
}

QString couldNotWriteText(const QString &path, const QString &reason) {
  const QString file = QDir::toNativeSeparators(path);
  return reason.isEmpty() ? QStringLiteral("%1 could not be written").arg(file)
                          : QStringLiteral("%1 could not be written: %2").arg(file, reason);
}

bool folderTakesNewFiles(const QString &folder, QString *reason) {
  // A missing folder, or a file where a folder should be, fails the probe
  // with the system's own reason.
  QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("XXXXXXXX.dummy")));
  if (probe.open())
    return true;
  if (reason)
    *reason = probe.errorString();
  return false;
}

QString folderRefusalOf(const QString &path) {
  const QFileInfo target(path);
  QString reason;
  if (!target.exists() || folderTakesNewFiles(target.absolutePath(), &reason))
    return QString();
  const QString folder = QStringLiteral("the folder %1 is not writable")
                             .arg(QDir::toNativeSeparators(target.absolutePath()));
  return reason.isEmpty() ? folder : folder + QStringLiteral(": ") + reason;
}

namespace {

QAtomicInt umaskFromStatusFile(1);

// The umask as the kernel tells it in the process's status file (since
// Linux 4.7, where /proc is mounted).
bool umaskFromStatus(mode_t *mask) {
  if (!umaskFromStatusFile.loadAcquire())
    return false;
  FILE *status = std::fopen("/proc/self/status", "re");
  if (!status)
    return false;
  char line[256];
  unsigned int value = 0;
  bool found = false;
  while (!found && std::fgets(line, sizeof line, status))
    found = std::sscanf(line, "Umask: %o", &value) == 1;
  std::fclose(status);
  if (found)
    *mask = mode_t(value & 0777);
  return found;
}

// The umask as a new file shows it: a file asked for with every permission
// bit is made in folder, its bits read and the file removed at once.  The
// umask itself is never set, not even for a moment: it is one for the whole
// process, and other threads make their files under it meanwhile.
bool umaskFromNewFile(const QString &folder, mode_t *mask) {
  const QDir dir(folder.isEmpty() ? QDir::tempPath() : folder);
  for (int attempt = 0; attempt < 16; ++attempt) {
    const QByteArray probe = QFile::encodeName(dir.filePath(
        QStringLiteral(".%1.mode-probe")
            .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0777);
    if (fd < 0) {
      if (errno == EEXIST)
        continue; // a name taken: another one
      return false;
    }
    struct stat st;
    const bool read = ::fstat(fd, &st) == 0;
    ::close(fd);
    ::unlink(probe.constData());
    if (read)
      *mask = ~st.st_mode & 0777;
    return read;
  }
  return false;
}

} // namespace

void setUmaskReadFromStatusFile(bool read) { umaskFromStatusFile.storeRelease(read ? 1 : 0); }

bool permissionsForCopyOf(const QString &source, uint *bits, const QString &folder) {
  struct stat st;
  if (::stat(QFile::encodeName(source).constData(), &st) != 0)
    return false;
  mode_t mask = 0;
  // Where nothing tells the umask, the copy is kept to its owner.
  if (!umaskFromStatus(&mask) && !umaskFromNewFile(folder, &mask))
    mask = 077;
  *bits = uint(st.st_mode & 0777 & ~mask);
  return true;
}

uint permissionsForMadeFile(uint own, const QStringList &sources) {
  // What group and others may do is what every source lets them do; a
  // source whose bits cannot be read lets them do nothing.  The owner
  // keeps reading and writing whatever the sources are: a made file the
  // owner could not write could not be made again over itself (a file
  // from a read-only disc, share or archive would stop the next save).
  mode_t allowed = 0777;
  for (const QString &source : sources) {
    struct stat st;
    allowed &= ::stat(QFile::encodeName(source).constData(), &st) == 0 ? st.st_mode : 0700;
  }
  return (own & 0700) | 0600 | (own & allowed & 0077);
}

bool copyFileChecked(const QString &source, const QString &target, QString *error, CopyBits bits) {
  const auto failed = [&](const QString &reason) {
    if (error)
      *error = couldNotWriteText(target, reason);
    return false;
  };
  QFile in(source);
  const auto unreadable = [&] {
    return QStringLiteral("%1 could not be read: %2").arg(QDir::toNativeSeparators(source), in.errorString());
  };
  if (!in.open(QIODevice::ReadOnly))
    return failed(unreadable());
  CheckedFileWriter out(target);
  if (bits == CopyBits::OfTheSource)
    out.setCopyOf(source);
  else
    out.setNoMoreOpenThan(source);
  if (!out.open())
    return failed(out.reason());
  // In pieces, so a large file is never held in memory at once.
  for (;;) {
    const QByteArray piece = in.read(1 << 20);
    if (piece.isEmpty())
      break;
    if (!out.write(piece))
      return failed(out.reason());
  }
  if (in.error() != QFileDevice::NoError || !in.atEnd()) {
    out.cancel();
    return failed(unreadable());
  }
  return out.commit() || failed(out.reason());
}

bool writeFileChecked(const QString &path, const QByteArray &bytes, QString *error,
                      QIODevice::OpenMode mode, const QString &madeFrom) {
  CheckedFileWriter writer(path);
  if (!madeFrom.isEmpty())
    writer.setNoMoreOpenThan(madeFrom);
  const bool ok = writer.open(mode) && writer.write(bytes) && writer.commit();
  if (!ok && error)
    *error = writer.errorString();
  return ok;
}

namespace {

// A name beside target that no settings object of this process has seen, so
// Qt's per-file settings cache cannot answer for it.
QString scratchPath(const QFileInfo &target, const char *tag) {
  return target.absoluteDir().filePath(
      QStringLiteral(".%1.%2.%3")
          .arg(target.fileName(), QLatin1String(tag),
               QUuid::createUuid().toString(QUuid::WithoutBraces)));
}

QMap<QString, QVariant> snapshot(const QSettings &s) {
  QMap<QString, QVariant> map;
  for (const QString &key : s.allKeys())
    map.insert(key, s.value(key));
  return map;
}

// Removes the scratch files (and the lock files Qt leaves beside them).
struct ScratchFiles {
  QStringList paths;
  ~ScratchFiles() {
    for (const QString &p : paths) {
      QFile::remove(p);
      QFile::remove(p + QStringLiteral(".lock"));
    }
  }
};

QString couldNotWrite(const QString &target, const QString &reason) {
  return reason.isEmpty() ? QStringLiteral("%1 could not be written").arg(target)
                          : QStringLiteral("%1 could not be written: %2").arg(target, reason);
}

// Writes bytes to a scratch file of target.  The user knows the target, not
// the scratch file: a failure names the target, with the system's reason.
bool writeScratch(const QString &scratch, const QByteArray &bytes, const QString &target,
                  QString *error) {
  CheckedFileWriter writer(scratch);
  if (writer.open() && writer.write(bytes) && writer.commit())
    return true;
  *error = couldNotWrite(target, writer.reason());
  return false;
}

// Qt's settings writer keeps the system's reason to itself.  Where it could
// not write its scratch file whole, the same folder is written once more,
// up to a size no settings file reaches, so that the call that stops tells
// why.  Empty when this write goes through (the condition has passed).
QString reasonOfFailedWrite(const QFileInfo &target, ScratchFiles &scratch) {
  const QString probe = scratchPath(target, "p");
  scratch.paths << probe;
  CheckedFileWriter writer(probe);
  if (!writer.open())
    return writer.reason();
  const QByteArray block(64 * 1024, '\0');
  for (int i = 0; i < 16 && writer.write(block); ++i) {
  }
  if (writer.commit())
    return QString();
  return writer.reason();
}

// Qt's serialised form of a value, in one stream version.
QByteArray serialised(const QVariant &value) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out.setVersion(QDataStream::Qt_5_15);
  out << value;
  return bytes;
}

bool isList(const QVariant &v) {
  return v.userType() == QMetaType::QVariantList || v.userType() == QMetaType::QStringList;
}

bool isMap(const QVariant &v) {
  return v.userType() == QMetaType::QVariantMap || v.userType() == QMetaType::QVariantHash;
}

// Whether a value read back is the value that was set.  Qt's comparison
// says so for most (a number set reads back as its text, a list of numbers
// as a list of texts), but a value holding a number that is not a number
// (a float, a point's coordinate) never equals itself, although Qt's writer
// writes it back bit for bit: such a value is the same when Qt serialises
// both alike, and a list or a map when each of its entries is the same.
bool readsBackAs(const QVariant &read, const QVariant &set);

bool sameEntries(const QVariantList &read, const QVariantList &set) {
  if (read.size() != set.size())
    return false;
  for (int i = 0; i < read.size(); ++i)
    if (!readsBackAs(read.at(i), set.at(i)))
      return false;
  return true;
}

bool readsBackAs(const QVariant &read, const QVariant &set) {
  if (read == set || serialised(read) == serialised(set))
    return true;
  if (isList(read) && isList(set))
    return sameEntries(read.toList(), set.toList());
  if (isMap(read) && isMap(set)) {
    const QVariantMap a = read.toMap();
    const QVariantMap b = set.toMap();
    return a.keys() == b.keys() && sameEntries(a.values(), b.values());
  }
  return false;
}

// Why a copy whose file the disk took does not hold what was set: Qt's
// parser could not read it whole, or a key is missing or reads back
// otherwise (a value Qt's writer cannot write as it is).  Empty when it
// holds it.
QString reasonOfDifference(const QSettings &reread, const QMap<QString, QVariant> &expected) {
  if (reread.status() != QSettings::NoError)
    return QStringLiteral("the written text does not read back as settings");
  const QMap<QString, QVariant> read = snapshot(reread);
  for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
    if (!read.contains(it.key()))
      return QStringLiteral("the key \"%1\" is missing when the file is read back").arg(it.key());
    if (!readsBackAs(read.value(it.key()), it.value()))
      return QStringLiteral("the value of \"%1\" does not read back as it was set").arg(it.key());
  }
  for (auto it = read.cbegin(); it != read.cend(); ++it)
    if (!expected.contains(it.key()))
      return QStringLiteral("the key \"%1\" was not set but reads back").arg(it.key());
  return QString();
}

} // namespace

bool writeSettingsChecked(const QString &path, const std::function<void(QSettings &)> &fill,
                          QString *error) {
  const QFileInfo target(path);
  auto failWith = [&](const QString &text) {
    if (error)
      *error = text;
    return false;
  };
  if (!QDir().mkpath(target.absolutePath()))
    return failWith(QStringLiteral("%1: the folder cannot be created").arg(path));

  ScratchFiles scratch;
  const QString work = scratchPath(target, "w");
  const QString check = scratchPath(target, "r");
  scratch.paths << work << check;

  QByteArray current;
  if (target.exists()) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
      return failWith(QStringLiteral("%1 cannot be read: %2").arg(path, in.errorString()));
    current = in.readAll();
  }
  // A file the parser reports damaged (a comment or a line without "=", a
  // line or a section header cut short, binary junk), or one that begins
  // with a byte-order mark, still gives every key it could read.  Qt's
  // writer would keep the damage (and the mark before the first key), so
  // the copy then starts empty and takes those keys; only what cannot be
  // read is lost.  The file's text is never given to Qt's parser as it is:
  // a typed value whose sizes it cannot hold would end the process there.
  const ParsedSettings parsed = parseSettingsFile(path);
  // A file whose text could not be handed to the parser (no memory file
  // and no scratch file could hold it) is not replaced by what the caller
  // sets alone: its keys would be lost.
  if (parsed.unread)
    return failWith(QStringLiteral("%1 cannot be read: %2").arg(path, parsed.unreadReason));
  const bool damaged = parsed.damaged || parsed.byteOrderMark;
  QString why;
  if (!writeScratch(work, damaged ? QByteArray() : current, path, &why))
    return failWith(why);

  QMap<QString, QVariant> expected;
  bool synced = false;
  {
    QSettings s(work, QSettings::IniFormat);
    s.setAtomicSyncRequired(true);
    if (damaged)
      for (auto it = parsed.values.cbegin(); it != parsed.values.cend(); ++it)
        s.setValue(it.key(), it.value());
    fill(s);
    s.sync();
    synced = s.status() == QSettings::NoError;
    expected = snapshot(s);
  }

  QByteArray bytes;
  if (synced) {
    QFile written(work);
    if (!written.open(QIODevice::ReadOnly))
      return failWith(couldNotWrite(path, written.errorString()));
    bytes = written.readAll();
  }

  // Read back by a parser that has never seen the file: a truncated write
  // shows as missing or different values.  Where the disk took every byte,
  // the difference itself is the reason.
  QString difference;
  if (synced) {
    if (!writeScratch(check, bytes, path, &why))
      return failWith(why);
    QSettings reread(check, QSettings::IniFormat);
    difference = reasonOfDifference(reread, expected);
    synced = difference.isEmpty();
  }
  if (!synced) {
    const QString disk = reasonOfFailedWrite(target, scratch);
    if (!disk.isEmpty() || !difference.isEmpty())
      return failWith(couldNotWrite(path, disk.isEmpty() ? difference : disk));
    return failWith(couldNotWrite(path, QStringLiteral("Qt's settings writer could not write the "
                                                       "file and gave no reason")));
  }

  if (!writeFileChecked(path, bytes, &why))
    return failWith(why);
  return true;
}

} // namespace etc
} // namespace lorb
} // namespace kiv
