/*
 * Plays the keyboard's half of the tone load handshake by watching what is written to the
 * keyboard's parameter store. The program fills elements of EditorData first and then writes a
 * selector to EditorCommand; onWrite acts on the command alone, reading its arguments back from
 * the store or leaving an answer there for the program's next read. Tests set the wave memory
 * figures, look at what was asked for, and end a load with reportLoad. The state is locked because
 * writes arrive on the delivery thread while tests call from their own.
 */
#include "tests/emu/emuloadhandshake.h"

#include "lb/source/midi/ps/bitplacement.h"
#include "lb/source/midi/ps/ps.h"
#include "lb/source/midi/ps/systemparameter.h"

namespace kiv {
namespace emu {

namespace PS = kiv::lorb::sysex::PS;
namespace SystemParameter = PS::SystemParameter;

namespace {
constexpr int EditorCommand = SystemParameter::EditorCommand;
constexpr int EditorData = SystemParameter::EditorData;
} // namespace

EmuLoadHandshake::EmuLoadHandshake(EmulatedKeyboard &keyboard, EmuSystem &system)
    : m_kbd(keyboard), m_sys(system) {
  // The schema's tables, for the tone files the keyboard is given.
  vqInitSchemaResources();
  // EmuSystem answers selector 4 too, from its own copy of the size. Both must hold the same
  // total, so that it does not matter which observer runs last.
  m_sys.setToneLayoutAnswer(m_total);
  m_kbd.setValue(ParameterKey::system(PS::SystemParameter::MaxPsNumber), 8);
  m_observer = m_kbd.addWriteObserver([this](EmulatedKeyboard &, const ParameterKey &key,
                                const QList<quint32> &values) { onWrite(key, values); });
}

EmuLoadHandshake::~EmuLoadHandshake() {
  // Waits for a message being handled, which may still be in onWrite.
  m_kbd.removeWriteObserver(m_observer);
}

void EmuLoadHandshake::setWaveMemory(quint32 total, quint32 used, quint32 capacity) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_total = total;
  m_used = used;
  m_capacity = capacity;
  m_sys.setToneLayoutAnswer(total);
}

void EmuLoadHandshake::setMaxLayerToneNumber(quint32 value) {
  m_kbd.setValue(ParameterKey::system(PS::SystemParameter::MaxPsNumber), value);
}

bool EmuLoadHandshake::expectingLoad() const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_expecting;
}

int EmuLoadHandshake::expectedKind() const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_expectedKind;
}

QList<int> EmuLoadHandshake::reloadRequests() const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_reloads;
}

int EmuLoadHandshake::releaseCount() const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_releases;
}

void EmuLoadHandshake::onWrite(const ParameterKey &key, const QList<quint32> &values) {
  if (key.category != PS::SYSTEM || key.id != EditorCommand || values.isEmpty())
    return;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const quint32 command = values.first();
  switch (command) {
  case 0:
    if (m_kbd.value(ParameterKey::system(EditorData, 0)) == 0) {
      m_expecting = true;
      m_expectedKind = int(m_kbd.value(ParameterKey::system(EditorData, 1)));
    } else {
      // Anything but 0 in the first element disarms, but only 1 counts as a release: a 2 clears
      // the flag and leaves the count alone. The kind last announced stays readable.
      m_expecting = false;
      if (m_kbd.value(ParameterKey::system(EditorData, 0)) == 1)
        ++m_releases;
    }
    break;
  case 1:
    m_reloads << int(m_kbd.value(ParameterKey::system(EditorData, 1)));
    break;
  case 4:
    m_kbd.setValue(ParameterKey::system(EditorData, 0), m_total);
    break;
  case 5:
    m_kbd.setValue(ParameterKey::system(EditorData, 0), m_used);
    break;
  case 6:
    m_kbd.setValue(ParameterKey::system(EditorData, 0), m_capacity);
    break;
  default:
    break;
  }
}

void EmuLoadHandshake::reportLoad(quint32 crc) {
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_expecting = false;
  }
  // The CRC has to be in the store before the notice goes out, since the program may read it as
  // soon as the notice arrives.
  m_kbd.setValue(ParameterKey::system(EditorData, 9), crc);
  m_sys.sendNotice(EditorCommand, 3);
}

} // namespace emu
} // namespace kiv
