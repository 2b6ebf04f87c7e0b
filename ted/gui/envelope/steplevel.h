#pragma once
// "All Level Shift" and its kin on the envelope step units.

#include "ted/gui/framework/simplefader.h"

namespace kiv {
namespace ted {
namespace gui {

// One shown step up or down of a step's level fader; the fader clamps and
// reports the change like an edit.  At 0 a step down does nothing.
inline void stepLevel(SimpleFader *level, int delta) {
  if (delta < 0 && level->value() == 0)
    return;
  level->setValue(delta < 0 ? level->value() - 1 : level->value() + 1);
}

} // namespace gui
} // namespace ted
} // namespace kiv
