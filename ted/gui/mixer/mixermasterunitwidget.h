#pragma once
// The master strip of the mixer: master volume and pan of the stage
// setting.

#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorwidgetbase.h"

namespace Ui {
class MixerMasterUnitWidget;
}

namespace kiv {
namespace ted {
namespace gui {

class MixerMasterUnitWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  explicit MixerMasterUnitWidget(QWidget *parent = nullptr);
  ~MixerMasterUnitWidget() override;

  void setupParts() override;
  Category psCategory() const override;

  static const BindingRow *bindingTable(int *count);

private:
  Ui::MixerMasterUnitWidget *ui;
};

} // namespace gui
} // namespace ted
} // namespace kiv
