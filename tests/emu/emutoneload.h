#pragma once
// The emulated keyboard loads a user tone file the way the keyboard does:
// the file is read and checked with the program's own tone-file reader
// (checksum, deciphered waves), its parameter sets are stored in user
// memory (set k of a category at user number k), the first user tone (plus
// the slot) becomes the current tone, EDITOR_DATA [9] holds the CRC-32 of
// the file body and the load notice (IPS 206 = 3) is sent.
//
// Header-only, so the emulator library itself does not depend on the tone
// data library: a test that includes this links vq_teddata as well.

#include "tests/emu/emulatedkeyboard.h"
#include "tests/emu/emuloadhandshake.h"

#include "lb/source/midi/ps/blocknumber.h"
#include "lb/source/midi/ps/ps.h"
#include "lb/source/midi/ps/psnames.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/data/tonefile/usertonefilereader.h"

#include <QFile>
#include <QHash>
#include <QStringList>

namespace kiv {
namespace emu {

struct EmuToneLoad {
  int result = -1;     // the reader's result; 0 when the file was loaded
  int psCategory = 0;  // 5 melody, 6 drum, 9 Tessel Layer
  quint32 crc = 0;     // the body checksum reported to the program
  QList<QPair<int, QByteArray>> sets; // category and image, in file order
  QList<QByteArray> waves;            // deciphered 16-bit mono PCM
  QStringList sourceLines;
};

// The reader's category for a file's magic ("QTNF" 5, "QDRF" 6, "QLTF" 9); 0 otherwise.
inline int emuToneFileCategory(const QByteArray &file) {
  const QByteArray magic = file.mid(1, 4);
  if (magic == "QTNF")
    return kiv::lorb::sysex::PS::MELODY;
  if (magic == "QDRF")
    return kiv::lorb::sysex::PS::DRUM;
  if (magic == "QLTF")
    return kiv::lorb::sysex::PS::LAYERTONE;
  return 0;
}

// Stores one parameter-set image in the keyboard at (category, USER, number).
inline void emuStoreImage(EmulatedKeyboard &keyboard, int category, int number,
                          const QByteArray &image) {
  namespace PS = kiv::lorb::sysex::PS;
  QHash<QString, int> ids;
  const auto pairs = kiv::ted::data::PsStructCodec::decode(category, image);
  for (const auto &p : pairs) {
    // Key: blocks joined by ":", "|", item name, "|", element index.
    const QStringList parts = p.first.split(QLatin1Char('|'));
    if (parts.size() != 3)
      continue;
    kiv::lorb::sysex::BlockNumber blocks;
    if (!kiv::lorb::sysex::blockNumberFromString(parts[0], &blocks))
      continue;
    auto it = ids.find(parts[1]);
    if (it == ids.end()) {
      int id = -1;
      // A placed item without an id is no parameter of the keyboard's.
      if (!PS::findParameterId(category, parts[1], &id))
        id = -1;
      it = ids.insert(parts[1], id);
    }
    if (it.value() < 0)
      continue;
    QList<quint16> blockList;
    for (quint16 b : blocks)
      blockList << b;
    keyboard.setValue(ParameterKey(category, PS::USER, number, it.value(), parts[2].toInt(), blockList),
                      quint32(p.second));
  }
}

// The user loads the tone file at `path` into the keyboard.  When the reader
// refuses the file nothing is stored or reported and `result` says why.
inline EmuToneLoad emuLoadToneFile(EmulatedKeyboard &keyboard, EmuLoadHandshake &handshake,
                                   const QString &path, int toneSlot = 0) {
  namespace PS = kiv::lorb::sysex::PS;
  EmuToneLoad load;
  QByteArray bytes;
  {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
      load.result = 1;
      return load;
    }
    bytes = f.read(8);
  }
  load.psCategory = emuToneFileCategory(bytes);
  auto reader = kiv::lorb::file::createQpnFile(load.psCategory);
  if (!reader) {
    load.result = 3;
    return load;
  }
  load.result = reader->load(path);
  if (load.result != 0)
    return load;

  QHash<int, int> numbers;
  for (const auto &block : reader->blocks()) {
    if (block.first == PS::WAVEDATA) {
      load.waves << block.second;
      continue;
    }
    load.sets << block;
    const int number = numbers.value(block.first, 0);
    numbers[block.first] = number + 1;
    emuStoreImage(keyboard, block.first, number, block.second);
  }
  load.sourceLines = reader->sourceLines();

  // The reader has checked the body against this field.
  QFile f(path);
  if (f.open(QIODevice::ReadOnly) && f.seek(12)) {
    const QByteArray c = f.read(4);
    if (c.size() == 4)
      load.crc = quint32(quint8(c[0])) | quint32(quint8(c[1])) << 8 | quint32(quint8(c[2])) << 16 |
                 quint32(quint8(c[3])) << 24;
  }
  const int firstTone = PS::categoryInfo(PS::TONE, false).first[PS::USER];
  keyboard.setValue(ParameterKey(PS::PATCH, PS::WORK, 0, 228 /* PATCH_PART_TONE_NUM */, 0, {0}),
                    quint32(firstTone + toneSlot));
  handshake.reportLoad(load.crc);
  return load;
}

} // namespace emu
} // namespace kiv
