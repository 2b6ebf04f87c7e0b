#pragma once
// What the emulated keyboard works out itself in a stage setting (PATCH)
// when it takes a write, as the keyboard does:
// - a chorus or reverb type (PATCH_SYS_CHO_TYPE, PATCH_SYS_REV_TYPE) loads
//   that type's preset values into the effect's items of the same set, from
//   the table the program's editor stores
//   (lb/source/midi/ps/effecttypepresets.h); a type without a preset row
//   loads nothing;
// - a zone's bend range down or up (PATCH_ETC_ZONE_BENDRANGE_LOW, _HI of
//   zone z) makes the part's bend range (PATCH_PART_BEND_RANGE of part z)
//   the larger of the zone's two.

#include "tests/emu/emulatedkeyboard.h"

namespace kiv {
namespace emu {

class EmuPatchRules {
public:
  // Installs itself on the keyboard, which must outlive it.  Going, it
  // takes itself off and waits for a message being handled.
  explicit EmuPatchRules(EmulatedKeyboard &keyboard);
  ~EmuPatchRules();

  EmuPatchRules(const EmuPatchRules &) = delete;
  EmuPatchRules &operator=(const EmuPatchRules &) = delete;

private:
  void onWrite(const ParameterKey &key, const QList<quint32> &values);

  EmulatedKeyboard &m_kbd;
  int m_observer = 0;
};

} // namespace emu
} // namespace kiv
