#include "app/shell/shellresources.h"

#include "lb/source/gui/lbguiresources.h"

#include <QtGlobal>
#include <mutex>

// Q_INIT_RESOURCE must be used at global namespace.
static void initShellResources() {
  Q_INIT_RESOURCE(vq_shell);
  Q_INIT_RESOURCE(vq_shell_revision);
}

namespace kiv {
namespace lorb {
namespace gui {

void ensureShellResources() {
  static std::once_flag once;
  std::call_once(once, initShellResources);
  ensureLbguiResources();
}

} // namespace gui
} // namespace lorb
} // namespace kiv
