#pragma once
// One channel of an LM piano set: its enable switch, volume, pan and pan
// key-scaling table, the key whose eight splits are shown (a fader and a
// list of the 128 key names kept in step), the eight split units, and the
// copy of one key's eight splits onto another key or a range of keys.

#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorwidgetbase.h"

#include <QList>

namespace Ui {
class LMPianoLayerWidget;
}

namespace kiv {
namespace ted {
namespace gui {

class LMPianoSplitWidget;

class LMPianoLayerWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  // The parent is the LM piano screen that owns the channel.
  LMPianoLayerWidget(int channel, QWidget *parent = nullptr);
  ~LMPianoLayerWidget() override;

  // The four channel controls, bound with the context {{channel}}.
  static const BindingRow *rows(int *count);

  void setupParts() override;
  void reloadSpecialListItems() override;
  Category psCategory() const override { return kiv::lorb::sysex::PS::LMPIANO; }

  int channel() const { return m_channel; }
  int currentKey() const { return m_currentKey; }
  QList<LMPianoSplitWidget *> splitWidgets() const { return m_splitWidgets; }

  // Points the eight split units at `key`.
  void setCurrentKey(int key);
  // Writes the copied splits into [channel, key] of blocks, split by split.
  void pasteSplits(BlockNumber blocks);

public slots:
  void syncGroupBoxEnabled(int state);
  void on_copyButton_clicked();
  void on_pasteButton_clicked();
  void on_pasteRegionButton_clicked();
  void setCurrentKeySelectFader(const QString &text);
  void setCurrentKeySelectComboBox(int index);
  void setCopyRegionHighKey(int high);
  void setCopyRegionLowKey(int low);

private:
  Ui::LMPianoLayerWidget *ui;
  QList<LMPianoSplitWidget *> m_splitWidgets;
  int m_channel;
  int m_currentKey = 0;
};

} // namespace gui
} // namespace ted
} // namespace kiv
