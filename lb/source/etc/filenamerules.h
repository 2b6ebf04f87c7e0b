#pragma once
// Rules that make names safe: as file or folder names on any desktop system,
// and as printable ASCII for the places that hold only such characters.
// The data layer publishes them under its own names; the file functions of
// this library use them to check a new name before a rename.

#include <QString>

namespace kiv {
namespace lorb {
namespace etc {

// A name the file system accepts: "_" for an empty name, "." or ".."; a
// reserved device name ("con", "lpt3", ... in any letter case) gets "_"
// appended; otherwise a leading "." and each of < > : " / \ | ? * and NUL
// become "_".  Apart from the reserved names the length never changes.
QString safeFileName(const QString &name);

// True when safeFileName leaves name unchanged.
bool isSafeFileName(const QString &name);

// The text with every character outside U+0020..U+007E replaced: NUL by a
// space, any other by "_".  The length never changes.
QString printableAsciiText(const QString &text);

// True when a path taken from outside (an archive member name, a line of a
// list file) stays inside the folder it is resolved against: not empty, not
// absolute ("/" or "\" first), no drive letter ("C:"), no ".." component
// (with "/" or "\" as separators) and no control characters.
bool isContainedRelativePath(const QString &path);

// The 95 printable ASCII characters, "!" to "~" followed by the space.
const QString &printableAsciiCharacters();

} // namespace etc
} // namespace lorb
} // namespace kiv
