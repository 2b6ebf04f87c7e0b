#pragma once

namespace kiv {
namespace lorb {
namespace gui {

// Registers the compiled-in pictures of the card audio page and its lists,
// and the shared pictures they show.  The library is static, so this must
// run once before the first access; calling it again does nothing.
void ensureCardGuiResources();

} // namespace gui
} // namespace lorb
} // namespace kiv
