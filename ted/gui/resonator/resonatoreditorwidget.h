#pragma once
// The RESONATOR screen: the resonator's common items, its four damper-noise
// sets and its damper resonance held once for each of the 88 piano keys (one
// key shown at a time).  Each group has a "Sync All" box that spreads a
// change over the four sets, or over all 88 keys.

#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorwidgetbase.h"

#include <QList>

namespace Ui {
class ResonatorEditorWidget;
}

namespace kiv {
namespace ted {
namespace gui {

class ResonatorEditorWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  explicit ResonatorEditorWidget(QWidget *parent = nullptr);
  ~ResonatorEditorWidget() override;

  void setupParts() override;
  void setPsDataValue(QWidget *partWidget, const QString &value) override;
  // "Default" is a change like any other: a checked "Sync All" spreads it.
  void setPartToDefault(EditorPartsMixin *part) override;
  void reloadPart(EditorPartsMixin *part) override;
  Category psCategory() const override { return kiv::lorb::sysex::PS::RESONATOR; }

  // The binding tables: items without blocks, the damper-noise set n (Unit0
  // = n), and the damper resonance of one key (Unit0 = key).
  static const BindingRow *commonRows(int *count);
  static const BindingRow *noiseSetRows(int *count);
  static const BindingRow *keyRows(int *count);

  bool syncNoise() const { return m_syncNoise; }
  bool syncReso() const { return m_syncReso; }

public slots:
  // Shows the damper resonance of key `index` (0 = A0 .. 87 = C8).
  void changeResonatorBlock(int index);
  void ChangeSyncNoise(int state);
  void ChangeSyncReso(int state);

private:
  // Writes the value to the control's item in all four damper-noise sets,
  // or for all 88 keys, when the control's "Sync All" is checked; false,
  // writing nothing, when the change stays with the control's own item.
  bool spreadChange(QWidget *partWidget, const QString &value);

  Ui::ResonatorEditorWidget *ui;
  bool m_syncReso = false;
  bool m_syncNoise = false;
  bool m_blockChanging = false;
};

} // namespace gui
} // namespace ted
} // namespace kiv
