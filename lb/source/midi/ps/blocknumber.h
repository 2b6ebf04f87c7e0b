#pragma once
// Block numbers: the list that selects one instance of a repeated group inside
// a parameter set, outermost group first.  An item outside any repeated group
// has an empty list.

#include <QMetaType>
#include <QString>
#include <QVector>

namespace kiv {
namespace lorb {
namespace sysex {

using BlockNumber = QVector<quint16>;

// Text form: the numbers in decimal joined by ":" ("0:1"); "" for no blocks.
// It is the first field of a bit-placement line and of every item key.
QString blockNumberToString(const BlockNumber &blocks);

// Inverse of blockNumberToString.  "" gives an empty list.  Returns false (and
// leaves *blocks empty) when a field is not a decimal number from 0 to 65535.
bool blockNumberFromString(const QString &text, BlockNumber *blocks);

// Registers the type name "kiv::lorb::sysex::BlockNumber" (and "BlockNumber")
// with the meta-type system so the list can travel in queued signals.  Safe to
// call any number of times from any thread.
void registerBlockNumberMetaType();

} // namespace sysex
} // namespace lorb
} // namespace kiv
