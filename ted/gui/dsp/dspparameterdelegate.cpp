/*
 * Answers the value names, numbers and default of one parameter entry from tables keyed by
 * algorithm name and entry index. fill() builds the tables; update() then takes the algorithm name
 * from the container and keeps it with the index as the key that the getters look up. A key
 * without a table entry gives empty lists and a default of 0.
 */
#include "ted/gui/dsp/dspparameterdelegate.h"

#include "ted/data/container/psdatacontainer.h"

namespace kiv {
namespace ted {
namespace gui {

DspParameterDelegate::~DspParameterDelegate() = default;

QStringList DspParameterDelegate::names() const { return nameLists.value(currentKey()); }

QList<int> DspParameterDelegate::values() const { return valueLists.value(currentKey()); }

QList<QPair<int, int>> DspParameterDelegate::auxiliaryList() const {
  return auxiliaryLists.value(currentKey());
}

void DspParameterDelegate::update(kiv::ted::data::PsDataContainer *container,
                                  const kiv::lorb::sysex::BlockNumber &, int index) {
  QString text;
  if (container) {
    const kiv::lorb::sysex::BlockNumber none;
    text = container->value(algorithmItemId(), none, 0);
    // An empty item counts as holding its default algorithm, and the key is built from that name.
    if (text.isEmpty())
      text = container->defaultValue(container->makeKey(algorithmItemId(), none, 0));
  }
  algorithmName = text;
  parameterIndex = index;
}

int DspParameterDelegate::defaultValue() const {
  // An unknown key answers 0 and remembers it.
  return defaultValues[currentKey()];
}

void DspParameterDelegate::fill(const kiv::ted::data::DspAlgorithmList &list) {
  for (const kiv::ted::data::DspAlgorithm &algorithm : list) {
    for (int j = 0; j < algorithm.parameters7.size(); ++j) {
      const kiv::ted::data::DspParameter &p = algorithm.parameters7.at(j);
      const Key key(algorithm.displayName, j);
      // Stored before the check for value names, so a parameter without names still has its
      // default.
      defaultValues[key] = p.type ? p.type->mapDefaultValue(p.defaultValue) : p.defaultValue;
      if (!p.type || !p.type->hasValueNames())
        continue;
      QStringList names;
      QList<int> values;
      QList<QPair<int, int>> pairs;
      for (int v = p.minimum; v <= p.maximum; ++v) {
        // Positions count from the minimum: in a range of 2 to 4, v = 2 asks for position 0.
        const int position = v - p.minimum;
        names << p.type->valueName(position);
        values << p.type->valueAt(position);
        pairs << p.type->auxiliaryPair(p.type->valueAt(position));
      }
      nameLists.insert(key, names);
      valueLists.insert(key, values);
      auxiliaryLists.insert(key, pairs);
    }
  }
}

} // namespace gui
} // namespace ted
} // namespace kiv
