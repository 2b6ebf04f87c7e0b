#include "ted/gui/dsp/tonedspeditorwidgetforpublish.h"

#include <QGroupBox>
#include <QPushButton>

namespace kiv {
namespace ted {
namespace gui {

void ToneDspEditorWidgetForPublish::setupParts() {
  ToneDspEditorWidget::setupParts();
  if (auto *group16 = findChild<QGroupBox *>(QStringLiteral("groupBox16bit")))
    group16->hide();
  if (auto *group7 = findChild<QGroupBox *>(QStringLiteral("groupBox7bit"))) {
    group7->setTitle(QString());
    // Fixed once: a later algorithm change does not refit the group.
    const int height = group7->minimumSizeHint().height();
    group7->setMinimumHeight(height);
    group7->setMaximumHeight(height);
  }
  enableButton()->hide();
}

} // namespace gui
} // namespace ted
} // namespace kiv
