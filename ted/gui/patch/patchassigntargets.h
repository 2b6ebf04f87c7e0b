#pragma once
// Shared pieces of the patch pages: the targets of the knobs, sliders,
// wheel and pedals (kept with the value names), the controller reset after
// a new target was chosen, and the part items that the mixer strips and
// zone units mirror from other containers.

#include "ted/data/container/assigntargets.h"

#include <QList>

namespace kiv {
namespace ted {
namespace gui {

class EditorPartsMixin;
class EditorWidgetBase;

using kiv::ted::data::AssignTargetKind;
using kiv::ted::data::assignTargetList;
using kiv::ted::data::controllerTargetNames;

// After a new target was stored for the control `part` of `editor`: when
// the target is controller 1, 11, 64, 66 or 67, sends its resting value on
// the channel of every zone (0..3) whose enable item `enableItemId` is on,
// as read from the keyboard's work memory.  A failed read stops the loop.
void resetControllerForNewTarget(EditorWidgetBase *editor, EditorPartsMixin *part,
                                 quint16 enableItemId);

// The PATCH part items mirrored by the mixer part strip and the zone unit:
// volume, pan, fine tune, coarse tune, resonance send and return level.
QList<int> mixerPartItemIds();

} // namespace gui
} // namespace ted
} // namespace kiv
