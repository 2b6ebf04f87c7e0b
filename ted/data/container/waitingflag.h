#pragma once
// Whether a please-wait window is on screen (the shell's process-wide flag).
// Long loops over a parameter set let pending events through while it is.

namespace kiv {
namespace ted {
namespace data {

bool isPleaseWaitShown();

} // namespace data
} // namespace ted
} // namespace kiv
