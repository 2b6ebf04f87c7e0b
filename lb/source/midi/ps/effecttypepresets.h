#pragma once
// The values the keyboard loads into a system effect's items when it takes
// a chorus or reverb type of a stage setting (PATCH): one row per type, one
// column per item.  The stage-setting editor stores the same values when the
// user chooses a type (and sends only the type); the emulated keyboard loads
// them when it receives the type.

namespace kiv {
namespace lorb {
namespace sysex {
namespace PS {

struct EffectTypePresets {
  int typeItem;        // the PATCH item of the type
  const int *items;    // the PATCH items a type loads, in the order of the columns
  int columns;
  const int *rows;     // `columns` values per type, from type 0 on
  int types;

  // The row of a type; null for a type without one.
  const int *row(int type) const {
    return type >= 0 && type < types ? rows + type * columns : nullptr;
  }
};

// PATCH_SYS_CHO_TYPE: rate, depth, feedback, tone, delay time, send to
// delay, send to reverb, return.
const EffectTypePresets &chorusTypePresets();
// PATCH_SYS_REV_TYPE: time, early reflections, high damp, tone, return.
const EffectTypePresets &reverbTypePresets();

} // namespace PS
} // namespace sysex
} // namespace lorb
} // namespace kiv
