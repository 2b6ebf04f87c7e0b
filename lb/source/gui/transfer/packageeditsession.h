#pragma once
// The package being edited on the package-edit page, without its widgets:
// the package with its working copy, the file it came from, whether it has
// unsaved changes, and the item sizes the phrase memory bar is computed
// from.  The package contents view shows it and turns its results into
// messages; tests drive it directly.
//
// A package file is never opened where it lies: its bytes are copied into a
// private working copy first and the package reads its members from there,
// so saving over the user's file cannot pull the ground from under the
// members that are still to be copied into the new archive.

#include "lb/source/file/fileerror.h"
#include "lb/source/file/packagefile.h"

#include <QDate>
#include <QDir>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <memory>

namespace kiv {
namespace lorb {
namespace data {
class DataCategory;
class KeyboardInfo;
} // namespace data
namespace gui {

class PackageEditSession {
public:
  PackageEditSession();

  // Extension and dialog filter of package files.
  static QString packageExtension();
  static QString fileFilter();

  // ----- the package as a whole
  file::PackageFile &package() { return m_package; }
  const file::PackageFile &package() const { return m_package; }
  // The package file on disk; empty for a package never read or saved.
  QString packageFilePath() const { return m_packageFilePath; }
  void setPackageFilePath(const QString &path) { m_packageFilePath = path; }
  bool isChanged() const { return m_changed; }
  void setChanged(bool changed) { m_changed = changed; }
  // The model description of the package's model name; null when no model
  // has that name (a package from elsewhere, or none yet).
  const data::KeyboardInfo *model() const;

  // A new package with empty slots for every category of the model; no
  // file, no changes.
  void initialize(const data::KeyboardInfo *model);

  enum class ReadResult { Ok, ReadError, FormatError };
  // Reads a package file through the working copy.  ReadError: the file
  // cannot be read; nothing changed.  FormatError: no package; the session
  // holds a new empty package for fallbackModel and no file.  Ok: the
  // package is the file's, its archive sizes read, and the file is the
  // session's.  The item size cache is cleared except after ReadError.
  ReadResult readFile(const QString &path, const data::KeyboardInfo *fallbackModel);

  // The name a save proposes: the file read or saved last, else a free name
  // "<model>_<yyMMdd>.QPK" (numbered "(2)", "(3)" ... when taken) in the
  // data folder.  The model name comes from the package file and may hold
  // anything, so it passes the file-name rules first.
  QString proposedSavePath(const QDir &dataFolder, const QDate &today) const;
  // Drops the slots whose PC files are gone and writes the archive to path.
  // False when it could not be written, with *error naming path and the
  // reason.
  bool saveTo(const QString &path, QString *error = nullptr);

  // ----- slots
  // Puts the file into the slot (an empty path empties it) and forgets the
  // slot's measured size.  Does not mark the package changed.
  void putFileIntoArea(const data::DataCategory *category, int slot, const QString &path);

  // Result of placing dropped files.
  struct PlaceResult {
    int placed = 0;                // files put into slots
    file::FileError error = file::FileError(0); // why the loop stopped on a file
    QString failedPath;            // that file
    QString failedReason;          // what is wrong with it, when known
    bool memoryFull = false;       // a phrase would not have fitted
  };
  // Places the files into consecutive slots from firstSlot: each file is
  // loaded and checked for the category and the package's model first; the
  // loop stops at the first file that fails, at the end of the slots
  // (slotCount) or when the category's memory would overflow.  Every placed
  // file marks the package changed.  Requires model().
  PlaceResult placeFiles(const data::DataCategory *category, int firstSlot, const QStringList &paths,
                         int slotCount);
  // Empties the slots and marks the package changed (even when they were
  // empty already).
  void clearSlots(const data::DataCategory *category, const QList<int> &slotList);

  // ----- sizes and memory
  // The keyboard-memory size of the slot's item: the data bytes of its file,
  // or the category's memory category number for an empty slot.  Cached
  // until the slot changes or the package is replaced.
  int itemSize(const data::DataCategory *category, int slot);
  // The sum of the item sizes over the category's user areas of the
  // package's model; 0 for any category but the phrase category or without
  // a model.
  qint64 usedMemory(const data::DataCategory *category);
  // The memory bar's percentage for the phrase category; -1 for the other
  // categories and without a model.
  int memoryPercent(const data::DataCategory *category);
  void clearItemSizeCache() { m_itemSizeCache.clear(); }

private:
  void setCachedItemSize(const data::DataCategory *category, int slot, int value);

  // The bytes of the package file read last; replaced whole by the next
  // read, so a read that fails half-way leaves the open package intact.
  std::unique_ptr<QTemporaryFile> m_workingCopy;
  file::PackageFile m_package;
  QString m_packageFilePath;
  QHash<const data::DataCategory *, QList<int>> m_itemSizeCache;
  bool m_changed = false;
};

} // namespace gui
} // namespace lorb
} // namespace kiv
