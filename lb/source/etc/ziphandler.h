#pragma once
// Reading side of the zip archives (data packages): the name and bytes of
// archive members, copying a member into a file and extracting members into
// a folder, over minizip.  Stateless: an operation either works on a handle
// the caller opened or opens and closes its own handle on an archive path.
// Every operation reports by a plain code (see Error) or a bool; nothing
// escapes.
//
// Archives come from outside, so two guards apply to every member:
//  - a member larger than maxEntrySize() (as declared or as it turns out
//    while reading) is refused before its bytes are held in memory;
//  - extracting into a folder refuses member names that are absolute, carry
//    a drive letter or climb out with "..": nothing is written outside the
//    destination folder.

#include <QByteArray>
#include <QString>

#include <minizip/unzip.h>

namespace kiv {
namespace lorb {
namespace etc {

class ZipHandler {
public:
  struct Error {
    enum T {
      Success = 0,
      ArchiveError = 2,   // cannot open/close the archive, member missing,
                          // unreadable, damaged, too large or unsafely named
      FileWriteError = 3, // the destination cannot be opened or written
    };
  };

  // Member names are read into a buffer of this size; a longer name is an
  // archive error.
  static constexpr int NameBufferSize = 600;
  // A looked-up member name must be shorter than this (in bytes).
  static constexpr int MaxLookupNameBytes = 256;
  // Default cap on one member's uncompressed size: far above any data file
  // of the keyboard (user tone files stay below it), far below what would
  // exhaust memory.
  static constexpr qint64 DefaultMaxEntrySize = qint64(256) * 1024 * 1024;

  static qint64 maxEntrySize();
  // Changes the cap (tests); 0 or less restores the default.
  static void setMaxEntrySize(qint64 bytes);

  // Opens an archive for reading by path (made absolute first); null on failure.
  static unzFile openArchive(const QString &archivePath);

  // The current member's record and name (UTF-8 up to the first zero byte).
  static bool currentEntryName(unzFile archive, unz_file_info64 *info, QString *name);
  // The current member's whole content.  The out array is replaced only on
  // success.  `maxSize` (when above 0) lowers the cap for this one member.
  static bool readCurrentEntry(unzFile archive, QByteArray *bytes, qint64 maxSize = 0);
  // The bytes of the named member (letter case of a-z ignored).  0 or 2; the
  // out array is untouched on failure.  `maxSize` as above.
  static int readEntry(const QString &archivePath, const QString &memberName, QByteArray *bytes,
                       qint64 maxSize = 0);
  // Writes the current member of the archive at archivePath to a file
  // (replacing it), no more open than the archive: 0, 2 or 3.
  static int writeEntryToFile(unzFile archive, const QString &destinationPath,
                              const QString &archivePath);
  // Writes the current member into the folder under its stored name; the
  // name may name sub-folders only if they exist.  A name that would leave
  // the folder is refused with 2.
  static int extractCurrent(unzFile archive, const QString &destinationFolder,
                            const QString &archivePath);
  // Extracts every member in archive order, stopping at the first failure
  // (whose code is the result); members written before stay.
  static int extractAll(const QString &archivePath, const QString &destinationFolder);
  // Copies the named member into a file: 0, 2 or 3.  No file is created when
  // the member cannot be read.
  static int extractEntry(const QString &archivePath, const QString &memberName,
                          const QString &destinationPath);

  // Whether a member name stays inside the folder it is extracted into: not
  // empty, no leading "/" or "\", no drive letter, no ".." component, no
  // control characters.
  static bool isSafeMemberName(const QString &name);
  // Finds a member by name, comparing a-z without case (minizip's own case
  // flag 2).  A name of 256 bytes or more is never found.
  static bool locate(unzFile archive, const QString &memberName);
};

} // namespace etc
} // namespace lorb
} // namespace kiv
