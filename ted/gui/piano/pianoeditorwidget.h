#pragma once
// The editor screen of a PIANO set: two layers, each with its own pitch,
// volume and pan and four splits per key, plus the vibrato LFO and the
// second LFO that modulates filter and amplitude.  A layer unit edits the
// splits of one selected key through four split units; choosing another key
// re-targets the split units without writing anything.

#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorwidgetbase.h"

#include <QList>

class QComboBox;
class QGroupBox;
class QLabel;

namespace Ui {
class PianoEditorWidget;
class PianoLayerWidget;
class PianoSplitWidget;
} // namespace Ui

namespace kiv {
namespace ted {
namespace gui {

class SimpleFader;

// One split of one key of one layer: split number, damper, velocity range
// top and level, bound to the blocks [layer, key, split].
class PianoSplitWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  PianoSplitWidget(int layer, int key, int split, QWidget *parent = nullptr);
  ~PianoSplitWidget() override;

  static const BindingRow *rows(int *count);

  void setupParts() override;
  Category psCategory() const override { return kiv::lorb::sysex::PS::PIANO; }
  // Shows the split of another key: the controls are re-targeted under the
  // container's lock, nothing is written.
  void setKey(int key);
  int currentKey() const { return m_currentKey; }

private:
  Ui::PianoSplitWidget *ui;
  int m_layer, m_split, m_key, m_currentKey;
};

class PianoLayerWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  explicit PianoLayerWidget(int layer, QWidget *parent = nullptr);
  ~PianoLayerWidget() override;

  static const BindingRow *rows(int *count);

  void setupParts() override;
  void reloadSpecialListItems() override;
  Category psCategory() const override { return kiv::lorb::sysex::PS::PIANO; }

  QList<PianoSplitWidget *> splitUnits() const { return m_splits; }
  int currentKey() const { return m_currentKey; }
  void selectKey(int key);
  // Writes the four copied splits into [layer, key].
  void pasteSplits(int key);

private slots:
  void syncGroupBoxEnabled(int state);
  void setCurrentKeySelectComboBox(int index);
  void setCurrentKeySelectFader(const QString &text);
  void setCopyRegionHighKey(int high);
  void setCopyRegionLowKey(int low);
  void on_copyButton_clicked();
  void on_pasteButton_clicked();
  void on_pasteRegionButton_clicked();

private:
  Ui::PianoLayerWidget *ui;
  int m_layer;
  int m_currentKey = 0;
  QList<PianoSplitWidget *> m_splits;
  QGroupBox *m_layerBox;
  QWidget *m_splitPanel;
  SimpleFader *m_keyFader;
  QComboBox *m_keyCombo, *m_regionLow, *m_regionHigh;
  QLabel *m_preSource, *m_source, *m_preDest, *m_dest, *m_error;
};

class PianoEditorWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  explicit PianoEditorWidget(QWidget *parent = nullptr);
  ~PianoEditorWidget() override;

  static const BindingRow *rows(int *count);

  void setupParts() override;
  void reloadSpecialListItems() override;
  Category psCategory() const override { return kiv::lorb::sysex::PS::PIANO; }

  QList<PianoLayerWidget *> layerUnits() const { return m_layers; }

private:
  Ui::PianoEditorWidget *ui;
  QList<PianoLayerWidget *> m_layers;
};

} // namespace gui
} // namespace ted
} // namespace kiv
