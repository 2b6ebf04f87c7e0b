#pragma once
// The controller unit of a stage setting's etc settings: the targets of the
// four assignable knobs (each knob's first assignment).  The pedal and touch controls are laid out but
// bound to nothing.

#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorwidgetbase.h"

namespace Ui {
class PatchEtcControllerUnitWidget;
}

namespace kiv {
namespace ted {
namespace gui {

class PatchEtcControllerUnitWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  explicit PatchEtcControllerUnitWidget(QWidget *parent = nullptr);
  ~PatchEtcControllerUnitWidget() override;

  static const BindingRow *bindingRows(int *count);

  void setupParts() override;
  Category psCategory() const override { return Category(2); }

private:
  Ui::PatchEtcControllerUnitWidget *ui;
};

} // namespace gui
} // namespace ted
} // namespace kiv
