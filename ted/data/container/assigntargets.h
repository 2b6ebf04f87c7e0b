#pragma once
// The targets of the stage setting's knob, slider, wheel and pedal
// assignments: the control-change names and the full target lists, which
// are the value names of the assignments' target items.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace kiv {
namespace ted {
namespace data {

// The 98 names of control changes 0..97 ("CC00:Bank MSB" .. "CC97:").  Only
// style 1 exists; the list is built once.
QStringList controllerTargetNames(int style = 1);

// Which target list: the knob, slider and modulation assignments, or the
// pedal assignments.
enum class AssignTargetKind { KnobSlider, Pedal };

// The target list of an assignment, as (name, stored value) pairs in list
// order; the extended targets only when `extended` (the model's switch).
QList<QPair<QString, int>> assignTargetList(AssignTargetKind kind, bool extended);

} // namespace data
} // namespace ted
} // namespace kiv
