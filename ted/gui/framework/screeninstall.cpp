/*
 * Prepares a screen for use over its container in one fixed run of steps; a null screen makes the
 * call do nothing.
 */
#include "ted/gui/framework/screeninstall.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/framework/editorwidgetbase.h"

namespace kiv {
namespace ted {
namespace gui {

void installScreen(EditorWidgetBase *screen, const ScreenInstall &install) {
  if (!screen)
    return;
  if (!install.styleSheet.isEmpty())
    screen->setHostStyleSheet(install.styleSheet);
  // A null container is still passed on here; only the steps that write into it are skipped.
  screen->setPsDataContainer(install.container);
  if (install.takeLocalKeys && install.container)
    install.container->localKeys = screen->localKeys();
  screen->reloadListItems();
  screen->setupParts();
  if (install.unlock && install.container)
    install.container->unlock();
}

} // namespace gui
} // namespace ted
} // namespace kiv
