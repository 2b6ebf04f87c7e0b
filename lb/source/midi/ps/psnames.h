#pragma once
// Parameter names and ids.  Inside its category every parameter has an id from
// 0 to N-1 (N = the category's number of attribute records) and an upper-case
// name, unique across all categories ("SYSTEM_MODEL_NAME").  Ids travel in the
// keyboard's messages and index the attribute tables; names key the stored
// files, the bit-placement tables and the data container's items.

#include <QList>
#include <QString>

#include "lb/source/midi/ps/ps.h"

namespace kiv {
namespace lorb {
namespace sysex {
namespace PS {

// Name of an id; empty for an unknown category, an id outside 0..N-1 and an
// unassigned id.
QString parameterName(Category category, int id);

// Id of an exact (case-sensitive) name in the given category; 0 when the
// category does not hold the name or the code is no category.  Since 0 is
// also a real id, callers that must tell the two apart use findParameterId.
int parameterId(Category category, const QString &name);

// Checked lookup: true and *id set when the category holds the name; false
// (and *id left alone) otherwise.  `id` may be null to only test the name.
bool findParameterId(Category category, const QString &name, int *id);

// Id of a name the code itself states (PS::namedId(PS::TONE,
// "TONE_TONE_LINE_SELECT")): the place that uses an item names it once, as
// the schema does.  A name the category does not hold is a slip in the
// code: it is reported (qCritical, naming the name and the category) and -1
// is answered, which is no item's id.
int namedId(Category category, const char *name);

// The category's assigned ids in their fixed order (ascending, except SPEC:
// 0..58, 72..81, 64..71); empty for a code that is no category.
QList<int> parameterIdList(Category category);

} // namespace PS
} // namespace sysex
} // namespace lorb
} // namespace kiv
