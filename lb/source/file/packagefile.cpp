#include "lb/source/file/packagefile.h"

#include "lb/source/data/keyboardinfo.h"
#include "lb/source/etc/checkedfilewriter.h"
#include "lb/source/etc/zipdeviceio.h"
#include "lb/source/etc/ziphandler.h"
#include "lb/source/file/filenamerules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>

#include <algorithm>

namespace kiv {
namespace lorb {
namespace file {

namespace {

using etc::ZipHandler;

const QLatin1String VersionKey("VERSION");
const QLatin1String ModelNameKey("MODELNAME");
const QLatin1String SupportedVersion("1");

void registerMetaType() {
  static const int id = qRegisterMetaType<PackageFile>("kiv::lorb::file::PackageFile");
  Q_UNUSED(id)
}

// What follows the last "." of the last path component; empty without one.
QString suffixOf(const QString &path) {
  QString last = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
  const int dot = last.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : last.mid(dot + 1);
}

// Room per slot in an index: two ":", a member name (looked-up names stay
// below 256 bytes) and the hexadecimal of a long item name.
constexpr qint64 IndexBytesPerSlot = 2048;
// Room for the header lines and the keys.
constexpr qint64 IndexHeaderBytes = 64 * 1024;

// The most user areas of one category and of all categories together, on
// any known model.
struct SlotBounds {
  int perKey = 0;
  int total = 0;
};

const SlotBounds &slotBounds() {
  static const SlotBounds bounds = [] {
    SlotBounds b;
    for (const data::KeyboardInfo *model : data::KeyboardInfo::knownModels()) {
      int total = 0;
      for (const data::AreaTableRow &row : model->areaTable()) {
        b.perKey = std::max(b.perKey, row.areaCount);
        total += std::max(0, row.areaCount);
      }
      b.total = std::max(b.total, total);
    }
    return b;
  }();
  return bounds;
}

int hexDigit(QChar c) {
  const ushort u = c.unicode();
  if (u >= '0' && u <= '9')
    return u - '0';
  if (u >= 'a' && u <= 'f')
    return u - 'a' + 10;
  if (u >= 'A' && u <= 'F')
    return u - 'A' + 10;
  return -1;
}

} // namespace

void PackageFile::CategoryItems::setItem(int slot, const Item &item) {
  if (slot < 0)
    return;
  while (items.size() <= slot)
    items.append(Item());
  items[slot] = item;
}

QString PackageFile::headerLine() { return QStringLiteral("ORNAK KIV LORBHANDLER PACKAGE FILE"); }

QString PackageFile::indexMemberName() { return QStringLiteral("package.dat"); }

int PackageFile::maxSlotsPerKey() { return slotBounds().perKey; }

int PackageFile::maxSlots() { return slotBounds().total; }

qint64 PackageFile::maxIndexBytes() { return IndexHeaderBytes + qint64(maxSlots()) * IndexBytesPerSlot; }

PackageFile::PackageFile() { registerMetaType(); }

PackageFile::PackageFile(const QList<QPair<QString, int>> &rows, const QString &modelName)
    : m_modelName(modelName) {
  registerMetaType();
  for (const auto &row : rows) {
    if (row.second <= 0)
      continue;
    CategoryItems entry;
    entry.key = row.first;
    for (int i = 0; i < row.second; ++i)
      entry.items.append(Item());
    m_entries.insert(row.first, entry);
  }
}

// ----- reading

bool PackageFile::open(const QString &path) {
  const QByteArray index = readIndexBytes(path);
  if (index.isEmpty())
    return false;
  m_filePath = path;
  m_originPath.clear();
  return parseIndex(index);
}

QByteArray PackageFile::readIndexBytes(const QString &archivePath) {
  QByteArray bytes;
  if (ZipHandler::readEntry(archivePath, indexMemberName(), &bytes, maxIndexBytes()) !=
      ZipHandler::Error::Success)
    return QByteArray();
  return bytes;
}

QByteArray PackageFile::readMember(unzFile archive, const QString &memberName) {
  QByteArray bytes;
  if (!ZipHandler::locate(archive, memberName) || !ZipHandler::readCurrentEntry(archive, &bytes))
    return QByteArray();
  return bytes;
}

QByteArray PackageFile::readFile(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return QByteArray();
  return f.readAll();
}

QStringList PackageFile::splitIndexLines(const QByteArray &bytes) {
  const QString text = QString::fromLocal8Bit(bytes);
  QStringList lines;
  for (QString line : text.split(QLatin1Char('\n'))) {
    if (line.endsWith(QLatin1Char('\r')))
      line.chop(1);
    if (line.isEmpty())
      break;
    lines.append(line);
  }
  return lines;
}

bool PackageFile::parseHeader(const QStringList &lines) {
  if (lines.size() < 3 || lines.at(0) != headerLine())
    return false;
  const QStringList version = lines.at(1).split(QLatin1Char(':'), Qt::KeepEmptyParts);
  if (version.size() != 2 || version.at(0) != VersionKey || version.at(1) != SupportedVersion)
    return false;
  const QStringList model = lines.at(2).split(QLatin1Char(':'), Qt::KeepEmptyParts);
  if (model.size() != 2 || model.at(0) != ModelNameKey || model.at(1).isEmpty())
    return false;
  m_modelName = model.at(1);
  return true;
}

bool PackageFile::entryLinesWithinBounds(const QStringList &lines) {
  const qint64 perKey = maxSlotsPerKey();
  const qint64 total = maxSlots();
  qint64 slotCount = 0;
  qint64 entries = 0;
  for (int i = 3; i < lines.size(); ++i) {
    // Fields are counted, not split: a line of millions of slots costs
    // nothing before it is refused.
    const qint64 fields = qint64(lines.at(i).count(QLatin1Char(':'))) + 1;
    if (fields % 2 == 0)
      continue; // skipped when decoded
    const qint64 lineSlots = (fields - 1) / 2;
    slotCount += lineSlots;
    ++entries;
    if (lineSlots > perKey || slotCount > total || entries > total)
      return false;
  }
  return true;
}

bool PackageFile::parseIndex(const QByteArray &bytes) {
  if (bytes.size() > maxIndexBytes())
    return false;
  const QStringList lines = splitIndexLines(bytes);
  if (lines.size() < 3 || !entryLinesWithinBounds(lines) || !parseHeader(lines))
    return false;
  m_entries.clear();
  for (int i = 3; i < lines.size(); ++i) {
    CategoryItems entry;
    if (decodeEntryLine(lines.at(i), &entry))
      m_entries.insert(entry.key, entry);
  }
  return true;
}

bool PackageFile::openIndexFile(const QString &path) {
  const QByteArray bytes = readFile(path);
  return !bytes.isEmpty() && parseIndex(bytes);
}

QString PackageFile::encodeName(const QString &name) {
  return QString::fromLatin1(name.toUtf8().toHex());
}

QString PackageFile::decodeName(const QString &hex) {
  QByteArray bytes;
  for (int i = 0; i + 1 < hex.size(); i += 2) {
    const int high = hexDigit(hex.at(i));
    const int low = hexDigit(hex.at(i + 1));
    if (high < 0 || low < 0)
      break;
    if (high == 0 && low == 0)
      break; // a zero byte ends the name
    bytes.append(char(high * 16 + low));
  }
  return QString::fromUtf8(bytes);
}

bool PackageFile::decodeEntryLine(const QString &line, CategoryItems *entry) {
  const QStringList fields = line.split(QLatin1Char(':'), Qt::KeepEmptyParts);
  if (fields.isEmpty() || fields.size() % 2 == 0)
    return false;
  CategoryItems decoded;
  decoded.key = fields.at(0);
  for (int i = 1; i + 1 < fields.size(); i += 2) {
    Item item;
    item.inArchive = true;
    item.memberName = fields.at(i);
    item.name = decodeName(fields.at(i + 1));
    item.size = -1;
    decoded.items.append(item);
  }
  if (entry)
    *entry = decoded;
  return true;
}

bool PackageFile::refreshSizes() {
  unzFile archive = ZipHandler::openArchive(m_filePath);
  if (!archive)
    return false;
  bool all = true;
  for (CategoryItems &entry : m_entries) {
    for (Item &item : entry.items) {
      unz_file_info64 info{};
      if (!item.memberName.isEmpty() && ZipHandler::locate(archive, item.memberName) &&
          ZipHandler::currentEntryName(archive, &info, nullptr))
        item.size = qint64(info.uncompressed_size);
      else
        all = false;
    }
  }
  unzClose(archive);
  return all;
}

bool PackageFile::isForModel(const QString &modelName) const {
  return modelName.trimmed() == m_modelName.trimmed();
}

// ----- slots

PackageFile::CategoryItems *PackageFile::items(const QString &key) {
  auto it = m_entries.find(key);
  return it == m_entries.end() ? nullptr : &it.value();
}

const PackageFile::CategoryItems *PackageFile::items(const QString &key) const {
  auto it = m_entries.constFind(key);
  return it == m_entries.constEnd() ? nullptr : &it.value();
}

PackageFile::Item PackageFile::itemAt(const QString &key, int slot) const {
  const CategoryItems *entry = items(key);
  if (!entry || slot < 0 || slot >= entry->items.size())
    return Item();
  return entry->items.at(slot);
}

QString PackageFile::itemSourceName(const QString &key, int slot) const {
  const Item item = itemAt(key, slot);
  return item.isPcItem() ? item.filePath : item.name;
}

void PackageFile::addItem(const QString &key, int slot, const QString &path) {
  if (slot < 0)
    return;
  Item item;
  const QFileInfo info(path);
  const bool exists = !path.isEmpty() && info.isFile();
  if (exists) {
    item.filePath = path;
    item.inArchive = false;
    item.name = info.fileName();
    item.size = info.size();
  }
  if (CategoryItems *entry = items(key)) {
    entry->setItem(slot, item);
    return;
  }
  if (!exists)
    return;
  CategoryItems entry;
  entry.key = key;
  entry.setItem(slot, item);
  m_entries.insert(key, entry);
}

void PackageFile::dropMissingFiles() {
  for (CategoryItems &entry : m_entries)
    for (int i = 0; i < entry.items.size(); ++i)
      if (entry.items.at(i).isPcItem() && !QFileInfo(entry.items.at(i).filePath).isFile())
        addItem(entry.key, i, QString());
}

bool PackageFile::isEmpty() const {
  for (const CategoryItems &entry : m_entries)
    for (const Item &item : entry.items)
      if (item.isUsed())
        return false;
  return true;
}

int PackageFile::readItemBytes(const QString &key, int slot, QByteArray *bytes) const {
  const Item item = itemAt(key, slot);
  if (item.isPcItem()) {
    if (bytes)
      *bytes = readFile(item.filePath);
    return 0;
  }
  if (item.memberName.isEmpty())
    return 1;
  return ZipHandler::readEntry(m_filePath, item.memberName, bytes) == ZipHandler::Error::Success ? 0
                                                                                                   : 2;
}

// ----- writing

QString PackageFile::memberName(const CategoryItems &entry, int slot) {
  if (slot < 0 || slot >= entry.items.size())
    return QString();
  const Item &item = entry.items.at(slot);
  const QString source = item.isPcItem() ? item.filePath : item.memberName;
  if (source.isEmpty())
    return QString();
  // The suffix of a member read from another archive is outside input: a
  // separator or a ":" in it would make a member that leaves its folder
  // when extracted, or an index line that no longer parses.
  QString suffix = suffixOf(source);
  if (!suffix.isEmpty())
    suffix = validFileName(suffix);
  return QStringLiteral("%1.%2").arg(slot).arg(suffix);
}

QMap<QString, QStringList> PackageFile::archiveMemberNames() const {
  // Two keys whose items share a suffix (or have none, or differ in letter
  // case only) would write one member name twice, and the reader would find
  // one slot's data for both.  The archive's lookup ignores letter case, so
  // names are compared without it.
  QSet<QString> used{indexMemberName().toCaseFolded()};
  QMap<QString, QStringList> names;
  for (const CategoryItems &entry : m_entries) {
    QStringList &list = names[entry.key];
    for (int i = 0; i < entry.items.size(); ++i) {
      QString name = memberName(entry, i);
      if (!name.isEmpty()) {
        const QString suffix = name.mid(name.indexOf(QLatin1Char('.')) + 1);
        for (int n = 2; used.contains(name.toCaseFolded()); ++n)
          name = QStringLiteral("%1-%2.%3").arg(QString::number(i), QString::number(n), suffix);
        used.insert(name.toCaseFolded());
      }
      list.append(name);
    }
  }
  return names;
}

QString PackageFile::encodeEntryLine(const CategoryItems &entry, const QStringList &memberNames) {
  QString line = entry.key;
  for (int i = 0; i < entry.items.size(); ++i)
    line += QLatin1Char(':') + memberNames.value(i) + QLatin1Char(':') +
            encodeName(entry.items.at(i).name);
  return line;
}

QString PackageFile::encodeEntryLine(const CategoryItems &entry) {
  QStringList names;
  for (int i = 0; i < entry.items.size(); ++i)
    names.append(memberName(entry, i));
  return encodeEntryLine(entry, names);
}

QByteArray PackageFile::packageDatText() const {
  QString text = headerLine() + QLatin1Char('\n');
  text += VersionKey + QLatin1Char(':') + SupportedVersion + QLatin1Char('\n');
  text += ModelNameKey + QLatin1Char(':') + m_modelName + QLatin1Char('\n');
  const QMap<QString, QStringList> names = archiveMemberNames();
  for (const CategoryItems &entry : m_entries)
    text += encodeEntryLine(entry, names.value(entry.key)) + QLatin1Char('\n');
  return text.toLocal8Bit();
}

bool PackageFile::addMember(zipFile archive, const QString &memberName, const QByteArray &bytes) {
  if (!archive)
    return false;
  const QByteArray name = memberName.toLocal8Bit();
  // All date and time fields zero: stored as DOS time 0, date 0x0020.
  zip_fileinfo info{};
  if (zipOpenNewFileInZip(archive, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                          Z_DEFLATED, Z_DEFAULT_COMPRESSION) != ZIP_OK)
    return false;
  bool ok = true;
  // minizip takes at most an unsigned int per call.
  constexpr int Chunk = 1 << 20;
  for (int pos = 0; ok && pos < bytes.size(); pos += Chunk) {
    const int n = qMin(Chunk, bytes.size() - pos);
    ok = zipWriteInFileInZip(archive, bytes.constData() + pos, unsigned(n)) == ZIP_OK;
  }
  const bool closed = zipCloseFileInZip(archive) == ZIP_OK;
  return ok && closed;
}

bool PackageFile::addFileMember(zipFile archive, const QString &memberName, const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return false;
  return addMember(archive, memberName, f.readAll());
}

bool PackageFile::addFileMembers(zipFile archive, const QStringList &memberNames,
                                 const QStringList &paths) {
  if (memberNames.size() != paths.size())
    return false;
  for (int i = 0; i < paths.size(); ++i)
    if (!addFileMember(archive, memberNames.at(i), paths.at(i)))
      return false;
  return true;
}

bool PackageFile::slotData(const CategoryItems &entry, int slot, const PackageFile &previous,
                           QByteArray *data, bool *skip) const {
  *skip = true;
  // An item is written by its data, not its name: an item whose name is
  // empty (or was undecodable in the index it came from) keeps its data.
  const Item &item = entry.items.at(slot);
  if (item.isPcItem()) {
    if (item.filePath.isEmpty())
      return true;
    QFile f(item.filePath);
    if (!f.open(QIODevice::ReadOnly))
      return false;
    *data = f.readAll();
    if (f.error() != QFileDevice::NoError || data->size() != f.size())
      return false;
    *skip = false;
    return true;
  }
  if (item.memberName.isEmpty())
    return true;
  // The member the previous archive's index names for this slot; else the
  // item's own member of that archive.  The index lists the slot either
  // way, so its data must come along.
  QString member = previous.itemAt(entry.key, slot).memberName;
  if (member.isEmpty())
    member = item.memberName;
  // A member of the previous archive that cannot be read fails the save
  // instead of leaving a damaged or empty member behind.
  if (ZipHandler::readEntry(m_filePath, member, data) != ZipHandler::Error::Success)
    return false;
  *skip = false;
  return true;
}

bool PackageFile::save(const QString &destination, QString *error) const {
  const QString target = QFileInfo(destination).absoluteFilePath();
  // The user is told the package that was not written and why.
  const auto failed = [&](const QString &reason) {
    if (error)
      *error = etc::couldNotWriteText(destination.isEmpty() ? destination : target, reason);
    return false;
  };
  if (destination.isEmpty())
    return failed(QStringLiteral("no file name"));
  PackageFile previous;
  if (!m_filePath.isEmpty() && !previous.open(m_filePath))
    return failed(QStringLiteral("%1 could not be read").arg(QDir::toNativeSeparators(m_filePath)));

  // The new archive goes to a temporary file beside the destination; it
  // replaces the destination only when everything was written.
  etc::CheckedFileWriter out(target);
  // The package holds the bytes of the files its items came from: it is no
  // more open than any of them.
  for (const CategoryItems &entry : m_entries)
    for (const Item &item : entry.items) {
      if (item.isPcItem() && !item.filePath.isEmpty())
        out.setNoMoreOpenThan(item.filePath);
      else if (!item.isPcItem() && !item.memberName.isEmpty() && !m_filePath.isEmpty())
        out.setNoMoreOpenThan(originPath());
    }
  if (!out.open())
    return failed(out.reason());
  zipFile archive = etc::zipCreateOnDevice(out.device());
  if (!archive)
    return failed(QString());
  QString unreadable;
  bool ok = addMember(archive, indexMemberName(), packageDatText());
  const QMap<QString, QStringList> names = archiveMemberNames();
  for (auto entry = m_entries.cbegin(); ok && entry != m_entries.cend(); ++entry) {
    const QStringList entryNames = names.value(entry.key());
    for (int i = 0; ok && i < entry->items.size(); ++i) {
      QByteArray data;
      bool skip = true;
      ok = slotData(*entry, i, previous, &data, &skip);
      if (!ok) {
        const Item &item = entry->items.at(i);
        unreadable = item.isPcItem() ? item.filePath : m_filePath;
      } else if (!skip) {
        ok = addMember(archive, entryNames.value(i), data);
      }
    }
  }
  const bool closed = zipClose(archive, nullptr) == ZIP_OK;
  // An unfinished archive is dropped: the destination stays as it was.
  if (!unreadable.isEmpty()) {
    out.cancel();
    return failed(QStringLiteral("%1 could not be read").arg(QDir::toNativeSeparators(unreadable)));
  }
  if (ok && closed)
    return out.commit() || failed(out.reason());
  // The archive stopped: most often a write of it failed (full disk, file
  // size limit), whose reason the archive writer does not keep.
  out.abandon();
  return failed(out.reason());
}

} // namespace file
} // namespace lorb
} // namespace kiv
