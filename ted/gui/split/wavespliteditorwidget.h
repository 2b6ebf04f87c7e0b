#pragma once
// The wave split editor of the SPLIT screen and its units.  A SPLIT set
// holds sixteen wave splits, each covering keys low..high with its own
// wave, start and loop type and KFF/TVF/TVA offsets and envelope numbers.
// The editor paints the key ranges on a keyboard and edits the splits four
// at a time in four units; a page selector chooses which four.  Whenever a
// key range changes it rearranges the sixteen ranges so that they follow
// each other upwards, and writes the result back.

#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorwidgetbase.h"

#include <QList>

namespace Ui {
class WaveSplitEditorWidget;
class WaveSplitUnitWidget;
} // namespace Ui

namespace kiv {
namespace ted {
namespace gui {

class KeySplitView;

// Item ids of the SPLIT wave-split items the editor works on.
enum WaveSplitItem : uint { WaveSplitKeyLow = 29, WaveSplitKeyHigh = 30 };
constexpr int WaveSplitCount = 16;

// One wave split: high key, wave, start and loop type, and the three
// sections' offsets and envelope numbers.  Every control is bound to the
// unit's wave split (its one block number).
class WaveSplitUnitWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  explicit WaveSplitUnitWidget(int index, QWidget *parent = nullptr);
  ~WaveSplitUnitWidget() override;

  static const BindingRow *rows(int *count);

  void setupParts() override;
  Category psCategory() const override { return kiv::lorb::sysex::PS::SPLIT; }

  int splitNumber() const { return m_splitNumber; }
  // Moves the unit to wave split n: title, every control's block, the
  // key-high fader disabled for the last split (which always ends at 127).
  // Nothing is written.
  void setSplitNumber(int n);
  // Shows the key-high fader's stored value again.
  void reloadKeyRange();

public slots:
  // Copy the current wave split, key range excepted, to the editor tree's
  // clipboard, and paste it into the current wave split.
  void copyWaveSplitBlock();
  void pasteWaveSplitBlock();

private:
  Ui::WaveSplitUnitWidget *ui;
  int m_splitNumber;
};

class WaveSplitEditorWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  explicit WaveSplitEditorWidget(QWidget *parent = nullptr);
  ~WaveSplitEditorWidget() override;

  void setupParts() override;
  void reloadFromPsData() override;
  Category psCategory() const override { return kiv::lorb::sysex::PS::SPLIT; }

  QList<WaveSplitUnitWidget *> units() const { return m_units; }
  KeySplitView *keySplitView() const;

  // Makes the sixteen ranges ascend: each high key above the one before,
  // the last split ending at 127, each low key one above the previous
  // high key.  Writes all 32 keys (stored as the container's lock allows)
  // and shows the result on the keyboard.  A pass started from inside a
  // pass (by its own writes) returns at once.
  void normalizeKeySplits();

public slots:
  // A changed low or high key: one pass runs once control returns to the
  // event loop, however many key ranges the change at hand writes.
  void updateKeySplit(kiv::lorb::sysex::PS::Category category, uint id,
                      kiv::lorb::sysex::BlockNumber blocks, uint index);
  void changeSplitNumbers(int page);

private:
  Ui::WaveSplitEditorWidget *ui;
  QList<WaveSplitUnitWidget *> m_units;
  bool m_passPending = false; // a pass for changed key ranges is queued
};

} // namespace gui
} // namespace ted
} // namespace kiv
