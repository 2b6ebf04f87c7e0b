#include "ted/gui/layertone/layertoneconversions.h"

namespace kiv {
namespace ted {
namespace gui {
namespace layertone {

int pitchPsLevel(int value) {
  // Right shift of a negative number rounds towards minus infinity here on
  // every supported compiler; spell it out so it does not depend on that.
  const int d = value - 8192;
  const int shifted = d >= 0 ? d / 16 : -((-d + 15) / 16);
  const int r = shifted + 256;
  if (r < 0)
    return 0;
  if (r >= 512)
    return 511;
  return r;
}

int rateToTime(int rate) {
  if (rate <= 41)
    return 127;
  if (rate <= 95)
    return 140 - rate / 3;
  if (rate <= 447)
    return 132 - rate / 4;
  if (rate <= 479)
    return 76 - rate / 8;
  if (rate <= 607)
    return 46 - rate / 16;
  if (rate <= 735)
    return 27 - rate / 32;
  if (rate <= 864)
    return 15 - rate / 64;
  if (rate <= 928)
    return 1;
  return 0;
}

ValueConversion fineTuneDial() { return conv::valueOffset(256); }

ValueConversion lfoDepthDial() { return conv::halfResolution(127, 255); }

} // namespace layertone
} // namespace gui
} // namespace ted
} // namespace kiv
