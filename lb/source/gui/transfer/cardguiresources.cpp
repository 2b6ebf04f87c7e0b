#include "lb/source/gui/transfer/cardguiresources.h"

#include <QtGlobal>
#include <mutex>

#include "lb/source/gui/lbguiresources.h"

// Q_INIT_RESOURCE must be used at global namespace.
static void initCardGuiResources() { Q_INIT_RESOURCE(vq_transfergui_card); }

namespace kiv {
namespace lorb {
namespace gui {

void ensureCardGuiResources() {
  static std::once_flag once;
  std::call_once(once, initCardGuiResources);
  ensureLbguiResources();
}

} // namespace gui
} // namespace lorb
} // namespace kiv
