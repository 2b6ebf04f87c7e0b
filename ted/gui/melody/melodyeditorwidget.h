#pragma once
// The screen of a melody tone: volume, DCO number, redamper and pan
// key-scaling table, two LFOs, and eight split units each naming a split
// set with its key and velocity ranges.

#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorwidgetbase.h"

namespace Ui {
class MelodyEditorWidget;
class MelodySplitUnitWidget;
} // namespace Ui

namespace kiv {
namespace ted {
namespace gui {

class MelodySplitUnitWidget;

class MelodyEditorWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  explicit MelodyEditorWidget(QWidget *parent = nullptr);
  ~MelodyEditorWidget() override;

  void setupParts() override;
  void reloadSpecialListItems() override;
  Category psCategory() const override { return Category(5); }

  static const BindingRow *bindingRows(int *count);
  QList<MelodySplitUnitWidget *> splitUnits() const { return m_splits; }

private:
  Ui::MelodyEditorWidget *ui;
  QList<MelodySplitUnitWidget *> m_splits;
};

// One melody split (block = the split index, 0..7).
class MelodySplitUnitWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  MelodySplitUnitWidget(int splitIndex, EditorWidgetBase *parentEditor);
  ~MelodySplitUnitWidget() override;

  void setupParts() override;
  Category psCategory() const override { return Category(5); }
  int splitIndex() const { return m_splitIndex; }

  // Bound with the context {{split index}}.
  static const BindingRow *bindingRows(int *count);

public slots:
  void copyCurrentSplit();
  void pasteCurrentSplit();

private:
  Ui::MelodySplitUnitWidget *ui;
  int m_splitIndex;
};

} // namespace gui
} // namespace ted
} // namespace kiv
