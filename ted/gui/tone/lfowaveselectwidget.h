#pragma once
// The selector of one LFO waveform item: a list of the seven waves, each row
// with the wave's name and a picture of it.  Screens that edit a vibrato and
// an LFO wave build one selector per item and add it as a child editor.
//
// The wave items hold 0..15; the list offers 0..6.  In the TONE category the
// value 15 means "the wave of the tone's key-on timbre", which the selector
// reads from the keyboard to show it.

#include "ted/gui/framework/editorwidgetbase.h"

namespace Ui {
class LFOWaveSelectWidget;
}

namespace kiv {
namespace ted {
namespace gui {

class LFOWaveSelectWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  LFOWaveSelectWidget(Category category, uint psId, QWidget *parent = nullptr);
  ~LFOWaveSelectWidget() override;

  void setupParts() override;
  void reloadSpecialListItems() override;
  void reloadPart(EditorPartsMixin *part) override;
  Category psCategory() const override { return m_category; }

  // The vibrato (or LFO) wave of the timbre the tone keys on, read from the
  // keyboard; 0 when a read fails or the timbre type is unknown.
  int receiveTimbreLfoWave(bool vibrato);

  // The icon resources in row order.
  static const char *const IconResources[7];

private:
  // Shows a stored wave name that is no number and no entry of the list as
  // it is; false (nothing shown) for any other value.
  bool showsStoredName(const QString &stored);
  // Gives the list's rows their wave pictures (again after a refill, which
  // drops them).
  void attachIcons();

  Category m_category;
  uint m_psId;
  Ui::LFOWaveSelectWidget *ui;
};

// Builds the selector of item psId of the owner's category into the form's
// empty place for it and adds it to the owner's editor tree.
LFOWaveSelectWidget *placeLfoWaveSelector(EditorWidgetBase *owner, QWidget *place, uint psId);

} // namespace gui
} // namespace ted
} // namespace kiv
