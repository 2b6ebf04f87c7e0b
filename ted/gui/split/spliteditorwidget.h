#pragma once
// The editor screen of a SPLIT set: key centre and cents per key, the KFF
// and TVF filters, amplitude and TVA settings with their tables.  The wave
// splits and the four envelopes are edited in windows of their own, opened
// from the screen's buttons (each button stays disabled while its window is
// shown).

#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorwidgetbase.h"

namespace Ui {
class SplitEditorWidget;
} // namespace Ui

namespace kiv {
namespace ted {
namespace gui {

class WaveSplitEditorWidget;

class SplitEditorWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  explicit SplitEditorWidget(QWidget *parent = nullptr);
  ~SplitEditorWidget() override;

  static const BindingRow *rows(int *count);

  void setupParts() override;
  void setPsDataContainer(PsDataContainer *container) override;
  void reloadSpecialListItems() override;
  Category psCategory() const override { return kiv::lorb::sysex::PS::SPLIT; }

  WaveSplitEditorWidget *waveSplitEditor() const { return m_waveSplit; }
  QList<EditorWidgetBase *> subEditors() const { return m_subEditors; }

private:
  Ui::SplitEditorWidget *ui;
  WaveSplitEditorWidget *m_waveSplit;
  QList<EditorWidgetBase *> m_subEditors; // wave split, KFF, TVA, TVF, pitch
};

} // namespace gui
} // namespace ted
} // namespace kiv
