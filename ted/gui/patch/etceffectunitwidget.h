#pragma once
// The effect unit of a stage setting's etc settings: the reverb type and
// the choice of a DSP.  The DSP button shows the chosen DSP (the tone's own,
// or a user DSP by its area label and name) and asks the host to choose one;
// the host reports a DSP number or a DSP line switched elsewhere through the
// WithoutSend slots, which change the unit without sending anything.  The
// other reverb, chorus and master EQ controls are laid out but bound to
// nothing.

#include "lb/source/midi/ps/blocknumber.h"
#include "lb/source/midi/ps/ps.h"
#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorwidgetbase.h"

namespace Ui {
class PatchEtcEffectUnitWidget;
}

namespace kiv {
namespace ted {
namespace gui {

class PatchEtcEffectUnitWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  explicit PatchEtcEffectUnitWidget(QWidget *parent = nullptr);
  ~PatchEtcEffectUnitWidget() override;

  static const BindingRow *bindingRows(int *count);

  void setupParts() override;
  // Numbers the reverb types when no other page has named them.
  void reloadSpecialListItems() override;
  Category psCategory() const override { return Category(2); }

signals:
  void dspSelectRequired();

public slots:
  void onSentPsData(kiv::lorb::sysex::PS::Category category, uint id,
                    kiv::lorb::sysex::BlockNumber blocks, uint index);
  void setDspNumberWithoutSend(int number);
  void setDspLineWithoutSend(bool on);
  void onDspSelectClicked();
  // The DSP button's text for the DSP number box's index: "ton" for 0, the
  // area label and name of user DSP index - 1 for the others, nothing when
  // no DSP is chosen.
  void updateDspSelectorButtonText();

private:
  Ui::PatchEtcEffectUnitWidget *ui;
};

} // namespace gui
} // namespace ted
} // namespace kiv
