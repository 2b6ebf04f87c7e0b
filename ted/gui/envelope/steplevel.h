#pragma once
// "All Level Shift" and its kin on the envelope step units.

#include "ted/gui/framework/simplefader.h"

namespace kiv {
namespace ted {
namespace gui {

// One shown step up or down of a step's level fader; the fader reports the
// change like an edit.  At 0 a step down does nothing, and at the fader's
// maximum a step up does nothing: reporting the clamped value would write
// the fader's top, which drops the low bits a shifted fader does not show
// (a stored 16383 shown as 127 would become 16256), and resend the others.
inline void stepLevel(SimpleFader *level, int delta) {
  if (delta < 0 && level->value() == 0)
    return;
  if (delta > 0 && level->value() >= level->maximum())
    return;
  level->setValue(delta < 0 ? level->value() - 1 : level->value() + 1);
}

} // namespace gui
} // namespace ted
} // namespace kiv
