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
//  - the user's load of a tone file from the flash drive: the file's sets are
//    stored in user memory (set k of a category at user number k), the
//    current tone becomes the first user tone, EDITOR_DATA [9] holds the
//    CRC-32 of the file body, and the load notice (IPS 206 = 3) is sent.
// LAYERTONE's user area size (MAX_PS_NUMBER, 182) is a stored value.

#include <QByteArray>
#include <QList>
#include <QString>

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

  // The body CRC-32 of a tone file's bytes; 0 when they are not one.
  static quint32 bodyCrc(const QByteArray &file);
  // The user loads the tone file at `path`.  False (nothing happens) when it
  // cannot be read or is not a tone file.
  bool loadToneFile(const QString &path, int toneSlot = 0);
  // The user loads some other tone file: the CRC differs from the file's.
  bool loadOtherToneFile(const QString &path);
  // The keyboard takes in the tone file's sets without reporting the load
  // (a test may then change them and report with reportLoad).  Returns the
  // body CRC-32; *ok is false when the file cannot be read or is no tone file.
  quint32 placeToneFile(const QString &path, int toneSlot = 0, bool *ok = nullptr);
  // The load notice with EDITOR_DATA [9] = crc, nothing stored.
  void reportLoad(quint32 crc);

private:
  bool storeToneFile(const QByteArray &file, int toneSlot);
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
  bool m_alive = true;
};

} // namespace emu
} // namespace kiv
