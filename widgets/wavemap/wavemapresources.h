#pragma once

namespace kiv {
namespace wavemap {

// Registers the wave map's compiled-in images (the centre-key mark).  The
// library is static, so this must run before the first access; calling it
// again does nothing.
void ensureWavemapResources();

} // namespace wavemap
} // namespace kiv
