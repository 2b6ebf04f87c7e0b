#pragma once
// The " System " page of the stage-setting editor: system chorus, delay and
// reverb with their sends and returns, the string and damper resonance
// sends and the damper noise.  Choosing a chorus or reverb type loads that
// type's preset values into the type's controls.

#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorwidgetbase.h"

namespace Ui {
class PatchSystemEffectWidget;
}

namespace kiv {
namespace ted {
namespace gui {

class PatchSystemEffectWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  explicit PatchSystemEffectWidget(QWidget *parent = nullptr);
  ~PatchSystemEffectWidget() override;

  void setupParts() override;
  void setPsDataValue(QWidget *partWidget, const QString &value) override;
  void setPartToDefault(EditorPartsMixin *part) override;
  void reloadSpecialListItems() override;
  QList<EditorPartsMixin *> relatedParts(EditorPartsMixin *part) override;
  Category psCategory() const override { return Category(2); }

  // The rows bound for every model (the damper noise row is chosen by the
  // model and bound after them).
  static const BindingRow *bindingRows(int *count);
  // The row of the damper noise control the current model uses.
  static BindingRow damperNoiseRow();

  // Preset rows: the values a type change loads, in the order of the
  // type's controls; null for a type without a row.
  static const int *chorusPreset(int type);
  static const int *reverbPreset(int type);

private:
  // The controls of a type's preset items show what the set holds.
  void showPresets(QWidget *typePart);

  Ui::PatchSystemEffectWidget *ui;
};

} // namespace gui
} // namespace ted
} // namespace kiv
