#include "tests/emu/emupatchrules.h"

#include "lb/source/midi/ps/effecttypepresets.h"

namespace kiv {
namespace emu {

namespace PS = kiv::lorb::sysex::PS;

namespace {
constexpr int PartBendRange = 240;      // PATCH_PART_BEND_RANGE
constexpr int ZoneBendRangeLow = 290;   // PATCH_ETC_ZONE_BENDRANGE_LOW
constexpr int ZoneBendRangeHigh = 291;  // PATCH_ETC_ZONE_BENDRANGE_HI
} // namespace

EmuPatchRules::EmuPatchRules(EmulatedKeyboard &keyboard) : m_kbd(keyboard) {
  m_observer = m_kbd.addWriteObserver([this](EmulatedKeyboard &, const ParameterKey &key,
                                             const QList<quint32> &values) { onWrite(key, values); });
}

EmuPatchRules::~EmuPatchRules() { m_kbd.removeWriteObserver(m_observer); }

void EmuPatchRules::onWrite(const ParameterKey &key, const QList<quint32> &values) {
  if (key.category != PS::PATCH || key.index != 0 || values.isEmpty())
    return;
  if (key.id == ZoneBendRangeLow || key.id == ZoneBendRangeHigh) {
    // The zone's part (the same block) bends as far as the zone's wider
    // bend; an end never written reads as its default.
    ParameterKey low = key, high = key, part = key;
    low.id = ZoneBendRangeLow;
    high.id = ZoneBendRangeHigh;
    part.id = PartBendRange;
    m_kbd.setValue(part, qMax(m_kbd.value(low), m_kbd.value(high)));
    return;
  }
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
      m_kbd.setValue(item, quint32(row[i]));
    }
    return;
  }
}

} // namespace emu
} // namespace kiv
