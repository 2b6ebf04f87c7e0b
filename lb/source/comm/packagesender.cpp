/*
 * Turns a package file into queued bulk sends. Both entry points load the package through a
 * private copy; checkPackage() then stops at checkCapacity(), while checkAndSendPackage() goes on
 * to sendPackage(), which runs the same check unless capacityChecked is set. Sending parses each
 * used slot for the current model and queues it with the shared wiring. An item that fails is
 * noted in a list and skipped, so the remaining ones are still queued.
 */
#include "lb/source/comm/packagesender.h"

#include "lb/source/comm/bulktargetcheck.h"
#include "lb/source/comm/genericchecker.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/data/datacategory.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/file/datafilecheck.h"
#include "lb/source/file/packagefile.h"
#include "lb/source/file/vdfile.h"
#include "lb/source/gui/messagedialog.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFile>

namespace kiv {
namespace lorb {
namespace comm {

namespace {

// Package items replace keyboard data without asking.
etc::AlwaysYesChecker *alwaysYes() { return etc::AlwaysYesChecker::shared(); }

// Copies a file into the device in pieces, so that a package of any size
// is never held whole.
bool copyInto(QFile &from, QIODevice &to) {
  constexpr qint64 Chunk = 1024 * 1024;
  while (!from.atEnd()) {
    const QByteArray piece = from.read(Chunk);
    if (piece.isEmpty() && from.error() != QFileDevice::NoError)
      return false;
    // A short write counts as a failure; otherwise a full disk could leave a truncated copy that
    // is taken for the package.
    if (to.write(piece) != piece.size())
      return false;
  }
  return from.error() == QFileDevice::NoError;
}

QString currentModelName() {
  const data::KeyboardInfo *model = data::KeyboardInfo::currentOrDefault();
  return model ? model->modelName().trimmed() : QString();
}

} // namespace

PackageSender::PackageSender(KeyboardCommunicator *communicator, QObject *parent)
    : QObject(parent), m_communicator(communicator) {}

PackageSender::~PackageSender() = default;

void PackageSender::setReceivers(QObject *receiver, const char *startedSlot,
                                 const char *finishedSlot, const char *progressSignature,
                                 const char *newCommandSignature) {
  // Only these four fields are replaced; whatever else the caller has put into the wiring stays.
  wiring.receiver = receiver;
  wiring.startedSlot = startedSlot;
  wiring.finishedSlot = finishedSlot;
  wiring.progressSlot = progressSignature;
  // Each call adds a connection, so calling twice with the same receiver would run its slot twice
  // per queued send.
  if (receiver && newCommandSignature && *newCommandSignature)
    connect(this, SIGNAL(newCommandRegistered()), receiver, newCommandSignature);
}

int PackageSender::checkPackage(const QString &packagePath) {
  file::PackageFile package;
  const int loaded = loadPackage(packagePath, &package);
  return loaded != Success ? loaded : checkCapacity(package);
}

int PackageSender::checkAndSendPackage(const QString &packagePath) {
  file::PackageFile package;
  const int loaded = loadPackage(packagePath, &package);
  return loaded != Success ? loaded : sendPackage(package);
}

int PackageSender::loadPackage(const QString &path, file::PackageFile *package) {
  QFile source(path);
  if (!source.open(QIODevice::ReadOnly))
    return CannotOpenFile;
  // A private copy keeps the user's file free while the archive is read;
  // each call copies the file anew.
  if (!m_packageCopy.isOpen() && !m_packageCopy.open())
    return CannotOpenFile;
  // Truncating does not move the file position, so without the seek a second package would be
  // written behind a gap. The flush matters because the archive is opened by name and must find
  // all the bytes on disk.
  if (!m_packageCopy.resize(0) || !m_packageCopy.seek(0) || !copyInto(source, m_packageCopy) ||
      !m_packageCopy.flush())
    return CannotOpenFile;
  if (!package->open(m_packageCopy.fileName()))
    return NotAPackage;
  package->refreshSizes();
  return Success;
}

int PackageSender::checkCapacity(const file::PackageFile &package) {
  if (!m_communicator)
    return NoCommunicator;
  const data::KeyboardInfo *model = data::KeyboardInfo::currentOrDefault();
  // A missing current model gives the same result as a package made for another one.
  if (!model || !package.isForModel(currentModelName()))
    return OtherModel;
  for (const data::AreaTableRow &row : model->areaTable()) {
    if (!row.category || !row.category->hasMemoryCapacity())
      continue;
    const QList<unsigned> sizes = m_communicator->readDataSizesSync(row.category->psCategory());
    // One size is expected per area; a differing count, such as an empty list, is treated as a
    // failed read.
    if (model->areaCount(row.category) != sizes.size())
      return SizeReadFailed;
    const int headerSize = row.category->newFile()->headerSize();
    const QString key = row.category->categoryKey();
    // 64-bit: many large items must not wrap the sum below the capacity.
    quint64 total = 0;
    // Adds up the memory as it would be after the send: a used slot counts with its new size, an
    // unused one with what the keyboard holds there now. With areas of 300 and 200 and a package
    // item of 540 for the first, of which 40 are header, the total is 500 + 200 = 700. An item
    // smaller than the header counts as 0.
    for (int i = 0; i < sizes.size(); ++i) {
      const file::PackageFile::Item item = package.itemAt(key, i);
      if (item.isUsed())
        total += quint64(qMax<qint64>(0, item.size - headerSize));
      else
        total += sizes.at(i);
    }
    const qint64 capacity = model->memoryCapacity(row.category);
    // A total equal to the capacity is already refused: 700 of 700 gives MemoryFull. A negative
    // capacity switches the check off, and testing it first keeps the unsigned cast from turning
    // it into a huge number.
    if (capacity >= 0 && total >= quint64(capacity))
      return MemoryFull;
  }
  return Success;
}

int PackageSender::sendPackage(const file::PackageFile &package) {
  if (!m_communicator)
    return NoCommunicator;
  // Skipping this also skips the test that the package suits the current model, so the flag may be
  // set only after checkPackage() succeeded for the same package.
  if (!capacityChecked) {
    const int checked = checkCapacity(package);
    if (checked != Success)
      return checked;
  }
  const data::KeyboardInfo *model = data::KeyboardInfo::currentOrDefault();
  if (!model)
    return OtherModel;
  const QString modelName = currentModelName();
  // Cleared only once the checks have passed; after an earlier return the lists still describe the
  // previous send.
  m_unreadableItems.clear();
  m_invalidItems.clear();
  m_invalidItemDetails.clear();
  for (const data::AreaTableRow &row : data::KeyboardInfo::groupRowsByDataKind(model->areaTable())) {
    const data::DataCategory *category = row.category;
    if (!category)
      continue;
    const QString key = category->categoryKey();
    for (int j = 0; j < row.areaCount; ++j) {
      QByteArray bytes;
      const int status = package.readItemBytes(key, j, &bytes);
      // Status 1 passes over the slot silently, while any other nonzero status is reported by
      // name.
      if (status == 1)
        continue;
      const QString name = package.itemSourceName(key, j);
      if (status != 0) {
        m_unreadableItems.append(name);
        continue;
      }
      QString title = QStringLiteral("Sending \"%1\"").arg(name);
      if (category->hasAreas())
        title += QStringLiteral(" to %1 %2")
                     .arg(category->displayName(),
                          model->areaLabel(category->psCategory(), sysex::PS::USER, j));
      file::FileError error = file::FileOk;
      QString reason;
      const QSharedPointer<file::AbstractFile> parsed =
          gui::parseDataFileForModel(category, modelName, bytes, &error, &reason);
      const auto *dataFile = dynamic_cast<const file::VdFile *>(parsed.data());
      // The cast yields null for a missing result as well as for a file of another type, so both
      // end up among the refused items.
      if (error != file::FileOk || !dataFile) {
        m_invalidItems.append(name);
        m_invalidItemDetails.append(gui::MessageDialog::detailWithReason(QFileInfo(name).fileName(), reason));
        continue;
      }
      // The slot number counts from the row's first area: with firstArea 10, slot 2 goes to area
      // 12.
      m_communicator->enqueueBulkSend(category->sendBlocks(*dataFile, row.firstArea + j), title,
                                      alwaysYes(), BulkTargetCheck(),
                                      QStringLiteral(":/lcd/loading.lcd"), wiring);
      emit newCommandRegistered();
    }
  }
  // Success means that the loop ran through, even when items were skipped; the caller has to look
  // at the lists to learn of those.
  return Success;
}

} // namespace comm
} // namespace lorb
} // namespace kiv
