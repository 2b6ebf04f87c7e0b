#pragma once
// Where the emulated keyboard keeps a container key of a set: shared by the
// tests that compare a set with the keyboard's parameter store.

#include "tests/emu/emulatedkeyboard.h"
#include "ted/data/container/psdatacontainer.h"

#include <QList>
#include <QString>

namespace formtest {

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
