#pragma once
// The editor screen of an LM piano set: the two tuning tables and the
// pitch of the whole set, the vibrato LFO and the second LFO with its
// filter and amplitude rows, and one unit per piano channel (two), each
// showing the eight splits of a selected key.

#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorwidgetbase.h"

namespace Ui {
class LMPianoEditorWidget;
}

namespace kiv {
namespace ted {
namespace gui {

class LMPianoEditorWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  explicit LMPianoEditorWidget(QWidget *parent = nullptr);
  ~LMPianoEditorWidget() override;

  // The screen's own controls (items without blocks).
  static const BindingRow *rows(int *count);

  void setupParts() override;
  void reloadSpecialListItems() override;
  Category psCategory() const override { return kiv::lorb::sysex::PS::LMPIANO; }

private:
  Ui::LMPianoEditorWidget *ui;
};

} // namespace gui
} // namespace ted
} // namespace kiv
