#include "widgets/wavemap/wavemapresources.h"

#include <QtGlobal>
#include <mutex>

// Q_INIT_RESOURCE must be used at global namespace.
static void initWavemapResources() { Q_INIT_RESOURCE(vq_widgets_wavemap); }

namespace kiv {
namespace wavemap {

void ensureWavemapResources() {
  static std::once_flag once;
  std::call_once(once, initWavemapResources);
}

} // namespace wavemap
} // namespace kiv
