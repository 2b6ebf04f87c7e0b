#pragma once
// Small fixtures of the stage-setting page tests: a keyboard model made
// current for a test's scope, the two firmware ranges that differ, and the
// control changes the emulated keyboard received.

#include "tests/emu/emulatedkeyboard.h"
#include "lb/source/data/keyboardinfo.h"

#include <QByteArray>
#include <QList>

Q_DECLARE_METATYPE(const kiv::lorb::data::KeyboardInfo *)

namespace patchtest {

struct CurrentModel {
  const kiv::lorb::data::KeyboardInfo *saved;
  explicit CurrentModel(const kiv::lorb::data::KeyboardInfo *model)
      : saved(kiv::lorb::data::KeyboardInfo::current) {
    kiv::lorb::data::KeyboardInfo::current = model;
  }
  ~CurrentModel() { kiv::lorb::data::KeyboardInfo::current = saved; }
};

inline const kiv::lorb::data::KeyboardInfo *oldFirmware() {
  return kiv::lorb::data::Ld520v0100Info::instance();
}
inline const kiv::lorb::data::KeyboardInfo *newFirmware() {
  return kiv::lorb::data::Ld520v0110Info::instance();
}

inline QList<QByteArray> controlChanges(kiv::emu::EmulatedKeyboard *emu) {
  QList<QByteArray> list;
  for (const QByteArray &m : emu->receivedMessages())
    if (!m.isEmpty() && (quint8(m.at(0)) & 0xF0) == 0xB0)
      list << m;
  return list;
}

} // namespace patchtest
