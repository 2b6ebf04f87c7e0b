#include "lb/source/gui/lbguiresources.h"

#include <QtGlobal>
#include <mutex>

// Q_INIT_RESOURCE must be used at global namespace.
static void initLbguiResources() { Q_INIT_RESOURCE(vq_lbgui); }

namespace kiv {
namespace lorb {
namespace gui {

void ensureLbguiResources() {
  static std::once_flag once;
  std::call_once(once, initLbguiResources);
}

} // namespace gui
} // namespace lorb
} // namespace kiv
