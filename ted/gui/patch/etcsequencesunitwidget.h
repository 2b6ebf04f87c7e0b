#pragma once
// The sequences unit of a stage setting's etc settings: the tempo.  The step
// sequencer, arpeggio, phrase and looper controls are laid out but bound to
// nothing; their number boxes and the looper row are hidden.

#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorwidgetbase.h"

namespace Ui {
class PatchEtcSequencesUnitWidget;
}

namespace kiv {
namespace ted {
namespace gui {

class PatchEtcSequencesUnitWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  explicit PatchEtcSequencesUnitWidget(QWidget *parent = nullptr);
  ~PatchEtcSequencesUnitWidget() override;

  static const BindingRow *bindingRows(int *count);

  void setupParts() override;
  Category psCategory() const override { return Category(2); }

public slots:
  // The choosers of the unbound step sequence, arpeggio and phrase numbers
  // do nothing.
  void on_stepSeqNumberButton_clicked();
  void on_arpeggioTypeButton_clicked();
  void on_phraseNumberButton_clicked();
  void on_stepSeqNumber_currentIndexChanged(int index);
  void on_arpeggioType_currentIndexChanged(int index);
  void on_phraseNumber_currentIndexChanged(int index);

private:
  Ui::PatchEtcSequencesUnitWidget *ui;
};

} // namespace gui
} // namespace ted
} // namespace kiv
