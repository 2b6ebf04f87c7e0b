#pragma once
// Value arithmetic of the layer tone screens: a 14-bit pitch level brought to
// the 0..511 range of a layer pitch envelope level, a split envelope rate
// turned into a layer envelope time, and the two control conversions of the
// oscillator unit (the fine tune dial around 256 and the LFO depths shown at
// half resolution).

#include "ted/gui/framework/bindingrows.h"

namespace kiv {
namespace ted {
namespace gui {
namespace layertone {

// ((v - 8192) >> 4, arithmetic) + 256, limited to 0..511: a 14-bit pitch
// value centred on 8192 onto the layer pitch envelope level centred on 256.
int pitchPsLevel(int value);

// A split envelope rate as a layer envelope time 0..127: a falling piecewise
// line (divisions round down; rates of 41 or less give 127, 929 or more 0).
int rateToTime(int rate);

// The fine tune dial (0..511) around 256: stored = dial - 256 as an unsigned
// 16-bit number; a stored value shows as a signed 16-bit number + 256.
ValueConversion fineTuneDial();

// An LFO depth item (0..255) on a dial of 0..127: the dial shows the stored
// value halved; the dial's maximum writes the item's maximum, any other
// position twice its value.
ValueConversion lfoDepthDial();

} // namespace layertone
} // namespace gui
} // namespace ted
} // namespace kiv
