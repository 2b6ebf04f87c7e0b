#pragma once
// The screen of an LM melody tone: volume, DCO number, redamper and pan
// key-scaling table, a vibrato LFO and a second LFO with filter and amp
// rows, and eight splits.  Each split has a key range and four velocity
// splits; a velocity split names a split set and gives it a velocity range,
// a maximum level and the velocity and controller level depths and curves.

#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorwidgetbase.h"

namespace Ui {
class LMMelodyEditorWidget;
class LMMelodySplitUnitWidget;
class LMMelodyVelocitySplitUnitWidget;
} // namespace Ui

namespace kiv {
namespace ted {
namespace gui {

class LMMelodyEditorWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  explicit LMMelodyEditorWidget(QWidget *parent = nullptr);
  ~LMMelodyEditorWidget() override;

  void setupParts() override;
  void reloadSpecialListItems() override;
  Category psCategory() const override { return Category(8); }

  // The set-wide and LFO controls (no block numbers).
  static const BindingRow *bindingRows(int *count);

private:
  Ui::LMMelodyEditorWidget *ui;
};

// One split (block number: the split, 0..7) with its key range and its four
// velocity splits side by side.  "Copy This Split" and "Paste to This Split"
// in its context menu copy the split's key range through the copy name
// "Split", shared by all eight units.
class LMMelodySplitUnitWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  LMMelodySplitUnitWidget(int split, EditorWidgetBase *parent);
  ~LMMelodySplitUnitWidget() override;

  void setupParts() override;
  Category psCategory() const override { return Category(8); }
  int split() const { return m_split; }

  // Bound with the context {{split}}.
  static const BindingRow *bindingRows(int *count);

public slots:
  void copyCurrentSplit();
  void pasteCurrentSplit();

private:
  Ui::LMMelodySplitUnitWidget *ui;
  int m_split;
};

// One velocity split of a split (block numbers: split, velocity split 0..3).
class LMMelodyVelocitySplitUnitWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  LMMelodyVelocitySplitUnitWidget(int split, int veloSplit, QWidget *parent);
  ~LMMelodyVelocitySplitUnitWidget() override;

  void setupParts() override;
  void reloadSpecialListItems() override;
  Category psCategory() const override { return Category(8); }
  int split() const { return m_split; }
  int veloSplit() const { return m_veloSplit; }

  // Bound with the context {{split, velocity split}}; the first row is the
  // split-set lookup.
  static const BindingRow *bindingRows(int *count);

private:
  Ui::LMMelodyVelocitySplitUnitWidget *ui;
  int m_split;
  int m_veloSplit;
};

} // namespace gui
} // namespace ted
} // namespace kiv
