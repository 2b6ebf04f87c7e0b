#pragma once
// The data package (".QPK"): user data files of several categories for one
// keyboard model in one zip archive.  Each data file sits in a numbered slot
// of its category's key (slot i is user area i); the archive holds the index
// member "package.dat" and one member per used slot with the file's bytes
// unchanged.  PackageFile is the package in memory and the only reader and
// writer of the format.
//
// Index ("package.dat"), local 8-bit text, every line ended by LF:
//   ORNAK KIV LORBHANDLER PACKAGE FILE
//   VERSION:1
//   MODELNAME:<model name>
//   <KEY>{:<member name>:<hex of the item's name in UTF-8>}   one per key
// e.g. "MELODY:0.QTN:616263::::" for slot 0 holding "abc" and two empty slots.
//
// Saving writes the new archive through a temporary file beside the
// destination that replaces it only when every member was written: a failed
// save keeps the old package, and any unreadable or unwritable member fails
// the whole save.  An item keeps its data also when its name is empty.
// Member names are unique within an archive, letter case ignored: a slot
// whose "<slot>.<suffix>" another key already uses is written as
// "<slot>-<n>.<suffix>" (n from 2), and the index names it, so the reader
// finds it as any other member.
//
// The index is outside input: an index larger than maxIndexBytes(), or one
// declaring more slots than any known keyboard model has user areas, is
// refused before a single slot is built.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QStringList>

#include <minizip/unzip.h>
#include <minizip/zip.h>

namespace kiv {
namespace lorb {
namespace file {

class PackageFile {
public:
  // Content of one slot.
  struct Item {
    QString filePath;       // PC item: the data file on the PC
    bool inArchive = true;  // archive item or empty slot; false for a PC item
    QString memberName;     // archive item: its member in the package's archive
    QString name;           // the name shown: file name, or the name in the index
    qint64 size = -1;       // file size, or member size once known; -1 otherwise

    bool isUsed() const { return size >= 0; }
    bool isPcItem() const { return !inArchive; }
  };

  // The slots of one category key; the list position is the slot.
  struct CategoryItems {
    QString key;
    QList<Item> items;
    // Appends empty slots until `slot` exists, then replaces it.
    void setItem(int slot, const Item &item);
  };

  // The first index line.
  static QString headerLine();
  // Bounds of an index, from the known keyboard models: the most user areas
  // one category has (slots of one key), the most user areas all categories
  // have together (slots and entry lines of a package), and the bytes such
  // an index can take with long item names.
  static int maxSlotsPerKey();
  static int maxSlots();
  static qint64 maxIndexBytes();
  // Name of the index member.
  static QString indexMemberName();

  PackageFile();
  // A new package: for each row (key, slot count) with a count above 0 an
  // entry of that many empty slots (a later row of the same key wins).
  PackageFile(const QList<QPair<QString, int>> &rows, const QString &modelName);

  // Reads and parses the archive's index.  False when the archive or its
  // index cannot be read (nothing changes) or the index is refused (only
  // filePath changes).
  bool open(const QString &path);
  // Fills in the sizes of archive items from the archive; false when it
  // cannot be opened or an item's member is missing.
  bool refreshSizes();
  // Whether the names, without surrounding white space, are equal.
  bool isForModel(const QString &modelName) const;

  // One key's slots for reading and changing; null when the key is absent.
  CategoryItems *items(const QString &key);
  const CategoryItems *items(const QString &key) const;
  // A copy of a slot's item; the empty item when the key or slot is absent.
  Item itemAt(const QString &key, int slot) const;
  // filePath of a PC item, else name.
  QString itemSourceName(const QString &key, int slot) const;
  // Puts the PC file at path into the slot; a path of no existing file
  // empties it (and creates no entry for an absent key).
  void addItem(const QString &key, int slot, const QString &path);
  // Empties every slot whose PC file no longer exists.
  void dropMissingFiles();
  // True when no slot is used.
  bool isEmpty() const;
  // The slot's bytes: 0 success, 1 the slot names no member (out untouched),
  // 2 the member cannot be read.  A PC file that cannot be opened gives
  // empty bytes and 0.
  int readItemBytes(const QString &key, int slot, QByteArray *bytes) const;
  // Writes the package as a new archive at destination.  The package itself
  // does not change.  False on any failure, the file at destination kept as
  // it was, with *error (when given) naming destination and the reason.
  bool save(const QString &destination, QString *error = nullptr) const;

