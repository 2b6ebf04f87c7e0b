#pragma once
// The keyboard's side of the user tone handshake, added to an
// EmulatedKeyboard with its EmuSystem:
//  - EDITOR_COMMAND (206) selectors 4, 5 and 6 make EDITOR_DATA (207)
//    answer the wave memory: 4 its size (also the TONE layout answer),
//    5 the part in use, 6 the capacity the editor checks data sizes with;
//  - EDITOR_DATA [0] = 0, [1] = kind, then EDITOR_COMMAND = 0 arms the
//    keyboard for a load; EDITOR_DATA [0] = 1, then EDITOR_COMMAND = 0
//    disarms it; EDITOR_DATA [0] = 0, [1] = tone number, then
//    EDITOR_COMMAND = 1 asks it to load the tone file again;
//  - the load notice (IPS 206 = 3) with EDITOR_DATA [9] = the CRC-32 the
//    keyboard found in the loaded file (emuLoadToneFile in emutoneload.h
//    reads and stores a tone file with the program's reader, then reports).
// LAYERTONE's user area size (MAX_PS_NUMBER, 182) is a stored value.

#include <QList>

#include <mutex>

#include "tests/emu/emulatedkeyboard.h"
#include "tests/emu/emusystem.h"

namespace kiv {
namespace emu {

class EmuLoadHandshake {
public:
  // The wave-memory size that also keeps the TONE layout as it is.
  static constexpr quint32 DefaultWaveMemory = 0x10000000u;

  EmuLoadHandshake(EmulatedKeyboard &keyboard, EmuSystem &system);
  ~EmuLoadHandshake();

  EmuLoadHandshake(const EmuLoadHandshake &) = delete;
  EmuLoadHandshake &operator=(const EmuLoadHandshake &) = delete;

  void setWaveMemory(quint32 total, quint32 used, quint32 capacity);
  void setMaxLayerToneNumber(quint32 value);

  // Whether the keyboard is armed for a load, and the kind it was told.
  bool expectingLoad() const;
  int expectedKind() const;
  // Tone numbers of the reload requests (EDITOR_COMMAND = 1), in order.
  QList<int> reloadRequests() const;
  // How often the editor let go (EDITOR_DATA [0] = 1, then EDITOR_COMMAND
  // = 0), whether or not a load was expected.
  int releaseCount() const;

  // The load notice with EDITOR_DATA [9] = crc; disarms the keyboard.
  void reportLoad(quint32 crc);

private:
  void onWrite(const ParameterKey &key, const QList<quint32> &values);

  EmulatedKeyboard &m_kbd;
  EmuSystem &m_sys;
  mutable std::recursive_mutex m_mutex;
  quint32 m_total = DefaultWaveMemory;
  quint32 m_used = 0;
  quint32 m_capacity = DefaultWaveMemory;
  bool m_expecting = false;
  int m_expectedKind = -1;
  QList<int> m_reloads;
  int m_releases = 0;
  int m_observer = 0; // on the keyboard
};

} // namespace emu
} // namespace kiv
