/*
 * Finds a parameter's record in two steps, category code to table position, then id to record, and
 * falls back to one shared record when either fails.
 */
#include "lb/source/midi/ps/psattrib.h"

#include "lb/source/midi/ps/ps_p.h"

namespace {
// Count 0 distinguishes this from an unassigned id's placeholder, whose count is 1; both have
// width 0.
constexpr PsParameterAttrib kEmptyRecord{0, 0, 0, 0, 0, 0, PsBlockCounts()};
}

const PsParameterAttrib &PsEmptyParameterAttrib() { return kEmptyRecord; }

int PsParameterAttribCount(kiv::lorb::sysex::PS::Category category) {
  using namespace kiv::lorb::sysex::PS::detail;
  const int index = categoryIndex(category);
  return index < 0 ? 0 : categoryDefs[index].attributeCount;
}

const PsParameterAttrib &PsGetParameterAttrib(kiv::lorb::sysex::PS::Category category,
                                              qint64 id) {
  using namespace kiv::lorb::sysex::PS::detail;
  const int index = categoryIndex(category);
  if (index < 0)
    return kEmptyRecord;
  const CategoryDef &def = categoryDefs[index];
  // Ids come from received messages too: never index past the table.
  if (id < 0 || id >= def.attributeCount)
    return kEmptyRecord;
  // With attributeCount 107, id 106 is the last to get here.
  return def.attributes[id];
}
