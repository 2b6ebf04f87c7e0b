#pragma once
// The write of a value the user edited into a set: stored under its key and
// sent to the keyboard as any change is.  A chorus or reverb type of a stage
// setting makes the keyboard load that type's preset values into the
// effect's items when it takes the type; the same values (the shared table
// of lb/source/midi/ps/effecttypepresets.h) are stored in the set with the
// type (before it), without being sent, so set and keyboard agree.  Run inside the
// edit's undo step, the presets belong to that step.

#include <QString>

namespace kiv {
namespace ted {
namespace data {

class PsDataContainer;

void writeEditedValue(PsDataContainer *container, const QString &text, const QString &key);

} // namespace data
} // namespace ted
} // namespace kiv
