#pragma once
// A parameter set as the program writes one: every instance of every item
// of a category (each block-number list its attribute record declares, each
// element) at the item's minimum, maximum or default, named as the value
// lists registered now name values.

#include "ted/data/container/psdatacontainer.h"

#include "lb/source/midi/ps/ps.h"
#include "lb/source/midi/ps/psattrib.h"

#include <QList>
#include <QPair>

namespace vqtest {

// Every block-number list that block counts declare (one empty list when
// the item has no blocks).
inline QList<kiv::lorb::sysex::BlockNumber> instancesOf(const PsBlockCounts &counts) {
  QList<kiv::lorb::sysex::BlockNumber> lists{kiv::lorb::sysex::BlockNumber()};
  for (const quint16 size : counts) {
    QList<kiv::lorb::sysex::BlockNumber> longer;
    for (const auto &list : lists)
      for (quint16 b = 0; b < size; ++b)
        longer.append(list + kiv::lorb::sysex::BlockNumber{b});
    lists = longer;
  }
  return lists;
}

enum class InstanceValue { Minimum, Maximum, Default };

// Fills `set` with every instance of its category's items at `which`.  The
// names are given twice, as a received set's are, so that an item named by
// another item of the set (a timbre number by its type) reads the set's.
inline void fillEveryInstance(kiv::ted::data::PsDataContainer *set, InstanceValue which) {
  const kiv::lorb::sysex::PS::CategoryInfo &info = kiv::lorb::sysex::PS::categoryInfo(set->category);
  QList<QPair<QString, int>> keys;
  for (int id = 0; id < info.attributeCount; ++id) {
    const PsParameterAttrib &a = info.attributes[id];
    if (!a.isAssigned())
      continue;
    for (const auto &blocks : instancesOf(a.blockCounts))
      for (uint index = 0; index < a.count; ++index)
        keys.append({set->makeKey(id, blocks, index), id});
  }
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto &k : keys) {
      // The item's range: an attribute override's, else the schema's.
      const PsParameterAttrib &a = set->rangeOf(k.first, k.second);
      const int value = which == InstanceValue::Minimum   ? int(a.minimum)
                        : which == InstanceValue::Maximum ? int(a.maximum)
                        : pass == 0                       ? int(a.defaultValue)
                                                          : set->defaultIntValue(k.first);
      set->values.insert(k.first, set->valueStringForKey(k.first, value));
    }
  }
}

} // namespace vqtest
