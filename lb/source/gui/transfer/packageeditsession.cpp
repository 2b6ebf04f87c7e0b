/*
 * Holds a package as a set of item files in slots, and moves it between disk, a private temporary
 * copy and the slots. Reading goes through newWorkingCopy and copyInto before m_package is
 * replaced, and saving writes m_package to the given path. The slot methods change m_package
 * through putFileIntoArea, which also invalidates the cached size of that slot. itemSize fills the
 * cache on demand, usedMemory sums it, and both the fit check in placeFiles and memoryPercent
 * build on that sum. The cache must be cleared whenever m_package is replaced.
 */
#include "lb/source/gui/transfer/packageeditsession.h"

#include "lb/source/data/datacategory.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/file/datafilecheck.h"
#include "lb/source/file/filenamerules.h"
#include "lb/source/file/fileutilities.h"
#include "lb/source/file/vdfile.h"

#include <QFile>
#include <QFileInfo>

namespace kiv {
namespace lorb {
namespace gui {

namespace {

// Compares addresses, so it relies on the category being the one shared instance. Null gives
// false.
bool isPhrase(const data::DataCategory *category) {
  return category && category == data::PhraseDataCategory::instance();
}

// Copies the whole file into the device in pieces, so a large package is
// never held in memory at once.
bool copyInto(QFile &source, QIODevice &target) {
  QByteArray buffer;
  for (;;) {
    buffer = source.read(1 << 20);
    // read() returns an empty array both at the end and on failure, so only atEnd() together with
    // a clean error state counts as a complete copy. An empty source file succeeds.
    if (buffer.isEmpty())
      return source.atEnd() && source.error() == QFileDevice::NoError;
    if (target.write(buffer) != buffer.size())
      return false;
  }
}

} // namespace

namespace {
// open() is what creates the file and fixes its unique name. Its result is not checked here;
// readFile tests isOpen() instead. The file is deleted with the object, so the owner must outlive
// every read from it.
std::unique_ptr<QTemporaryFile> newWorkingCopy() {
  auto copy = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("vq_package_XXXXXX.QPK")));
  copy->open();
  return copy;
}
} // namespace

PackageEditSession::PackageEditSession() : m_workingCopy(newWorkingCopy()) {}

QString PackageEditSession::packageExtension() { return QStringLiteral(".QPK"); }

// The text is translated once, on the first call, and keeps that language afterwards.
QString PackageEditSession::fileFilter() {
  static const QString filter = QObject::tr("Package Files (*.QPK)");
  return filter;
}

// Looked up by name on each call, so the answer follows whatever package m_package currently
// holds.
const data::KeyboardInfo *PackageEditSession::model() const {
  return data::KeyboardInfo::isKnownModel(m_package.modelName());
}

// Leaves the working copy alone. With a null model the package is default-constructed.
void PackageEditSession::initialize(const data::KeyboardInfo *model) {
  m_packageFilePath.clear();
  if (model)
    m_package = file::PackageFile(model->areaCountsByKey(), model->modelName().trimmed());
  else
    m_package = file::PackageFile();
  m_changed = false;
  m_itemSizeCache.clear();
}

PackageEditSession::ReadResult PackageEditSession::readFile(const QString &path,
                                                            const data::KeyboardInfo *fallbackModel) {
  QFile source(path);
  if (!source.open(QIODevice::ReadOnly))
    return ReadResult::ReadError;
  std::unique_ptr<QTemporaryFile> copy = newWorkingCopy();
  // The flush matters because the package is opened below by file name, not through this handle,
  // and would miss bytes still in the write buffer.
  const bool copied = copy->isOpen() && copyInto(source, *copy) && copy->flush();
  source.close();
  if (!copied)
    return ReadResult::ReadError;
  // The open package may still read its members from the old copy; it is
  // replaced below in every case, so the old copy can go now.
  m_workingCopy = std::move(copy);
  m_packageFilePath = path;

  // Opened into a local object first, so m_package is assigned only from a package that opened
  // successfully.
  file::PackageFile opened;
  ReadResult result = ReadResult::Ok;
  if (opened.open(QFileInfo(m_workingCopy->fileName()).absoluteFilePath())) {
    opened.refreshSizes();
    m_package = opened;
    m_package.setOriginPath(QFileInfo(path).absoluteFilePath());
  } else {
    // This also clears m_packageFilePath, which was set to the unreadable package's path just
    // above.
    initialize(fallbackModel);
    result = ReadResult::FormatError;
  }
  m_itemSizeCache.clear();
  return result;
}

QString PackageEditSession::proposedSavePath(const QDir &dataFolder, const QDate &today) const {
  // An absolute path comes back unchanged; a relative one is resolved against the data folder.
  if (!m_packageFilePath.isEmpty())
    return dataFolder.absoluteFilePath(m_packageFilePath);
  const QString base =
      file::validFileName(m_package.modelName() + QLatin1Char('_') + today.toString(QStringLiteral("yyMMdd")));
  return file::uniqueFileName(dataFolder, base, packageExtension(), false);
}

// Neither the session's file path nor its changed flag is updated here; setPackageFilePath and
// setChanged do that.
bool PackageEditSession::saveTo(const QString &path, QString *error) {
  m_package.dropMissingFiles();
  return m_package.save(path, error);
}

void PackageEditSession::putFileIntoArea(const data::DataCategory *category, int slot, const QString &path) {
  m_package.addItem(category->categoryKey(), slot, path);
  setCachedItemSize(category, slot, -1);
}

PackageEditSession::PlaceResult PackageEditSession::placeFiles(const data::DataCategory *category, int firstSlot,
                                                               const QStringList &paths, int slotCount) {
  PlaceResult result;
  const data::KeyboardInfo *packageModel = model();
  if (!category || !packageModel)
    return result;
  for (int i = 0; i < paths.size(); ++i) {
    const QString &path = paths.at(i);
    const int slot = firstSlot + i;
    // Loading comes before the slot and memory tests, so a bad file is reported even if its slot
    // would be past the end.
    file::FileError error = file::FileOk;
    QSharedPointer<file::AbstractFile> loaded =
        loadDataFileForModel(category, m_package.modelName(), path, &error, &result.failedReason);
    if (error != file::FileOk || !loaded) {
      // A null file without an error code is reported as a read error, so a failed load cannot
      // look like success.
      result.error = error != file::FileOk ? error : file::FileError(file::FileReadError);
      result.failedPath = path;
      break;
    }
    if (slot >= slotCount)
      break;
    if (category->hasMemoryCapacity()) {
      const quint64 capacity = quint64(quint32(packageModel->memoryCapacity(category)));
      // The new file replaces the slot's present item, so that item's size is taken off first.
      // With 1000 bytes used, 200 in the slot and a 500-byte file, 1300 are wanted; a capacity of
      // 1300 is enough, 1299 is not.
      const qint64 wanted = usedMemory(category) - itemSize(category, slot) + loaded->data().size();
      if (capacity < quint64(qMax<qint64>(0, wanted))) {
        result.memoryFull = true;
        break;
      }
    }
    putFileIntoArea(category, slot, path);
    m_changed = true;
    ++result.placed;
  }
  return result;
}

// An empty list leaves the changed flag as it was.
void PackageEditSession::clearSlots(const data::DataCategory *category, const QList<int> &slotList) {
  for (int slot : slotList) {
    putFileIntoArea(category, slot, QString());
    m_changed = true;
  }
}

int PackageEditSession::itemSize(const data::DataCategory *category, int slot) {
  const QList<int> &cached = m_itemSizeCache[category];
  if (slot >= 0 && slot < cached.size() && cached.at(slot) >= 0)
    return cached.at(slot);
  // This value stands when the slot's bytes cannot be read, which is how an empty slot gets its
  // size.
  int size = category->memoryCategoryNumber();
  QByteArray bytes;
  if (m_package.readItemBytes(category->categoryKey(), slot, &bytes) == 0) {
    QSharedPointer<file::VdFile> parsed = category->newFile();
    parsed->parse(bytes);
    size = parsed->data().size();
  }
  setCachedItemSize(category, slot, size);
  return size;
}

qint64 PackageEditSession::usedMemory(const data::DataCategory *category) {
  if (!isPhrase(category))
    return 0;
  const data::KeyboardInfo *packageModel = model();
  if (!packageModel)
    return 0;
  qint64 used = 0;
  for (int n = packageModel->firstAreaNumber(category); n <= packageModel->lastAreaNumber(category); ++n)
    used += itemSize(category, n);
  return used;
}

int PackageEditSession::memoryPercent(const data::DataCategory *category) {
  if (!isPhrase(category))
    return -1;
  const data::KeyboardInfo *packageModel = model();
  if (!packageModel)
    return -1;
  if (!category->hasMemoryCapacity())
    return 0;
  // An empty package already uses this much, so the bar measures only what lies above it. With
  // empty 1000, capacity 11000 and used 6000, the result is 5000 * 100 / 10000 = 50.
  const qint64 empty = qint64(packageModel->areaCount(category)) * category->memoryCategoryNumber();
  const qint64 capacity = packageModel->memoryCapacity(category);
  const qint64 used = usedMemory(category);
  // Also keeps the division below from having a zero or negative divisor.
  if (capacity <= empty)
    return 0;
  qint64 percent = (used - empty) * 100 / (capacity - empty);
  // Integer division drops small amounts: 50 bytes of 10000 give 0, which is raised to 1 so the
  // bar shows that something is there.
  if (percent == 0 && used != empty)
    percent = 1;
  // Phrases shorter than an empty one, or a package filled elsewhere beyond
  // the memory, would put the bar outside its range, where it keeps its old
  // value.
  return int(qBound<qint64>(0, percent, 100));
}

void PackageEditSession::setCachedItemSize(const data::DataCategory *category, int slot, int value) {
  if (slot < 0)
    return;
  QList<int> &cached = m_itemSizeCache[category];
  // -1 marks a slot not yet measured. Storing 120 for slot 3 in an empty list gives -1, -1, -1,
  // 120.
  while (cached.size() <= slot)
    cached.append(-1);
  cached[slot] = value;
}

} // namespace gui
} // namespace lorb
} // namespace kiv
