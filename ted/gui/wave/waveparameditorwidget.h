#pragma once
// The screen of a wave-parameter set: the common playback parameters of one
// wave, one of its four start blocks and one of its two loop blocks (chosen
// by the two Type boxes), and copy and paste of a start or loop block.

#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorwidgetbase.h"

namespace Ui {
class WaveParamEditorWidget;
}

namespace kiv {
namespace ted {
namespace gui {

class WaveParamEditorWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  explicit WaveParamEditorWidget(QWidget *parent = nullptr);
  ~WaveParamEditorWidget() override;

  void setupParts() override;
  Category psCategory() const override { return Category(14); }

  // The binding table: the common rows, then the start-block rows (block
  // Unit0, the start block) and the loop-block rows (block Unit1, the loop
  // block).  The context {{start, loop}} binds them.
  static const BindingRow *bindingRows(int *count);
  static const BindingRow *startRows(int *count);
  static const BindingRow *loopRows(int *count);

  int startBlock() const;
  int loopBlock() const;

  // Whether the chosen wave format is one of the PCM formats.
  bool isPcmWaveFormat() const;

public slots:
  void changeLoopBlock(int index);
  void changeStartBlock(int index);
  void copyCurrentStartBlock();
  void pasteCurrentStartBlock();
  void copyCurrentLoopBlock();
  void pasteCurrentLoopBlock();

private:
  BindContext blockContext() const;

  Ui::WaveParamEditorWidget *ui;
};

} // namespace gui
} // namespace ted
} // namespace kiv
