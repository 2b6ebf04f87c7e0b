#include "lb/source/gui/transfer/transferguiresources.h"

#include <QtGlobal>
#include <mutex>

#include "lb/source/gui/lbguiresources.h"

// Q_INIT_RESOURCE must be used at global namespace.
static void initTransferGuiResources() { Q_INIT_RESOURCE(vq_transfergui); }

namespace kiv {
namespace lorb {
namespace gui {

void ensureTransferGuiResources() {
  static std::once_flag once;
  std::call_once(once, initTransferGuiResources);
  ensureLbguiResources();
}

} // namespace gui
} // namespace lorb
} // namespace kiv
