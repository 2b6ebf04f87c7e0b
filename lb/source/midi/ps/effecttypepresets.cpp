/*
 * Keeps the chorus and reverb preset values as flat arrays and wraps each in a descriptor that
 * says how to cut it into rows. The two accessors return shared constant descriptors that point
 * straight into these arrays, so the pointers stay valid for the whole run. A caller picks a row
 * by type and pairs its columns with the item list by position.
 */
#include "lb/source/midi/ps/effecttypepresets.h"

namespace kiv {
namespace lorb {
namespace sysex {
namespace PS {

namespace {

// PATCH_SYS_CHO_RATE, _DEPTH, _FEEDBACK, _TONE, _DELAY, PATCH_CHORUS_TO_DELAY,
// PATCH_CHORUS_TO_REVERB, PATCH_CHORUS_RETURN.
const int kChorusItems[] = {81, 82, 83, 84, 86, 6, 7, 5};
// Derived from the item list, so adding an item widens the rows; each row then needs its new value
// at the same position.
constexpr int kChorusColumns = int(sizeof(kChorusItems) / sizeof(kChorusItems[0]));

// One row of kChorusColumns values per chorus type.
const int kChorusRows[] = {
    6, 3, 0, 79, 117, 0, 0, 64, // 0
    6, 6, 0, 79, 117, 0, 0, 64, // 1
    6, 9, 0, 79, 117, 0, 0, 64, // 2
    11, 9, 0, 79, 117, 0, 0, 64, // 3
    6, 9, 82, 79, 117, 0, 0, 64, // 4
    3, 9, 117, 79, 0, 0, 0, 64, // 5
    6, 0, 0, 79, 117, 0, 0, 64, // 6
    6, 36, 0, 79, 117, 0, 0, 64, // 7
    6, 9, 0, 15, 117, 0, 0, 64, // 8
    6, 9, 0, 127, 117, 0, 0, 64, // 9
    8, 22, 0, 127, 117, 0, 0, 64, // 10
    4, 9, 74, 127, 0, 0, 0, 64, // 11
    2, 7, 117, 127, 0, 0, 0, 64, // 12
    10, 7, 117, 127, 117, 0, 0, 64, // 13
    4, 1, 0, 127, 117, 0, 0, 64, // 14
    4, 1, 82, 127, 117, 0, 0, 64, // 15
};

// PATCH_SYS_REV_FEEDBACK, _ER_LEVEL, _DAMP, _TONE, PATCH_REVERB_RETURN.
const int kReverbItems[] = {129, 130, 131, 132, 8};
constexpr int kReverbColumns = int(sizeof(kReverbItems) / sizeof(kReverbItems[0]));

// One row of kReverbColumns values per reverb type.
const int kReverbRows[] = {
    60, 64, 94, 101, 64, // 0
    44, 79, 111, 110, 64, // 1
    86, 64, 94, 101, 64, // 2
    66, 64, 80, 41, 64, // 3
    64, 64, 103, 101, 64, // 4
    103, 64, 102, 58, 64, // 5
    11, 0, 94, 101, 64, // 6
    11, 0, 94, 101, 64, // 7
    103, 64, 102, 58, 64, // 8
    86, 64, 94, 75, 64, // 9
    103, 64, 85, 58, 64, // 10
    103, 64, 85, 58, 64, // 11
    74, 47, 106, 58, 64, // 12
    103, 64, 85, 58, 64, // 13
    11, 0, 94, 101, 64, // 14
    11, 0, 94, 101, 64, // 15
    44, 64, 94, 101, 64, // 16
    82, 56, 80, 74, 56, // 17
    5, 0, 94, 101, 64, // 18
    22, 0, 94, 101, 64, // 19
};

} // namespace

// Row 4 starts at value 4 * 8 = 32, and its third column says that item 83 gets 82.
const EffectTypePresets &chorusTypePresets() {
  // Catches a value missing from a row, but not swapped values or a whole row left out.
  static_assert(sizeof(kChorusRows) / sizeof(int) % kChorusColumns == 0, "whole rows");
  static const EffectTypePresets presets{80, kChorusItems, kChorusColumns, kChorusRows,
                                         int(sizeof(kChorusRows) / sizeof(int)) / kChorusColumns};
  return presets;
}

// Reverb rows are five wide: type 17 starts at value 85, and its last column gives item 8 the
// value 56.
const EffectTypePresets &reverbTypePresets() {
  static_assert(sizeof(kReverbRows) / sizeof(int) % kReverbColumns == 0, "whole rows");
  static const EffectTypePresets presets{128, kReverbItems, kReverbColumns, kReverbRows,
                                         int(sizeof(kReverbRows) / sizeof(int)) / kReverbColumns};
  return presets;
}

} // namespace PS
} // namespace sysex
} // namespace lorb
} // namespace kiv
