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
  container->setValueForKey(text, key);
  if (container->category != PS::PATCH)
    return;
  int id = 0;
  PsDataContainer::BlockNumber blocks;
  uint index = 0;
  container->parseKey(key, &id, &blocks, &index);
  if (!blocks.isEmpty() || index != 0)
    return;
  for (const PS::EffectTypePresets *presets : {&PS::chorusTypePresets(), &PS::reverbTypePresets()}) {
    if (id != presets->typeItem)
      continue;
    // A type without a preset row (from a file or a newer keyboard) loads
    // nothing.
    const int *row = presets->row(container->intValueForKey(key));
    if (!row)
      return;
    // Stored unsent: the keyboard loads them itself when it takes the type.
    for (int i = 0; i < presets->columns; ++i) {
      if (container->intValue(presets->items[i], blocks, 0) != row[i])
        container->setIntValue(row[i], presets->items[i], blocks, 0, false);
      container->noteKeyboardLoaded(container->makeKey(presets->items[i], blocks, 0));
    }
    return;
  }
}

} // namespace data
} // namespace ted
} // namespace kiv
