// What the wave-convert page does for a sub-editor that attaches to it.

#include "ted/gui/usertone/toneeditorwidgetforpublish.h"

#include "ui_toneeditorwidgetforpublish.h"

namespace kiv {
namespace ted {
namespace gui {

// From now on the page's tabs keep their detached state under "Dummy", so a
// sub-editor's tab widget can use its own name.
void ToneEditorWidgetForPublish::setDummyTabId() {
  ui->tabWidget->setProperty("ID", QStringLiteral("Dummy"));
}

} // namespace gui
} // namespace ted
} // namespace kiv
