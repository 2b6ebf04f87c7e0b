#pragma once

namespace kiv {
namespace lorb {
namespace gui {

// Registers the compiled-in pictures of the phrase-convert page and of the
// shared pictures it shows.  The library is static, so this must run once
// before the first access; calling it again does nothing.
void ensurePhraseGuiResources();

} // namespace gui
} // namespace lorb
} // namespace kiv
