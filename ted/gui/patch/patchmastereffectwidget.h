#pragma once
// The " Master " page of the stage-setting editor: the master compressor
// and the four-band master EQ.  The EQ frequency lists depend on the
// keyboard model.

#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorwidgetbase.h"

namespace Ui {
class PatchMasterEffectWidget;
}

namespace kiv {
namespace ted {
namespace gui {

class PatchMasterEffectWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  explicit PatchMasterEffectWidget(QWidget *parent = nullptr);
  ~PatchMasterEffectWidget() override;

  void setupParts() override;
  Category psCategory() const override { return Category(2); }

  static const BindingRow *bindingRows(int *count);

private:
  Ui::PatchMasterEffectWidget *ui;
};

} // namespace gui
} // namespace ted
} // namespace kiv
