#pragma once

// Free functions over the file system that the shell, the settings and the
// PC-side views need beyond plain QFile/QDir use.  They never show anything
// and never throw: failure is reported by the result alone.

#include <QDir>
#include <QFileInfo>
#include <QFileInfoList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace kiv {
namespace lorb {
namespace etc {

// The drives a memory card can be on: the roots of the mounted volumes that
// the system mounts for removable media (below /media, /run/media or /mnt),
// in the order the system lists them.  Empty when there is none.
QFileInfoList drives();
// Whether rootPath is a mount point of the kind drives() lists.
bool isRemovableMountPoint(const QString &rootPath);

// Bytes free for the calling user and total bytes of the volume holding dir;
// both 0 when the volume cannot be queried.
QPair<quint64, quint64> diskSpace(const QDir &dir);

// Label of the volume holding rootPath; empty when it has none or cannot be read.
QString volumeLabel(const QString &rootPath);

// Moves a file or folder to the user's trash, silently.  "\" separators are
// taken as "/".  True on success.
bool moveToRecycleBin(QString path);

// Moves a file or folder into the trash that serves it, the way desktop
// file managers expect so that they can restore it: homeTrash (the
// "Trash" folder of the user's data folder) for an item on the same file
// system, else the trash at the top of the item's own file system.  The
// trash entry records the original path percent-encoded, so names with
// "%", blanks or non-ASCII letters restore under their own name.
bool moveToTrash(const QString &path, const QString &homeTrash);

// Copies files (and folders with their contents) into destination.  An
// existing item of the same name in the destination is never overwritten:
// that item is skipped and the result is false.  False at once for an empty
// list.  True when every item was copied.  Each file is written whole or
// not at all; for every item that could not be copied *failures (when
// given) gets one text naming the item in the destination and the reason
// (see couldNotWriteText).
bool copyFilesToDirectory(const QFileInfoList &files, const QDir &destination,
                          QStringList *failures = nullptr);

// Renames a file or folder.  Refused (false, nothing touched) when the new
// file name is a dot name or one character (see isRefusedRenameName), when
// the file-name rules would change it, or when the new path already exists.
bool renameFile(const QString &oldPath, const QString &newPath);

// The user's documents folder; "My Documents" in the home folder when the
// system names none.
QString documentsFolderPath();

// The name checks of renameFile, exposed for the views that want to tell the
// user before trying: true when name is one character, or a run of dots and
// slashes followed by exactly one more character.
bool isRefusedRenameName(const QString &name);

// True when the file-name rules (safeFileName, published by the data layer
// as kiv::lorb::file::validFileName) leave name unchanged: not empty, not a
// reserved device name, not "." or "..", no leading ".", none of
// < > : " / \ | ? * or NUL.
bool isValidFileName(const QString &name);

} // namespace etc
} // namespace lorb
} // namespace kiv
