#include "ted/data/container/editedvalue.h"

#include "lb/source/midi/ps/effecttypepresets.h"
#include "ted/data/container/psdatacontainer.h"

namespace kiv {
namespace ted {
namespace data {

namespace PS = kiv::lorb::sysex::PS;

void writeEditedValue(PsDataContainer *container, const QString &text, const QString &key) {
  if (!container)
    return;
  // A chorus or reverb type brings its preset values into the set first,
  // stored unsent: the keyboard loads the same when it takes the type, and
  // the send of the type then finds them equal and sends none of them.
  if (container->category == PS::PATCH) {
    int id = 0;
    PsDataContainer::BlockNumber blocks;
    uint index = 0;
    container->parseKey(key, &id, &blocks, &index);
    const int type = container->toIntValueForKey(text, key);
    for (const PS::EffectTypePresets *presets : {&PS::chorusTypePresets(), &PS::reverbTypePresets()}) {
      if (id != presets->typeItem || !blocks.isEmpty() || index != 0 ||
          container->isLocked())
        continue;
      // A type without a preset row (from a file or a newer keyboard)
      // loads nothing.
      if (const int *row = presets->row(type))
        for (int i = 0; i < presets->columns; ++i)
          if (container->intValue(presets->items[i], blocks, 0) != row[i])
            container->setIntValue(row[i], presets->items[i], blocks, 0, false);
    }
  }
  container->setValueForKey(text, key);
}

} // namespace data
} // namespace ted
} // namespace kiv
