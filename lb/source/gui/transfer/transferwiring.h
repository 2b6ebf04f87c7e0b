#pragma once
// How a transfer list hands its commands to the communicator: the progress
// wiring built from the list's cancel and suspend sources, and the check a
// transfer makes of the area it reads or replaces.

#include "lb/source/comm/bulktargetcheck.h"
#include "lb/source/comm/progresswiring.h"
#include "lb/source/data/mimedata.h"
#include "lb/source/gui/basetreeview.h"

namespace kiv {
namespace lorb {
namespace gui {

// The receiver's slots (SLOT() form, "1name(args)"; null leaves one out)
// and the list's cancel and suspend sources.
comm::ProgressWiring progressWiring(const BaseTreeView *view, QObject *receiver,
                                    const char *startedSlot, const char *finishedSlot,
                                    const char *progressSlot);

// The area as the list showed it; the keyboard compares it only for
// categories whose items can be checked.
comm::BulkTargetCheck targetCheck(const data::AreaItem &item);

} // namespace gui
} // namespace lorb
} // namespace kiv
