#pragma once

class QStyle;

namespace kiv {
namespace lorb {
namespace gui {

// The one Fusion style object that the shell's widgets share (null when the
// style is not available; the widgets then keep the application's style).
// Created on first use, owned by the application object, so it outlives
// every widget that uses it.
QStyle *sharedFusionStyle();

} // namespace gui
} // namespace lorb
} // namespace kiv
