#pragma once

namespace kiv {
namespace lorb {
namespace gui {

// Registers the compiled-in pictures of the main window's form and the
// preference page, the source revision text, and those of the shell library
// below.  Calling it again does nothing.
void ensureShellResources();

} // namespace gui
} // namespace lorb
} // namespace kiv
