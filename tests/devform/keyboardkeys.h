#pragma once
// Where the emulated keyboard keeps a container key of a set: shared by the
// tests that compare a set with the keyboard's parameter store.

#include "tests/emu/emulatedkeyboard.h"
#include "ted/data/container/psdatacontainer.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <QString>

namespace formtest {

// The marks a screen writes with the user's first change of a set (the TONE
// screen's changed mark, each PATCH zone's saved marks, the PATCH changed
// mark): stored in the change's step for the file, never sent.
inline bool isChangedMark(const QString &key) {
  static const QStringList items{QStringLiteral("|TONE_TONE_CHANGED|"),
                                 QStringLiteral("|PATCH_ETC_ZONE_TONEDATA_SAVED|"),
                                 QStringLiteral("|PATCH_ETC_ZONE_ARPDATA_SAVED|"),
                                 QStringLiteral("|PATCH_ETC_CHANGED|")};
  for (const QString &item : items)
    if (key.contains(item))
      return true;
  return false;
}

// `keys` without the changed marks.
inline QStringList withoutChangedMarks(QStringList keys) {
  keys.erase(std::remove_if(keys.begin(), keys.end(), isChangedMark), keys.end());
  return keys;
}

// The block numbers of a container key.
inline kiv::lorb::sysex::BlockNumber keyBlocks(kiv::ted::data::PsDataContainer *c, const QString &key) {
  int id = 0;
  kiv::lorb::sysex::BlockNumber blocks;
  uint index = 0;
  c->parseKey(key, &id, &blocks, &index);
  return blocks;
}

// The keyboard's parameter-store key of a container key of set (memType, number).
inline kiv::emu::ParameterKey keyboardKey(kiv::ted::data::PsDataContainer *c, const QString &key, int memType,
                                          int number) {
  int id = 0;
  kiv::lorb::sysex::BlockNumber blocks;
  uint index = 0;
  c->parseKey(key, &id, &blocks, &index);
  return kiv::emu::ParameterKey(c->category, memType, number, id, int(index),
                                QList<quint16>(blocks.begin(), blocks.end()));
}

} // namespace formtest