  // The index text in the local 8-bit code page.
  QByteArray packageDatText() const;
  // Replaces the entries and model name from index bytes; false (nothing
  // changed) when the header is refused or the index declares more slots
  // than the bounds above.
  bool parseIndex(const QByteArray &bytes);
  // parseIndex on a plain index file; filePath stays.
  bool openIndexFile(const QString &path);

  const QMap<QString, CategoryItems> &entries() const { return m_entries; }
  QString filePath() const { return m_filePath; }
  QString modelName() const { return m_modelName; }
  // The user's package file the archive at filePath() was taken from (a
  // working copy is read in its place): what the package's members are
  // made from, so what they may be no more open than.  filePath() unless
  // set.
  QString originPath() const { return m_originPath.isEmpty() ? m_filePath : m_originPath; }
  void setOriginPath(const QString &path) { m_originPath = path; }

  // ----- helpers of the format
  // "<slot>.<suffix of the item's member name or file path>"; empty when the
  // slot does not exist or there is nothing to name.
  static QString memberName(const CategoryItems &entry, int slot);
  // The member name of every slot of every entry as the archive holds it:
  // memberName, made unique within the package (see above); empty for a
  // slot without a member.
  QMap<QString, QStringList> archiveMemberNames() const;
  // The index line of an entry with the given member name per slot; without
  // them, with memberName of each slot.
  static QString encodeEntryLine(const CategoryItems &entry, const QStringList &memberNames);
  static QString encodeEntryLine(const CategoryItems &entry);
  static bool decodeEntryLine(const QString &line, CategoryItems *entry);
  // Checks the first three lines; sets modelName on success.
  bool parseHeader(const QStringList &lines);
  // Decoded lines without their LF or CR LF, up to the first empty line.
  static QStringList splitIndexLines(const QByteArray &bytes);
  // Lower-case hexadecimal of the name's UTF-8 bytes, and back (either case;
  // decoding stops at the first pair that is not hexadecimal and at a zero
  // byte).
  static QString encodeName(const QString &name);
  static QString decodeName(const QString &hex);

  // Archive helpers: one deflated member with all date fields zero.
  static bool addMember(zipFile archive, const QString &memberName, const QByteArray &bytes);
  static bool addFileMember(zipFile archive, const QString &memberName, const QString &path);
  static bool addFileMembers(zipFile archive, const QStringList &memberNames, const QStringList &paths);
  // The named member's bytes from an open archive; empty when unreadable.
  static QByteArray readMember(unzFile archive, const QString &memberName);
  // The bytes of "package.dat"; empty on any failure.
  static QByteArray readIndexBytes(const QString &archivePath);
  // A file's bytes; empty when it cannot be opened.
  static QByteArray readFile(const QString &path);

private:
  // The bytes of slot i for the new archive, from the PC or the previous
  // archive.  False when they cannot be read; *skip when the slot is left out.
  bool slotData(const CategoryItems &entry, int slot, const PackageFile &previous, QByteArray *data,
                bool *skip) const;
  // Whether the entry lines (the index's lines after the header) stay
  // within the bounds; counted before anything is decoded.
  static bool entryLinesWithinBounds(const QStringList &lines);

  QMap<QString, CategoryItems> m_entries;
  QString m_filePath;
  QString m_originPath;
  QString m_modelName;
};

} // namespace file
} // namespace lorb
} // namespace kiv

Q_DECLARE_METATYPE(kiv::lorb::file::PackageFile)
