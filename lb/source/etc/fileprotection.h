#pragma once
// Protection of the files of the memory card's audio folder: between writes
// they are read-only, so that a stray copy or an editor does not change what
// the keyboard's control file describes.  Linux has no hidden or system
// attribute; the protection there is the read-only state alone.

#include <QString>

namespace kiv {
namespace lorb {
namespace etc {

// Removes every write permission of the file.  A missing file is left
// alone; failures are ignored.
void hideAndProtectFile(const QString &path);
// Gives the owner write permission again, keeping the other permissions.
void unhideAndUnprotectFile(const QString &path);
// Whether an existing file is read-only: we may not write it, or its owner's
// write permission is off.  The second test keeps a file its user protected
// protected even for an account that may write anything.
bool isReadOnlyFile(const QString &path);

} // namespace etc
} // namespace lorb
} // namespace kiv
