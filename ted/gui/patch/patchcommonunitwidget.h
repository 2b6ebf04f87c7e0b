#pragma once
// The " Common " page of the stage-setting editor: the settings of the
// whole stage setting (tempo, phrase, arpeggio hold, hammer response) and,
// below them, the assignment editors of the four knobs, six sliders, the
// modulation wheel and the two pedals.

#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorwidgetbase.h"

namespace Ui {
class PatchCommonUnitWidget;
}

namespace kiv {
namespace ted {
namespace gui {

class PatchCommonKnobSliEditWidget;
class PatchCommonPedalEditWidget;

class PatchCommonUnitWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  explicit PatchCommonUnitWidget(QWidget *parent = nullptr);
  ~PatchCommonUnitWidget() override;

  void setupParts() override;
  Category psCategory() const override { return Category(2); }

  static const BindingRow *bindingRows(int *count);

  QList<PatchCommonKnobSliEditWidget *> knobEditors() const { return m_knobs; }
  QList<PatchCommonKnobSliEditWidget *> sliderEditors() const { return m_sliders; }
  PatchCommonKnobSliEditWidget *modulationEditor() const { return m_modulation; }
  QList<PatchCommonPedalEditWidget *> pedalEditors() const { return m_pedals; }

private:
  Ui::PatchCommonUnitWidget *ui;
  QList<PatchCommonKnobSliEditWidget *> m_knobs;
  QList<PatchCommonKnobSliEditWidget *> m_sliders;
  PatchCommonKnobSliEditWidget *m_modulation = nullptr;
  QList<PatchCommonPedalEditWidget *> m_pedals;
};

} // namespace gui
} // namespace ted
} // namespace kiv
