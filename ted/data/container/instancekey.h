#pragma once
// Which stored keys of a set may leave it.  A set file can hold keys the
// program does not write (a block or element with a leading zero, a sign or
// a blank) and keys beside an item's instances (a screen's own layout under
// blocks and elements the item does not have).  They stay in the set as
// written; only an item's own instances are sent, pasted or put into a byte
// image.

#include <QString>

namespace kiv {
namespace ted {
namespace data {

class PsDataContainer;

// Whether the schema names the key's item and the key is one of its
// instances, written as makeKey writes it (PsDataContainer::isItemInstance).
bool isInstanceKey(const PsDataContainer *container, const QString &key);

} // namespace data
} // namespace ted
} // namespace kiv
