#pragma once
// The emulated keyboard's system effects of a stage setting: when it
// receives a chorus or reverb type (PATCH_SYS_CHO_TYPE, PATCH_SYS_REV_TYPE)
// it loads that type's preset values into the effect's items of the same
// set, as the keyboard does, from the table the program's editor stores
// (lb/source/midi/ps/effecttypepresets.h).  A type without a preset row
// loads nothing.

#include "tests/emu/emulatedkeyboard.h"

namespace kiv {
namespace emu {

class EmuEffectPresets {
public:
  // Installs itself on the keyboard, which must outlive it.  Going, it
  // takes itself off and waits for a message being handled.
  explicit EmuEffectPresets(EmulatedKeyboard &keyboard);
  ~EmuEffectPresets();

  EmuEffectPresets(const EmuEffectPresets &) = delete;
  EmuEffectPresets &operator=(const EmuEffectPresets &) = delete;

private:
  void onWrite(const ParameterKey &key, const QList<quint32> &values);

  EmulatedKeyboard &m_kbd;
  int m_observer = 0;
};

} // namespace emu
} // namespace kiv
