#pragma once
// The reduced editor of a tone's DSP block that a sub-editor's DSP page can
// hold: the algorithm and twelve 7-bit parameters, without the 16-bit
// parameters and without the "Enable" button.

#include "ted/gui/dsp/dspeditorwidget.h"

namespace kiv {
namespace ted {
namespace gui {

class ToneDspEditorWidgetForPublish : public ToneDspEditorWidget {
public:
  using ToneDspEditorWidget::ToneDspEditorWidget;

  void setupParts() override;
  int parameter7Count() const override { return 12; }
};

} // namespace gui
} // namespace ted
} // namespace kiv
