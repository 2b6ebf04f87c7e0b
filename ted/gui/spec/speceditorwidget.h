#pragma once
// The screen of the keyboard's system settings (SPEC): MIDI, sound
// generator, phrase recording, general settings and the stage-setting
// filter.  Two items are shown as rows of switches, one switch per bit.

#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorwidgetbase.h"

#include <QList>
#include <QPair>

namespace Ui {
class SpecEditorWidget;
}

namespace kiv {
namespace ted {
namespace gui {

class EditorPartsIlluminatedSwitchButton;
class SpecPatchEditorWidget;

class SpecEditorWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  // A switch of a bit field and the bit it shows.
  using BitBinding = QPair<EditorPartsMixin *, int>;

  explicit SpecEditorWidget(QWidget *parent = nullptr);
  ~SpecEditorWidget() override;

  void setupParts() override;
  void setPsDataValue(QWidget *partWidget, const QString &value) override;
  void reloadPart(EditorPartsMixin *part) override;
  Category psCategory() const override;

  // The controls bound one to one to a SPEC item, in binding order (the bit
  // switches are bound apart).
  static const BindingRow *bindingTable(int *count);

  void registerPatchFilterBit(EditorPartsMixin *part, int bit);
  void registerMidiRxFlagBit(EditorPartsMixin *part, int bit);

  // Places the master volume and pan dials of the stage-setting screen into
  // the "Sound Generator" group and hides that screen.
  void attachPatchEditor(SpecPatchEditorWidget *patchEditor);

  Ui::SpecEditorWidget *form() const { return ui; }
  EditorPartsIlluminatedSwitchButton *pedalFilterSwitch(int pedal) const {
    return pedal == 0 ? pedal1FilterSwitch : pedal2FilterSwitch;
  }

private:
  void writeBits(const QList<BitBinding> &bits, EditorPartsMixin *carrier);
  void reloadBits(const QList<BitBinding> &bits, EditorPartsMixin *part);
  void switchAllSoundOffSweep();

  Ui::SpecEditorWidget *ui;
  EditorPartsIlluminatedSwitchButton *pedal1FilterSwitch;
  EditorPartsIlluminatedSwitchButton *pedal2FilterSwitch;
  QList<BitBinding> patchFilterBits;
  QList<BitBinding> midiRxFlagBits;
};

} // namespace gui
} // namespace ted
} // namespace kiv
