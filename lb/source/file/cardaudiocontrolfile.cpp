/*
 * Reads, edits and writes a control file made of fixed-size records: one per audio entry, closed
 * by a trailer. parse() turns records into m_entries until it meets the trailer, and build()
 * writes the valid entries and then the trailer. Slots in the list may be used or free, so callers
 * address them by raw index or by rank among the used or free ones, which the indexOf methods
 * translate. Methods that take a QDir match entries with audio files on disk and do not save the
 * control file.
 */
#include "lb/source/file/cardaudiocontrolfile.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include "lb/source/etc/fileprotection.h"

namespace kiv {
namespace lorb {
namespace file {

namespace {

constexpr int StateOffset = 20;
constexpr int NumberOffset = 21;

// A field's text: UTF-8 up to the first zero byte.
QString fieldText(const char *field, int size) {
  int length = 0;
  while (length < size && field[length] != '\0')
    ++length;
  return QString::fromUtf8(field, length);
}

// A name that stays one plain file name inside its folder.
bool isSafeNamePart(const QString &text) {
  if (text.contains(QLatin1String("..")))
    return false;
  for (const QChar c : text) {
    const ushort u = c.unicode();
    if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0) || c == QLatin1Char('/') ||
        c == QLatin1Char('\\'))
      return false;
  }
  return true;
}

void putText(QByteArray &record, int offset, const QString &text, int size) {
  // Replaces as many bytes as it inserts, so the record keeps its length and the rest of a short
  // field keeps its fill.
  const QByteArray bytes = text.toLatin1().left(size);
  record.replace(offset, bytes.size(), bytes);
}

} // namespace

// ---------------------------------------------------------------- entry

bool CardAudioEntry::isValid() const {
  // The cast turns a negative rate code into a huge number, so one comparison limits it to 0..2.
  return name.size() <= MaxName && extension.size() <= MaxExtension && title.size() <= MaxTitle &&
         unsigned(rateCode) <= 2u && isSafeNamePart(name) && isSafeNamePart(extension);
}

CardAudioEntry CardAudioEntry::fromBytes(const char *record) {
  CardAudioEntry e;
  e.name = fieldText(record, 8);
  e.extension = fieldText(record + 8, 3);
  e.rateCode = quint8(record[11]);
  e.dataLength = qint32(qFromLittleEndian<quint32>(record + 12));
  e.duration = qint32(qFromLittleEndian<quint32>(record + 16));
  e.title = fieldText(record + 20, 12);
  return e;
}

QByteArray CardAudioEntry::toBytes() const {
  QByteArray record(RecordSize, '\0');
  putText(record, 0, name, MaxName);
  putText(record, 8, extension, MaxExtension);
  record[11] = char(rateCode & 0xFF);
  qToLittleEndian<quint32>(quint32(dataLength), record.data() + 12);
  qToLittleEndian<quint32>(quint32(duration), record.data() + 16);
  // The title is filled with spaces, while a short name or extension keeps zero bytes. A title
  // read back therefore carries trailing spaces, which titleExists() has to ignore.
  QString padded = title;
  while (padded.size() < MaxTitle)
    padded.append(QLatin1Char(' '));
  putText(record, 20, padded, MaxTitle);
  return record;
}

// ---------------------------------------------------------------- trailer

CardAudioTrailer CardAudioTrailer::init(int flag, int number) {
  CardAudioTrailer t;
  if (flag != 0) {
    t.state = 255;
    t.number = 255;
  } else {
    t.state = 0;
    t.number = qBound(0, number, 99);
  }
  return t;
}

QByteArray CardAudioTrailer::toBytes() const {
  // Byte 11, the rate code of an entry, is 0xFF here, and isValid() rejects a rate of 255, so no
  // valid entry can look like a trailer.
  QByteArray record(CardAudioEntry::RecordSize, char(0xFF));
  record.replace(12, 8, QByteArray(8, '\0'));
  if (state == 255) {
    record[StateOffset] = char(0xFF);
    record[NumberOffset] = char(0xFF);
  } else {
    record[StateOffset] = 0;
    record[NumberOffset] = char(qBound(0, number, 99));
  }
  return record;
}

// ---------------------------------------------------------------- file

CardAudioControlFile::CardAudioControlFile(const CardAudioTrailer &trailer) : m_trailer(trailer) {}

void CardAudioControlFile::adoptModelVersion() {
  m_entries.clear();
  // The old number may stay: toBytes() writes 0xFF for it whenever state is 255.
  m_trailer.state = 255;
}

bool CardAudioControlFile::isTrailerRecord(const QByteArray &record) {
  if (record.size() != CardAudioEntry::RecordSize)
    return false;
  // The pattern supplies the fixed bytes. The state and number bytes are skipped in the loop and
  // must then pair up as 0 with 0..99 or 255 with 255.
  const QByteArray pattern = CardAudioTrailer::init(255, 255).toBytes();
  for (int i = 0; i < record.size(); ++i) {
    if (i == StateOffset || i == NumberOffset)
      continue;
    if (record[i] != pattern[i])
      return false;
  }
  const quint8 state = quint8(record[StateOffset]);
  const quint8 number = quint8(record[NumberOffset]);
  return (state == 0x00 && number < 100) || (state == 0xFF && number == 0xFF);
}

bool CardAudioControlFile::isOwnTrailerRecord(const QByteArray &record) const {
  return record == m_trailer.toBytes();
}

// An empty image is accepted as an empty list. An image without a trailer leaves m_trailer as it
// was, and on a bad record the entries read before it stay in the list.
FileError CardAudioControlFile::parse(const QByteArray &image) {
  m_entries.clear();
  if (image.size() % CardAudioEntry::RecordSize != 0)
    return FileFormatError;
  for (int offset = 0; offset < image.size(); offset += CardAudioEntry::RecordSize) {
    const QByteArray record = image.mid(offset, CardAudioEntry::RecordSize);
    if (isTrailerRecord(record)) {
      // Records after the trailer are ignored.
      const quint8 state = quint8(record[StateOffset]);
      m_trailer.state = state != 0 ? 255 : 0;
      // A stored 255 becomes 99 here but is still written back as 0xFF, since state 255 decides in
      // toBytes().
      m_trailer.number = qMin(int(quint8(record[NumberOffset])), 99);
      return FileOk;
    }
    const CardAudioEntry entry = CardAudioEntry::fromBytes(record.constData());
    if (!entry.isValid())
      return FileFormatError;
    m_entries.append(entry);
  }
  return FileOk;
}

FileError CardAudioControlFile::build(QByteArray &out) {
  out.clear();
  // Invalid entries are left out of the output but stay in the list. The trailer goes last because
  // parse() stops there.
  for (const CardAudioEntry &e : qAsConst(m_entries)) {
    if (e.isValid())
      out.append(e.toBytes());
  }
  out.append(m_trailer.toBytes());
  return FileOk;
}

bool CardAudioControlFile::versionMatchesModel() const {
  // No version is compared: the answer is whether every entry is valid, so an empty list matches.
  for (const CardAudioEntry &e : m_entries) {
    if (!e.isValid())
      return false;
  }
  return true;
}

int CardAudioControlFile::indexOfUsedEntry(int n) const {
  if (n < 0)
    return -1;
  for (int i = 0; i < m_entries.size(); ++i) {
    // n drops only at used slots, because && skips the decrement elsewhere. For used, free, used
    // and n = 1: index 0 lowers n to 0, index 1 is passed over, index 2 is returned.
    if (m_entries.at(i).isUsed() && n-- == 0)
      return i;
  }
  return -1;
}

int CardAudioControlFile::indexOfFreeEntry(int n) const {
  if (n < 0)
    return -1;
  for (int i = 0; i < m_entries.size(); ++i) {
    if (!m_entries.at(i).isUsed() && n-- == 0)
      return i;
  }
  return -1;
}

CardAudioEntry *CardAudioControlFile::usedEntryAt(int n) {
  const int i = indexOfUsedEntry(n);
  // The pointer leads into m_entries; do not keep it across a change to the list.
  return i < 0 ? nullptr : &m_entries[i];
}

CardAudioEntry *CardAudioControlFile::freeEntryAt(int n) {
  const int i = indexOfFreeEntry(n);
  return i < 0 ? nullptr : &m_entries[i];
}

bool CardAudioControlFile::containsEntry(const CardAudioEntry &entry) const {
  return m_entries.contains(entry);
}

CardAudioEntry *CardAudioControlFile::entryForPath(const QDir &folder, const QString &path) {
  const QString wanted = QFileInfo(path).absoluteFilePath();
  for (CardAudioEntry &e : m_entries) {
    if (e.isUsed() && e.isValid() && folder.absoluteFilePath(e.fileName()) == wanted)
      return &e;
  }
  return nullptr;
}

void CardAudioControlFile::appendEntry(const CardAudioEntry &entry) { m_entries.append(entry); }

void CardAudioControlFile::replaceEntry(int n, const CardAudioEntry &entry) {
  replaceEntryAt(indexOfUsedEntry(n), entry);
}

void CardAudioControlFile::replaceEntryAt(int index, const CardAudioEntry &entry) {
  if (index >= 0 && index < m_entries.size())
    m_entries[index] = entry;
}

void CardAudioControlFile::removeUsedEntry(int n) { removeEntryAt(indexOfUsedEntry(n)); }

void CardAudioControlFile::removeEntryAt(int index) {
  if (index >= 0 && index < m_entries.size())
    m_entries.removeAt(index);
}

bool CardAudioControlFile::removeUsedEntryFile(const QDir &folder, int n) {
  // n is looked up in the list, so the file has to be removed before removeUsedEntry() drops the
  // entry.
  const CardAudioEntry *entry = usedEntryAt(n);
  return entry && removeEntryFile(folder, *entry);
}

bool CardAudioControlFile::removeEntryFile(const QDir &folder, const CardAudioEntry &entry) {
  if (!entry.isValid())
    return false;
  const QString path = folder.absoluteFilePath(entry.fileName());
  // Only a file directly inside the card folder is ever deleted.
  const QFileInfo info(path);
  if (QDir::cleanPath(info.absolutePath()) != QDir::cleanPath(folder.absolutePath()) ||
      !info.isFile())
    return false;
  etc::unhideAndUnprotectFile(path);
  return QFile::remove(path);
}

void CardAudioControlFile::dropMissingEntries(const QDir &folder) {
  // Going backwards keeps the indexes still to be visited valid after a removal. Free slots are
  // kept.
  for (int i = m_entries.size() - 1; i >= 0; --i) {
    const CardAudioEntry &e = m_entries.at(i);
    if (e.isUsed() && !QFileInfo::exists(folder.absoluteFilePath(e.fileName())))
      m_entries.removeAt(i);
  }
}

QString CardAudioControlFile::trimmedRight(const QString &text) {
  int end = text.size();
  while (end > 0 && text.at(end - 1).isSpace())
    --end;
  return text.left(end);
}

bool CardAudioControlFile::titleExists(const QString &title) const {
  const QString wanted = trimmedRight(title);
  for (const CardAudioEntry &e : m_entries) {
    if (trimmedRight(e.title) == wanted)
      return true;
  }
  return false;
}

QString CardAudioControlFile::uniqueTitle(const QString &title) const {
  if (!titleExists(title))
    return title;
  for (int i = 2;; ++i) {
    const QString suffix = QStringLiteral("(%1)").arg(i);
    QString base = title.trimmed();
    // The base is cut so that the suffix still fits. With a limit of 12 and "Summer Night" taken,
    // 12 + 3 exceeds 11, the base becomes "Summer Ni" and the candidate "Summer Ni(2)". Each round
    // starts again from the full title, so suffixes do not pile up.
    if (base.size() + suffix.size() > CardAudioEntry::MaxTitle - 1)
      base = base.left(CardAudioEntry::MaxTitle - suffix.size());
    const QString candidate = base + suffix;
    if (!titleExists(candidate))
      return candidate;
  }
}

FileError CardAudioControlFile::saveToFolder(const QString &path) {
  // The file is unprotected for the replacement and hidden again whatever saveAs() returns, so an
  // old file left in place by a failed save is protected again too.
  etc::unhideAndUnprotectFile(path);
  const FileError result = saveAs(path);
  etc::hideAndProtectFile(path);
  return result;
}

FileError CardAudioControlFile::loadFromFolder(const QString &path) { return load(path); }

} // namespace file
} // namespace lorb
} // namespace kiv
