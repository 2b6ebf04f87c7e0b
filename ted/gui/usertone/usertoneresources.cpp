#include "ted/gui/usertone/usertoneresources.h"

#include <QFont>
#include <QWidget>
#include <QtGlobal>
#include <mutex>

// Q_INIT_RESOURCE must be used at global namespace.
static void initUserToneResources() { Q_INIT_RESOURCE(vq_tedgui_usertone); }

namespace kiv {
namespace ted {
namespace gui {

void ensureUserToneResources() {
  static std::once_flag once;
  std::call_once(once, initUserToneResources);
}

void applyToneFormFont(QWidget *host) {
  QFont f = host->font();
  f.setPixelSize(10);
  host->setFont(f);
  for (QWidget *w : host->findChildren<QWidget *>())
    w->setFont(f);
}

} // namespace gui
} // namespace ted
} // namespace kiv
