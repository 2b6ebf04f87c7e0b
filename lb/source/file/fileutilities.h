#pragma once
// Small helpers over folders and files shared by commands and views: names
// that are not yet taken, copies that never replace a file, the work folder.
// None of them throws; failures show as an empty path or false.

#include <QDir>
#include <QString>
#include <QStringList>

namespace kiv {
namespace lorb {
namespace file {

// Absolute path of the first of base + extension, base + "(2)" + extension,
// base + "(3)" + extension ... that names nothing in the folder.  The
// extension comes with its dot.  With reserve an empty file of that name is
// created.
QString uniqueFileName(const QDir &folder, const QString &base, const QString &extension, bool reserve);
// The file-name part of uniqueFileName.
QString uniqueFileNameOnly(const QDir &folder, const QString &base, const QString &extension, bool reserve);

// Absolute path of a name not taken in the folder: prefix (at most 7
// characters) followed by hexadecimal digits of a new UUID up to 8
// characters, upper case, then "." and suffix.  With reserve an empty file of
// that name is created.
QString randomFilePath(const QDir &folder, const QString &suffix, bool reserve, const QString &prefix = QString());
// The file-name part of randomFilePath.
QString randomFileName(const QDir &folder, const QString &suffix, bool reserve, const QString &prefix = QString());

// Copies one file into the folder under a numbered name ("x.tar.gz" becomes
// "x(2).tar.gz" when "x.tar.gz" exists).  False when the source is missing
// or a folder, the folder is missing or the copy fails.
bool copyFileUnique(const QString &source, const QDir &destination);
bool copyFileIntoFolder(const QDir &destination, const QString &source);
void copyFilesIntoFolder(const QDir &destination, const QStringList &sources);
bool copyFileFromFolder(const QDir &sourceFolder, const QString &fileName, const QDir &destination);

// The work folder: a folder of this user's cache, readable by the user
// alone, whether or not it exists yet.
QDir workFolderPath();
// Copies the named file of the source folder (its file-name part only) into
// the work folder under the same name, never replacing a file there; the
// copy is no more open than the file it copies.  The new path, or "" on
// failure.
QString copyToWorkFolder(const QDir &sourceFolder, const QString &fileName);
// A new empty file with a random name and the suffix "tmp" in the work folder.
QString newWorkFile();

// Removes everything below the folder (not hidden entries, not symbolic
// links, and not the folders that hold them); the folder itself stays.
void removeFolderContents(const QDir &folder);
// Removes the work folder's contents, then the folder.
void removeWorkFolder();

} // namespace file
} // namespace lorb
} // namespace kiv
