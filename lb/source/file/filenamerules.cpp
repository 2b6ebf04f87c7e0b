/*
 * Forwards the file name and printable text rules to the etc namespace, so callers of either
 * namespace get the same results.
 */
#include "lb/source/file/filenamerules.h"

#include "lb/source/etc/filenamerules.h"

namespace kiv {
namespace lorb {
namespace file {

const QString &printableCharacters() { return etc::printableAsciiCharacters(); }

QString validFileName(const QString &name) { return etc::safeFileName(name); }

QString replaceUnprintableCharacters(const QString &text) { return etc::printableAsciiText(text); }

} // namespace file
} // namespace lorb
} // namespace kiv
