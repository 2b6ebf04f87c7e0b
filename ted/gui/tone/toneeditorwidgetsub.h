#pragma once
// The sub-panel of the TONE screen: the system effect sends and the DSP
// block, portamento, mono mode and legato, octave shift and stretch tuning,
// the key-on and key-off offsets of the filter and the key-follow filter,
// the touch sensitivities, the key-off release depths and touch tables, the
// tone level, the pan mode and the two LFOs of one TONE parameter set.
//
// The TONE screen constructs it with itself as parent, adds it as a child
// editor and lays it into its placeholder.  Every control is bound to an
// item of the tone record (no blocks, index 0).  "DSP EDIT" opens the DSP
// editor of the tone's DSP block in a window of its own; the envelope dials
// of the form stay unbound.

#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorwidgetbase.h"

namespace Ui {
class ToneEditorWidgetSub;
}

namespace kiv {
namespace ted {
namespace gui {

class LFOWaveSelectWidget;
class ToneDspEditorWidget;

class ToneEditorWidgetSub : public EditorWidgetBase {
  Q_OBJECT
public:
  explicit ToneEditorWidgetSub(QWidget *parent = nullptr);
  ~ToneEditorWidgetSub() override;

  void setupParts() override;
  void reloadSpecialListItems() override;
  Category psCategory() const override { return Category(3); }

  // The bound controls in binding order (the order of the parts list).
  static const BindingRow *bindingRows(int *count);

  ToneDspEditorWidget *dspEditor() const { return m_toneDspEditor; }
  LFOWaveSelectWidget *vibratoWaveSelector() const { return m_vibWave; }
  LFOWaveSelectWidget *lfoWaveSelector() const { return m_lfoWave; }

private:
  Ui::ToneEditorWidgetSub *ui;
  ToneDspEditorWidget *m_toneDspEditor;
  LFOWaveSelectWidget *m_vibWave = nullptr;
  LFOWaveSelectWidget *m_lfoWave = nullptr;
};

} // namespace gui
} // namespace ted
} // namespace kiv
