#pragma once
// The six timbre types a TONE set's timbre type items choose, in the order
// of the type boxes: the category a timbre number points into and the value
// the type items store.  The categories' display names are the types' value
// names (registered with the value-name table's fixed vocabulary).

#include "lb/source/midi/ps/ps.h"

#include <QList>

namespace kiv {
namespace ted {
namespace data {

struct TimbreType {
  kiv::lorb::sysex::PS::Category category;
  int value;
};

const QList<TimbreType> &timbreTypes();

} // namespace data
} // namespace ted
} // namespace kiv
