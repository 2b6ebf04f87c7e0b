#pragma once

namespace kiv {
namespace lorb {
namespace gui {

// Registers the compiled-in images of this library (window icon, keyboard
// picture).  The library is static, so this must run once before the first
// access; calling it again does nothing.
void ensureLbguiResources();

} // namespace gui
} // namespace lorb
} // namespace kiv
