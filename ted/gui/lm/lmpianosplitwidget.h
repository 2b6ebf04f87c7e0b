#pragma once
// One split of one key of one LM piano channel: the SPLIT set it plays, its
// velocity range, maximum level, level depth and level curve table, bound
// to the blocks [channel, key, split].  The channel unit that owns it points
// it at another key with setKey.

#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorwidgetbase.h"

namespace Ui {
class LMPianoSplitWidget;
}

namespace kiv {
namespace ted {
namespace gui {

class LMPianoSplitWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  // The parent is the channel unit that owns the split.
  LMPianoSplitWidget(int channel, int key, int split, QWidget *parent = nullptr);
  ~LMPianoSplitWidget() override;

  // The six controls, bound with the context {{channel, key, split}}.
  static const BindingRow *rows(int *count);

  void setupParts() override;
  void reloadSpecialListItems() override;
  Category psCategory() const override { return kiv::lorb::sysex::PS::LMPIANO; }

  // Shows the split of `key`; the values shown are written to that key (see
  // the comment at the definition).
  void setKey(int key);

private:
  Ui::LMPianoSplitWidget *ui;
  int m_channel;
  int m_key; // the key the controls were bound to; their blocks hold the current one
  int m_splitIndex;
};

} // namespace gui
} // namespace ted
} // namespace kiv
