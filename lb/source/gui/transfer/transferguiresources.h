#pragma once

namespace kiv {
namespace lorb {
namespace gui {

// Registers the compiled-in pictures of the transfer lists (and those of the
// library below).  Calling it again does nothing.
void ensureTransferGuiResources();

} // namespace gui
} // namespace lorb
} // namespace kiv
