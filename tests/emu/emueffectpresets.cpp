/*
 * Keeps values that depend on an effect type in step with it. The constructor registers onWrite as
 * a write observer, so a chorus or reverb type written to the keyboard makes onWrite copy that
 * type's table row into the keyboard's store.
 */
#include "tests/emu/emueffectpresets.h"

#include "lb/source/midi/ps/effecttypepresets.h"

namespace kiv {
namespace emu {

namespace PS = kiv::lorb::sysex::PS;

EmuEffectPresets::EmuEffectPresets(EmulatedKeyboard &keyboard) : m_kbd(keyboard) {
  m_observer = m_kbd.addWriteObserver([this](EmulatedKeyboard &, const ParameterKey &key,
                                             const QList<quint32> &values) { onWrite(key, values); });
}

EmuEffectPresets::~EmuEffectPresets() { m_kbd.removeWriteObserver(m_observer); }

void EmuEffectPresets::onWrite(const ParameterKey &key, const QList<quint32> &values) {
  if (key.category != PS::PATCH || key.index != 0 || values.isEmpty())
    return;
  for (const PS::EffectTypePresets *presets : {&PS::chorusTypePresets(), &PS::reverbTypePresets()}) {
    if (key.id != presets->typeItem)
      continue;
    const int *row = presets->row(int(values.first()));
    if (!row)
      return;
    // The effect's items sit beside the type: the same set, no blocks.
    ParameterKey item = key;
    for (int i = 0; i < presets->columns; ++i) {
      item.id = presets->items[i];
      // setValue changes the store without running the write observers, so filling in the items
      // does not lead back into onWrite.
      m_kbd.setValue(item, quint32(row[i]));
    }
    return;
  }
}

} // namespace emu
} // namespace kiv
