#pragma once
// The control file through which the keyboard finds the audio files of its
// memory card's audio folder: one 32-byte entry per audio file, in the
// keyboard's order, then a 32-byte trailer record.  Between writes the file
// is kept read-only.
//
// Entry record (little-endian): name (8 bytes), extension (3), rate code (1:
// 0 free, 1 42,819 Hz, 2 44,100 Hz), u32 data length, u32 whole seconds,
// title (12, padded with spaces).  Texts are written in Latin-1 and read as
// UTF-8 up to the first zero byte of their field.
//
// Trailer record: 12 x 0xFF, 8 x 0x00, state (0x00 or 0xFF), number (0..99
// with state 0x00, else 0xFF), 10 x 0xFF.  The state and number read are
// written back unchanged.
//
// An entry names a file of the card folder, so its name and extension are
// checked like any name from outside: an entry whose name or extension holds
// a separator, "..", NUL or a control character is invalid.  Invalid entries
// refuse the file when read and are never written.

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QString>

#include "lb/source/file/abstractfile.h"

namespace kiv {
namespace lorb {
namespace file {

struct CardAudioEntry {
  static constexpr int RecordSize = 32;
  static constexpr int MaxName = 8;
  static constexpr int MaxExtension = 3;
  static constexpr int MaxTitle = 12;

  QString name;      // base name of the audio file in the card folder
  QString extension; // its extension, without the dot
  int rateCode = 0;  // 0 free; 1 42,819 Hz; 2 44,100 Hz
  qint32 dataLength = 0;
  qint32 duration = 0; // whole seconds
  QString title;

  bool isUsed() const { return rateCode != 0; }
  // Lengths within their fields, a rate code 0..2, and a name and extension
  // that stay a plain file name inside the card folder.
  bool isValid() const;
  // name + "." + extension
  QString fileName() const { return name + QLatin1Char('.') + extension; }

  static CardAudioEntry fromBytes(const char *record);
  // The 32-byte record; each field at its own offset.
  QByteArray toBytes() const;

  bool operator==(const CardAudioEntry &o) const {
    return name == o.name && extension == o.extension && rateCode == o.rateCode &&
           dataLength == o.dataLength && duration == o.duration && title == o.title;
  }
};

struct CardAudioTrailer {
  int state = 255; // 0 or 255
  int number = 255; // 0..99, meaningful when state is 0

  // A nonzero flag gives state 255; 0 gives state 0 and the number, at most 99.
  static CardAudioTrailer init(int flag, int number);
  QByteArray toBytes() const;
};

class CardAudioControlFile : public AbstractFile {
public:
  explicit CardAudioControlFile(const CardAudioTrailer &trailer = CardAudioTrailer::init(255, 255));

  // Empties the entries; the trailer state becomes 255.
  void adoptModelVersion() override;
  FileError parse(const QByteArray &image) override;
  FileError build(QByteArray &out) override;
  // Every entry is valid (true without entries).
  bool versionMatchesModel() const override;

  const QList<CardAudioEntry> &entries() const { return m_entries; }
  int trailerState() const { return m_trailer.state; }
  int trailerNumber() const { return m_trailer.number; }
  void initTrailer(int flag, int number) { m_trailer = CardAudioTrailer::init(flag, number); }
  // Whether the 32 bytes are a trailer record (any state and number).
  static bool isTrailerRecord(const QByteArray &record);
  // Whether the 32 bytes equal this file's own trailer record.
  bool isOwnTrailerRecord(const QByteArray &record) const;

  // The n-th used / free entry (n from 0 among those only), or null.
  CardAudioEntry *usedEntryAt(int n);
  CardAudioEntry *freeEntryAt(int n);
  // Position in entries() of the n-th used / free entry, or -1.
  int indexOfUsedEntry(int n) const;
  int indexOfFreeEntry(int n) const;
  bool containsEntry(const CardAudioEntry &entry) const;
  // The used entry whose file is at path in folder, or null.
  CardAudioEntry *entryForPath(const QDir &folder, const QString &path);

  void appendEntry(const CardAudioEntry &entry);
  // Copies entry into the n-th used entry; nothing when there is none.
  void replaceEntry(int n, const CardAudioEntry &entry);
  void replaceEntryAt(int index, const CardAudioEntry &entry);
  void removeUsedEntry(int n);
  void removeEntryAt(int index);
  // Deletes the file of the n-th used entry from the folder (the entry
  // stays).  False when there is no such entry, its name does not lie in
  // the folder, or the file cannot be deleted.
  bool removeUsedEntryFile(const QDir &folder, int n);
  // Deletes the entry's file from the folder: only a file directly inside
  // the folder, named by a valid entry, made writable first.
  static bool removeEntryFile(const QDir &folder, const CardAudioEntry &entry);
  // Removes every used entry whose file is not in the folder.
  void dropMissingEntries(const QDir &folder);

  // Whether any entry has this title, trailing white space ignored on both sides.
  bool titleExists(const QString &title) const;
  // title itself when free, else the first free of base "(2)", base "(3)"
  // ... with base trimmed and cut so that the result has at most 12 characters.
  QString uniqueTitle(const QString &title) const;

  // Writes the file at path (made writable first and read-only again after,
  // also when the write failed).
  FileError saveToFolder(const QString &path);
  FileError loadFromFolder(const QString &path);

  // The text with trailing white space removed.
  static QString trimmedRight(const QString &text);

private:
  QList<CardAudioEntry> m_entries;
  CardAudioTrailer m_trailer;
};

} // namespace file
} // namespace lorb
} // namespace kiv
