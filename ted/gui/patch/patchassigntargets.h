#pragma once
// Shared pieces of the patch pages: the control-change names offered as
// targets of the knobs, sliders, wheel and pedals, their full target lists,
// the controller reset after a new target was chosen, and the part items
// that the mixer strips and zone units mirror from other containers.

#include <QList>
#include <QPair>
#include <QStringList>

namespace kiv {
namespace ted {
namespace gui {

class EditorPartsMixin;
class EditorWidgetBase;

// The 98 names of control changes 0..97 ("CC00:Bank MSB" .. "CC97:").  Only
// style 1 exists; the list is built once.
QStringList controllerTargetNames(int style = 1);

// Which target list: the knob, slider and modulation assignments, or the
// pedal assignments.
enum class AssignTargetKind { KnobSlider, Pedal };

// The target list of an assignment, as (name, stored value) pairs in list
// order; the extended targets only when `extended` (the current model's
// switch).
QList<QPair<QString, int>> assignTargetList(AssignTargetKind kind, bool extended);

// Registers that list, for the current model, as the value names of the
// PATCH item `id` (an assignment's target item).
void registerAssignTargetList(int id, AssignTargetKind kind);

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
