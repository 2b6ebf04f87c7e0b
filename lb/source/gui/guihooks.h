#pragma once

namespace kiv {
namespace lorb {
namespace gui {

// Installs the hooks through which the core library reaches the GUI (the
// primary screen's available area for the default window rectangle of the
// settings).  Called by MessageDialog::createInstance, the first service the
// program creates; calling it again changes nothing.
void installGuiHooks();

} // namespace gui
} // namespace lorb
} // namespace kiv
