#include "lb/source/gui/phrase/phraseguiresources.h"

#include <QtGlobal>
#include <mutex>

#include "lb/source/gui/lbguiresources.h"

// Q_INIT_RESOURCE must be used at global namespace.
static void initPhraseGuiResources() { Q_INIT_RESOURCE(vq_phrasegui); }

namespace kiv {
namespace lorb {
namespace gui {

void ensurePhraseGuiResources() {
  static std::once_flag once;
  std::call_once(once, initPhraseGuiResources);
  ensureLbguiResources();
}

} // namespace gui
} // namespace lorb
} // namespace kiv
