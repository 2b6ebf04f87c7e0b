#pragma once
// Internal tables of the parameter-set schema, shared by its source files.

#include <QtGlobal>

#include "lb/source/midi/ps/ps.h"
#include "lb/source/midi/ps/psattrib.h"

namespace kiv {
namespace lorb {
namespace sysex {
namespace PS {
namespace detail {

// Position (0..32) of a category among the 33 known codes in ascending
// order, or -1 for a code that is no category.
int categoryIndex(Category category);

// The fixed description of one category.
struct CategoryDef {
  Category code;
  const char *name;         // upper-case name, "TONE"
  const char *displayName;  // "Tone"
  qint32 count[MEMTYPE_COUNT];
  const PsParameterAttrib *attributes;
  int attributeCount;
};

// The 33 categories in ascending code order.
extern const CategoryDef categoryDefs[CATEGORY_COUNT];

// Names of one category: one entry per id (null for an unassigned id) and the
// assigned ids in their fixed order.
struct NameTable {
  const char *const *names;
  int idCount;
  const int *idList;
  int idListCount;
};

// The name tables in ascending code order (generated).
extern const NameTable nameTables[CATEGORY_COUNT];

} // namespace detail
} // namespace PS
} // namespace sysex
} // namespace lorb
} // namespace kiv
